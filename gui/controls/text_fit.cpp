// The fit check of a laid-out text: see text_fit.h.
#include "gui/controls/text_fit.h"

#include "gui/controls/text.h"

namespace {

std::string Narrow(std::wstring_view text) {
  std::string out;
  for (wchar_t c : text) {
    if (c == 0xA0) {
      out += "~";  // shows where a no-break space holds two words together
    } else {
      out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    }
  }
  return out;
}

// Length of the line break at i, as the text control splits at it.
size_t LineBreakAt(std::wstring_view text, size_t i) {
  const wchar_t c = text[i];
  if (c == L'\r' || c == L'\n') return i + 1 < text.size() && (text[i + 1] == L'\r' || text[i + 1] == L'\n') ? 2 : 1;
  if (c == L'\\' && i + 1 < text.size() && text[i + 1] == L'n') return 2;
  return 0;
}

std::wstring_view FirstWord(std::wstring_view row) { return row.substr(0, row.find(L' ')); }

std::wstring_view LastWord(std::wstring_view row) {
  const size_t blank = row.rfind(L' ');
  return blank == std::wstring_view::npos ? row : row.substr(blank + 1);
}

bool IsLoneSign(std::wstring_view word) {
  return !word.empty() && word.find_first_not_of(L"?!:;") == std::wstring_view::npos;
}

bool IsNumber(std::wstring_view word) {
  bool digit = false;
  for (wchar_t c : word) {
    if (c >= L'0' && c <= L'9') {
      digit = true;
    } else if (c != L',' && c != L'.' && c != L'-' && c != 0xA0) {
      return false;
    }
  }
  // "747," ends a clause, not a quantity: the unit must follow a digit.
  return digit && word.back() >= L'0' && word.back() <= L'9';
}

// A word with no blank in it that no row holds whole is a path or an
// address; the wrap cuts it beside one of its slashes, where it reads on.
bool CutBesideSlash(std::wstring_view whole, size_t at) {
  return at > 0 && at < whole.size() && (whole[at - 1] == L'/' || whole[at] == L'/');
}

}  // namespace

int32_t ShownRowWidth(CeText& text, const CString& row) {
  if (text.m_dwAlign != CE_ALIGN_LEFT) return text.GetRowWidth(row);
  int32_t length = row.GetLength();
  while (length > 0 && row[length - 1] == L' ') --length;
  if (length == row.GetLength()) return text.GetRowWidth(row);
  CString glyphs;
  glyphs.AppendChars(length, row.GetString());
  return text.GetRowWidth(glyphs);
}

std::vector<std::string> FindTextFitFaults(CeText& text, STextRoom room, const std::vector<std::wstring>& units) {
  std::vector<std::string> faults;
  const std::wstring_view whole(text.m_strText.GetString(), static_cast<size_t>(text.m_strText.GetLength()));
  const int32_t rows = text.GetRowCount();
  const int32_t margin = (text.m_dwCreateFlags & CE_TEXT_WRAP) != 0 ? 0 : kTextFitMargin;
  const int32_t usable = room.width - 2 * margin;
  auto say = [&](int32_t row, const std::string& what) {
    faults.push_back("row " + std::to_string(row + 1) + " \"" +
                     Narrow(std::wstring_view(text.GetRow(row).GetString(),
                                              static_cast<size_t>(text.GetRow(row).GetLength()))) +
                     "\" of \"" + Narrow(whole) + "\": " + what);
  };

  if (room.height > 0 && text.GetTextHeight() > room.height) {
    faults.push_back("\"" + Narrow(whole) + "\": " + std::to_string(rows) + " rows are " +
                     std::to_string(text.GetTextHeight()) + " px high in a room of " + std::to_string(room.height));
  }

  // A first row of two dollar signs set the pitch and is not shown.
  size_t at = 0;
  if (whole.starts_with(L"$$")) {
    while (at < whole.size() && LineBreakAt(whole, at) == 0) ++at;
    if (at < whole.size()) at += LineBreakAt(whole, at);
  }

  // How each row ends: at a blank, at a line break, or where the text ends.
  enum class End { kBlank, kLine, kText, kCut };
  std::vector<End> ends;
  for (int32_t r = 0; r < rows; ++r) {
    const CString& shown = text.GetRow(r);
    const std::wstring_view row(shown.GetString(), static_cast<size_t>(shown.GetLength()));
    const int32_t width = ShownRowWidth(text, shown);
    if (width > usable) {
      say(r, std::to_string(width) + " px wide where " + std::to_string(usable) + " px fit (" +
                 std::to_string(room.width) + (margin > 0 ? " less the margins)" : ")"));
    }
    if (r > 0 && ends.back() == End::kBlank) {
      if (IsLoneSign(FirstWord(row))) say(r, "a sign starts the row alone");
      const CString& before = text.GetRow(r - 1);
      const bool afterNumber = IsNumber(LastWord(std::wstring_view(before.GetString(),
                                                                   static_cast<size_t>(before.GetLength()))));
      for (const std::wstring& unit : units) {
        if (!row.starts_with(unit)) continue;
        const std::wstring_view rest = row.substr(unit.size());
        if (!rest.empty() && rest[0] != L' ') continue;
        if (afterNumber) say(r, "a unit is parted from its number");
        if (rest.find_first_not_of(L" ?!:;.,") == std::wstring_view::npos) say(r, "a unit starts the row alone");
      }
    }
    if (whole.substr(at, row.size()) != row) {
      say(r, "the rows do not follow the text");
      return faults;
    }
    at += row.size();
    if (at >= whole.size()) {
      ends.push_back(End::kText);
    } else if (whole[at] == L' ') {
      ends.push_back(End::kBlank);
      ++at;
    } else if (LineBreakAt(whole, at) != 0) {
      ends.push_back(End::kLine);
      at += LineBreakAt(whole, at);
    } else {
      ends.push_back(End::kCut);
      if (r + 1 < rows && !CutBesideSlash(whole, at)) say(r, "a word is broken where no blank is");
    }
  }

  // A paragraph's last row of one short word, where the word before it could
  // have come down with it and fitted.
  for (int32_t r = 1; r < rows; ++r) {
    if (ends[r - 1] != End::kBlank || (ends[r] != End::kLine && ends[r] != End::kText)) continue;
    const CString& lastRow = text.GetRow(r);
    const std::wstring_view below(lastRow.GetString(), static_cast<size_t>(lastRow.GetLength()));
    const CString& aboveRow = text.GetRow(r - 1);
    const std::wstring_view above(aboveRow.GetString(), static_cast<size_t>(aboveRow.GetLength()));
    if (below.empty() || below.find(L' ') != std::wstring_view::npos || above.find(L' ') == std::wstring_view::npos) {
      continue;
    }
    if (text.GetRowWidth(lastRow) * 4 >= usable) continue;
    const CString joined((std::wstring(LastWord(above)) + L' ' + std::wstring(below)).c_str());
    if (text.GetRowWidth(joined) <= usable) say(r, "a short last word stands alone");
  }
  return faults;
}
