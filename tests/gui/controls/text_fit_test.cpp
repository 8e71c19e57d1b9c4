// The fit check of a laid-out text: each rule seen on a small text built to
// break it, and a text that keeps every rule passing.
#include "gui/controls/text_fit.h"

#include <string>
#include <vector>

#include "gui/controls/text.h"
#include "tests/gui/controls/controls_test_support.h"

namespace tovali::test {
namespace {

using TextFitTest = ControlsTest;

// Every glyph of the test font is 10 px; a row no wrap shortens keeps 2 px
// free at each side of its room, a wrapped row fills its window.
TEST_F(TextFitTest, EachRuleIsSeenOnATextThatBreaksIt) {
  struct Case {
    const char* what;
    const wchar_t* text;
    uint32_t flags;
    int32_t controlWidth;
    STextRoom room;
    std::vector<std::wstring> units;
    const char* fault;  // null: fits
  };
  const Case cases[] = {
      {"words that fit", L"AA BB", CE_TEXT_WRAP, 54, {54, 0}, {}, nullptr},
      {"wrapped rows fill their window", L"AAAAA BBBBB", CE_TEXT_WRAP, 50, {50, 0}, {}, nullptr},
      {"a row wider than the room less its margins", L"AAAAAA", 0, 100, {54, 0}, {}, "px wide"},
      {"the margin counts: 52 px for a 50 px row", L"AAAAA", 0, 100, {52, 0}, {}, "px wide"},
      {"a word cut to fit its row", L"AAAAAAA BB", CE_TEXT_WRAP, 54, {54, 0}, {}, "broken"},
      {"a sign starting a row", L"AAAA ? BB", CE_TEXT_WRAP, 54, {54, 0}, {}, "sign"},
      {"a sign held by a no-break space", L"AAAA\u00A0? BB", CE_TEXT_WRAP, 70, {70, 0}, {}, nullptr},
      {"a unit starting a row", L"AAAA, m", CE_TEXT_WRAP, 60, {60, 0}, {L"m"}, "unit"},
      {"a unit parted from its number", L"AAA 7 days", CE_TEXT_WRAP, 54, {54, 0}, {L"days"}, "parted"},
      {"a word that is no unit may follow a number", L"AAA 7 days", CE_TEXT_WRAP, 54, {54, 0}, {}, nullptr},
      {"a unit word in running text", L"AAAA days go", CE_TEXT_WRAP, 80, {80, 0}, {L"days"}, nullptr},
      {"more rows than the room is high", L"A\nB\nC", 0, 54, {54, 25}, {}, "rows are 30 px high"},
      {"a room that grows takes any rows", L"A\nB\nC", 0, 54, {54, 0}, {}, nullptr},
      {"blanks ending a left row push nothing", L"AAAAA     ", 0, 100, {54, 0}, {}, nullptr},
      {"a path cut after its slash", L"AAA/BBBB", CE_TEXT_WRAP, 54, {54, 0}, {}, nullptr},
      {"a path cut before its slash", L"AAAAA/BB", CE_TEXT_WRAP, 54, {54, 0}, {}, nullptr},
      {"a path cut away from any slash", L"AAA/BBBBBB", CE_TEXT_WRAP, 54, {54, 0}, {}, "broken"},
  };
  for (const Case& c : cases) {
    CeText text;
    text.Create(1, efcRect{0, 0, c.controlWidth, 100}, &root(), c.flags, c.text, 0, CE_ALIGN_LEFT, 0);
    const std::vector<std::string> faults = FindTextFitFaults(text, c.room, c.units);
    if (c.fault == nullptr) {
      EXPECT_TRUE(faults.empty()) << c.what << ": " << (faults.empty() ? "" : faults.front());
    } else {
      ASSERT_FALSE(faults.empty()) << c.what;
      EXPECT_NE(faults.front().find(c.fault), std::string::npos) << c.what << ": " << faults.front();
    }
  }
}

// The wrap keeps a short last word company by itself, so these rows are laid
// by hand, as a wrap without that rule would leave them.
TEST_F(TextFitTest, AShortLastWordAloneIsSeenWhereTheWordBeforeCouldJoinIt) {
  struct Case {
    const char* what;
    const wchar_t* text;
    std::vector<const wchar_t*> rows;
    bool fault;
    int32_t room = 54;
  };
  const Case cases[] = {
      {"the text's last row", L"AA BB C", {L"AA BB", L"C"}, true},
      {"a paragraph's last row", L"AA BB C\nDD", {L"AA BB", L"C", L"DD"}, true},
      {"kept company already", L"AA BB C", {L"AA", L"BB C"}, false},
      {"a row that goes on is no last row", L"AA BB C DD", {L"AA BB", L"C DD"}, false},
      {"the row above has no other word", L"AAAA B", {L"AAAA", L"B"}, false},
      {"a last word a quarter of the row or more", L"AA BB CCC", {L"AA BB", L"CCC"}, false},
      {"the two would not fit", L"A BBBBBBBB CC", {L"A BBBBBBBB", L"CC"}, false, 104},
      {"after a line break", L"AA BB\nC", {L"AA BB", L"C"}, false},
  };
  for (const Case& c : cases) {
    CeText text;
    text.Create(1, efcRect{0, 0, 54, 100}, &root(), 0, L"", 0, CE_ALIGN_LEFT, 0);
    text.m_strText = c.text;
    text.m_arrRows.SetSize(0);
    for (const wchar_t* row : c.rows) text.m_arrRows.Add(CString(row));
    const std::vector<std::string> faults = FindTextFitFaults(text, STextRoom{c.room, 0});
    EXPECT_EQ(!faults.empty(), c.fault) << c.what << (faults.empty() ? "" : ": " + faults.front());
    if (!faults.empty()) {
      EXPECT_NE(faults.front().find("short last word"), std::string::npos) << faults.front();
    }
  }
}

}  // namespace
}  // namespace tovali::test
