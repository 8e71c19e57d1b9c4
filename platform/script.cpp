// Script files and the frame-keyed input queue.
#include "platform/script.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/input.h"

namespace {

// Only space and tab separate tokens. A '\r' before the newline has already been cut off by
// EParseScript.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimLeft(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  return s.substr(i);
}

std::string_view TrimRight(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && IsBlank(s[n - 1])) --n;
  return s.substr(0, n);
}

// Splits off the first blank-separated token.
std::string_view NextToken(std::string_view* rest) {
  std::string_view s = TrimLeft(*rest);
  size_t end = 0;
  while (end < s.size() && !IsBlank(s[end])) ++end;
  *rest = s.substr(end);
  return s.substr(0, end);
}

// The 19-digit cap keeps the value below 10^19, which fits in 64 bits, so the loop cannot wrap
// before the compare with max. There is no sign, and leading zeros are allowed: "007" gives 7.
bool ParseUnsigned(std::string_view token, uint64_t max, uint64_t* out) {
  if (token.empty() || token.size() > 19) return false;
  uint64_t value = 0;
  for (char c : token) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (value > max) return false;
  *out = value;
  return true;
}

// One sign is allowed. Negative values may reach 32768, so "-32768" fits while "32768" does not. A
// lone "-" leaves an empty token and fails.
bool ParseCoordinate(std::string_view token, int32_t* out) {
  bool negative = false;
  if (!token.empty() && (token[0] == '-' || token[0] == '+')) {
    negative = token[0] == '-';
    token.remove_prefix(1);
  }
  uint64_t magnitude = 0;
  if (!ParseUnsigned(token, negative ? 32768 : 32767, &magnitude)) return false;
  *out = negative ? -static_cast<int32_t>(magnitude) : static_cast<int32_t>(magnitude);
  return true;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool DecodeUtf8(std::string_view in, std::u32string* out) {
  out->clear();
  // At most one character per byte: no doubling of the buffer on the way.
  out->reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    auto byte = static_cast<unsigned char>(in[i]);
    char32_t c;
    size_t length;
    char32_t minimum;
    if (byte < 0x80) {
      c = byte;
      length = 1;
      minimum = 0;
    } else if ((byte & 0xE0) == 0xC0) {
      c = byte & 0x1F;
      length = 2;
      minimum = 0x80;
    } else if ((byte & 0xF0) == 0xE0) {
      c = byte & 0x0F;
      length = 3;
      minimum = 0x800;
    } else if ((byte & 0xF8) == 0xF0) {
      c = byte & 0x07;
      length = 4;
      minimum = 0x10000;
    } else {
      return false;
    }
    // A sequence cut short by the end of the input fails here.
    if (i + length > in.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(in[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    out->push_back(c);
    i += length;
  }
  return true;
}

// Tab counts as a control byte, so a tab inside text or a shot path is refused. Bytes from 0x80
// upward pass and are left to DecodeUtf8.
bool HasControl(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
  });
}

// The line as it may be shown in a message: control bytes as '?', cut short.
std::string Printable(std::string_view line) {
  // Cutting at 80 bytes may split a UTF-8 sequence.
  constexpr size_t kMax = 80;
  std::string shown;
  for (size_t i = 0; i < line.size() && i < kMax; ++i) {
    auto u = static_cast<unsigned char>(line[i]);
    shown.push_back(u < 0x20 || u == 0x7F ? '?' : line[i]);
  }
  if (line.size() > kMax) shown += "...";
  return shown;
}

// Nothing may follow the arguments but a comment.
bool OnlyComment(std::string_view rest) {
  rest = TrimLeft(rest);
  return rest.empty() || rest[0] == '#';
}

// Parses one non-blank, non-comment line; the reason on failure.
bool ParseLine(std::string_view line, EScriptCommand* command, std::string* reason) {
  std::string_view rest = line;
  std::string_view frameToken = NextToken(&rest);
  if (!ParseUnsigned(frameToken, E_SCRIPT_MAX_FRAME, &command->frame)) {
    *reason = "the frame must be a number from 0 to 2147483647";
    return false;
  }
  std::string_view name = NextToken(&rest);
  if (name.empty()) {
    *reason = "a command must follow the frame";
    return false;
  }
  static constexpr struct {
    const char* name;
    EScriptCommandKind kind;
  } kPointCommands[] = {
      {"tap", EScriptCommandKind::Tap},
      {"click", EScriptCommandKind::Click},
      {"down", EScriptCommandKind::Down},
      {"move", EScriptCommandKind::Move},
      {"up", EScriptCommandKind::Up},
  };
  // A matching point name returns from inside the loop. Any other name falls through to the
  // single-argument commands below.
  for (const auto& point : kPointCommands) {
    if (name != point.name) continue;
    command->kind = point.kind;
    std::string_view xToken = NextToken(&rest);
    std::string_view yToken = NextToken(&rest);
    if (!ParseCoordinate(xToken, &command->x) || !ParseCoordinate(yToken, &command->y)) {
      *reason = std::string(point.name) + " needs X and Y, whole numbers from -32768 to 32767";
      return false;
    }
    if (!OnlyComment(rest)) {
      *reason = std::string(point.name) + " takes only X and Y";
      return false;
    }
    return true;
  }
  // Key names may hold blanks ("Left Shift") and '#' is itself a key, so the
  // name is the rest of the line.
  std::string_view argument = TrimRight(TrimLeft(rest));
  if (name == "key") {
    command->kind = EScriptCommandKind::Key;
    // 0 is read as no such key. Because the name runs to the end of the line, a key line cannot
    // carry a trailing comment.
    command->key = EDeviceKeyFromName(argument);
    if (command->key == 0) {
      *reason = argument.empty() ? "key needs a key name" : "unknown key name";
      return false;
    }
    return true;
  }
  if (name == "text") {
    command->kind = EScriptCommandKind::Text;
    // Trailing blanks are typed too: only the separator is dropped.
    std::string_view text = TrimLeft(rest);
    if (text.empty()) {
      *reason = "text needs characters to type";
      return false;
    }
    if (HasControl(text)) {
      *reason = "text holds a control character";
      return false;
    }
    if (!DecodeUtf8(text, &command->text)) {
      *reason = "text is not valid UTF-8";
      return false;
    }
    return true;
  }
  if (name == "shot") {
    command->kind = EScriptCommandKind::Shot;
    if (argument.empty()) {
      *reason = "shot needs a file path";
      return false;
    }
    if (HasControl(argument)) {
      *reason = "the shot path holds a control character";
      return false;
    }
    command->path = std::string(argument);
    return true;
  }
  if (name == "quit" || name == "kill") {
    command->kind = name == "quit" ? EScriptCommandKind::Quit : EScriptCommandKind::Kill;
    if (!OnlyComment(rest)) {
      *reason = std::string(name) + " takes no arguments";
      return false;
    }
    return true;
  }
  *reason = "unknown command '" + Printable(name) + "'";
  return false;
}

}  // namespace

// The input is split on '\n', and one trailing '\r' is removed from each line, so CRLF files read
// the same. Blank and comment lines still count toward line numbers. The first bad line stops the
// parse and empties out. A final newline adds no extra line, and empty text gives true with no
// commands.
bool EParseScript(std::string_view text, std::string_view sourceName,
                  std::vector<EScriptCommand>* out, std::string* error) {
  out->clear();
  uint32_t lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // With no final newline, start lands one past the end, which ends the loop.
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    std::string_view content = TrimLeft(line);
    std::string reason;
    // This check comes before the blank and comment test, so a zero byte fails even inside a
    // comment.
    if (line.find('\0') != std::string_view::npos) {
      reason = "the line holds a zero byte";
    } else if (content.empty() || content[0] == '#') {
      continue;
    } else {
      EScriptCommand command;
      command.line = lineNumber;
      if (ParseLine(content, &command, &reason)) {
        out->push_back(std::move(command));
        continue;
      }
    }
    if (error != nullptr) {
      *error = std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + reason +
               ": \"" + Printable(line) + "\"";
    }
    out->clear();
    return false;
  }
  // Sorting is stable, so commands on the same frame keep file order. For example, "5 tap", "2 key
  // A", "5 up" become 2 key, 5 tap, 5 up.
  std::stable_sort(out->begin(), out->end(),
                   [](const EScriptCommand& a, const EScriptCommand& b) { return a.frame < b.frame; });
  return true;
}

bool ELoadScriptFile(const std::string& path, std::vector<EScriptCommand>* out,
                     std::string* error) {
  out->clear();
  // The file is read in binary so the bytes reach the parser unchanged; '\r' handling stays in one
  // place.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error != nullptr) *error = path + ": cannot read the script";
    return false;
  }
  std::string text;
  char buffer[65536];
  // A short last read fails the stream, but gcount is still positive, so those bytes are appended.
  // The size is checked after each 64 KiB chunk, so at most one chunk past the limit is read.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
    if (text.size() > E_SCRIPT_MAX_BYTES) {
      if (error != nullptr) *error = path + ": the script is larger than 16 MiB";
      return false;
    }
  }
  // bad() separates a read error from the ordinary end of file that stopped the loop.
  if (in.bad()) {
    if (error != nullptr) *error = path + ": cannot read the script";
    return false;
  }
  if (!EParseScript(text, path, out, error)) return false;
  // A shot that cannot be written would be found only at its frame, after
  // the whole run: refused now, as a malformed line is.
  for (const EScriptCommand& command : *out) {
    if (command.kind != EScriptCommandKind::Shot) continue;
    const size_t slash = command.path.rfind('/');
    // "out/a.png" gives "out/", and "/a.png" gives "/". A bare "a.png" is checked against the
    // current folder. A path that does not exist yet is accepted; an existing one must be a
    // regular file.
    const std::string folder = slash == std::string::npos ? "." : command.path.substr(0, slash + 1);
    struct stat st;
    const char* wrong = nullptr;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      wrong = "its folder is not there";
    } else if (stat(command.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      wrong = "it is not a regular file";
    }
    if (wrong != nullptr) {
      if (error != nullptr) {
        *error = path + ":" + std::to_string(command.line) + ": shot " + command.path + ": " + wrong;
      }
      out->clear();
      return false;
    }
  }
  return true;
}

void EScriptedInput::AddStep(uint64_t frame, const Step& step) { steps_.emplace(frame, step); }

// The returned index becomes the step's payload. DeliverDue treats a negative payload as no text.
int32_t EScriptedInput::KeepText(std::u32string text) {
  texts_.push_back(std::move(text));
  return static_cast<int32_t>(texts_.size() - 1);
}

void EScriptedInput::Add(uint64_t frame, EInputEvent event) {
  Step step;
  step.event = event.kind;
  step.x = event.x;
  step.y = event.y;
  step.value = event.value;
  // Text is stored only when present, so most events take no slot in texts_.
  if (!event.text.empty()) step.payload = KeepText(std::move(event.text));
  AddStep(frame, step);
}

void EScriptedInput::AddShot(uint64_t frame, std::string path) {
  Step step;
  step.kind = StepKind::Shot;
  paths_.push_back(std::move(path));
  step.payload = static_cast<int32_t>(paths_.size() - 1);
  AddStep(frame, step);
}

// A tap spreads over two frames: down at its frame and up on the next. A click puts move, down and
// up all on one frame, and a key puts down and up on one frame. Frames are 64-bit, so frame + 1
// cannot wrap.
void EScriptedInput::AddCommands(std::vector<EScriptCommand> commands) {
  auto event = [](EInputEventKind kind, int32_t x = 0, int32_t y = 0, int32_t value = 0) {
    Step step;
    step.event = kind;
    step.x = x;
    step.y = y;
    step.value = value;
    return step;
  };
  for (EScriptCommand& c : commands) {
    switch (c.kind) {
      case EScriptCommandKind::Tap:
        AddStep(c.frame, event(EInputEventKind::PenDown, c.x, c.y));
        AddStep(c.frame + 1, event(EInputEventKind::PenUp, c.x, c.y));
        break;
      case EScriptCommandKind::Click:
        AddStep(c.frame, event(EInputEventKind::PointerMove, c.x, c.y));
        AddStep(c.frame, event(EInputEventKind::PenDown, c.x, c.y));
        AddStep(c.frame, event(EInputEventKind::PenUp, c.x, c.y));
        break;
      case EScriptCommandKind::Down:
        AddStep(c.frame, event(EInputEventKind::PenDown, c.x, c.y));
        break;
      case EScriptCommandKind::Move:
        AddStep(c.frame, event(EInputEventKind::PenMove, c.x, c.y));
        break;
      case EScriptCommandKind::Up:
        AddStep(c.frame, event(EInputEventKind::PenUp, c.x, c.y));
        break;
      case EScriptCommandKind::Key:
        AddStep(c.frame, event(EInputEventKind::KeyDown, 0, 0, c.key));
        AddStep(c.frame, event(EInputEventKind::KeyUp, 0, 0, c.key));
        break;
      case EScriptCommandKind::Text: {
        Step typing;
        typing.kind = StepKind::Typing;
        typing.payload = KeepText(std::move(c.text));
        AddStep(c.frame, typing);
        break;
      }
      case EScriptCommandKind::Shot:
        AddShot(c.frame, std::move(c.path));
        break;
      case EScriptCommandKind::Quit:
        AddStep(c.frame, event(EInputEventKind::Close));
        break;
      case EScriptCommandKind::Kill: {
        Step kill;
        kill.kind = StepKind::Kill;
        AddStep(c.frame, kill);
        break;
      }
    }
  }
}

// Every step at or before frame is taken, so steps for a skipped frame are delivered late, in key
// order. Payloads are moved out, which leaves empty strings in their slots.
void EScriptedInput::DeliverDue(uint64_t frame, EEventSink& sink, const ShotHandler& shot,
                                const KillHandler& kill) {
  // Take the due steps and their texts out first: a handler may add steps
  // (a driver helper called from a callback) without disturbing this walk.
  struct Due {
    Step step;
    std::u32string text;
    std::string path;
  };
  std::vector<Due> due;
  auto end = steps_.upper_bound(frame);
  for (auto it = steps_.begin(); it != end; ++it) {
    Due item{it->second, {}, {}};
    if (item.step.payload >= 0) {
      if (item.step.kind == StepKind::Shot) {
        item.path = std::move(paths_[static_cast<size_t>(item.step.payload)]);
      } else {
        item.text = std::move(texts_[static_cast<size_t>(item.step.payload)]);
      }
    }
    due.push_back(std::move(item));
  }
  steps_.erase(steps_.begin(), end);
  // Slots are dropped only when nothing is queued. Earlier, a still-queued step may hold an index
  // into these vectors, and clearing would break it.
  if (steps_.empty()) {
    texts_.clear();
    paths_.clear();
  }
  // Null handlers are skipped, so a shot or kill step is then consumed without effect.
  for (Due& item : due) {
    switch (item.step.kind) {
      case StepKind::Shot:
        if (shot) shot(item.path);
        break;
      case StepKind::Kill:
        if (kill) kill();
        break;
      case StepKind::Event: {
        EInputEvent e;
        e.kind = item.step.event;
        e.x = item.step.x;
        e.y = item.step.y;
        e.value = item.step.value;
        e.text = std::move(item.text);
        sink.Dispatch(e);
        break;
      }
      case StepKind::Typing:
        // Each character gives KeyDown, Text and KeyUp when it maps to a key. A character with no
        // key (value 0) gives only the Text event.
        for (char32_t ch : item.text) {
          EInputEvent e;
          e.value = EDeviceKeyForCharacter(ch);
          if (e.value != 0) {
            e.kind = EInputEventKind::KeyDown;
            sink.Dispatch(e);
          }
          e.kind = EInputEventKind::Text;
          e.text.assign(1, ch);
          sink.Dispatch(e);
          e.text.clear();
          if (e.value != 0) {
            e.kind = EInputEventKind::KeyUp;
            sink.Dispatch(e);
          }
        }
        // The characters are typed: their memory goes back at once.
        std::u32string().swap(item.text);
        break;
    }
  }
}

void EScriptedInput::Clear() {
  steps_.clear();
  texts_.clear();
  paths_.clear();
}

size_t EScriptedInput::HeldBytes() const {
  // A tree node: three links, a colour word, the key and the step.
  constexpr size_t kNode = 4 * sizeof(void*) + sizeof(uint64_t) + sizeof(Step);
  size_t bytes = steps_.size() * kNode + texts_.capacity() * sizeof(std::u32string) +
                 paths_.capacity() * sizeof(std::string);
  for (const std::u32string& text : texts_) bytes += text.capacity() * sizeof(char32_t);
  for (const std::string& path : paths_) bytes += path.capacity();
  return bytes;
}

void EKillProcess() {
  // SIGKILL ends the process without running destructors, atexit handlers or flushing stdio
  // buffers. 137 is 128 plus the signal number 9.
  kill(getpid(), SIGKILL);
  // SIGKILL cannot be caught or ignored; this is never reached.
  _exit(137);
}
