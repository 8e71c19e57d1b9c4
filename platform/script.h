// Scripted input: the text files that play the program as a user would
// (`--script FILE`), and the frame-keyed queue of input events that both the
// scripts and the headless test driver feed into the run loop.
//
// A script line is `FRAME COMMAND ARGS`; FRAME is the absolute frame number
// (the first frame is 1; lines of frame 0 run before it) and the line's
// events reach the application before that frame's OnNextFrame. Commands:
//   tap X Y     press at FRAME, release at FRAME+1
//   click X Y   the pointer's move there, press and release, all at FRAME:
//               how a window's mouse click arrives, within one frame
//   down X Y / move X Y / up X Y
//   key NAME    press and release (names as in EDeviceKeyFromName)
//   text TEXT   the rest of the line, typed character by character
//   shot PATH   the presented screen as PNG (relative to the working folder),
//               written through a temporary file; a PATH that exists and is
//               not a regular file is refused
//   quit
//   kill        ends the process at once, as a crash would: SIGKILL to
//               itself, nothing saved (scenarios of lost progress)
// Blank lines and lines starting with '#' are skipped; tap, click, down, move,
// up and quit may end in a '#' comment. Lines may come in any frame order; lines
// of the same frame keep their order.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

enum class EScriptCommandKind { Tap, Click, Down, Move, Up, Key, Text, Shot, Quit, Kill };

struct EScriptCommand {
  uint64_t frame = 0;
  EScriptCommandKind kind = EScriptCommandKind::Quit;
  int32_t x = 0;
  int32_t y = 0;
  int32_t key = 0;       // Key: device key
  std::u32string text;   // Text: the characters
  std::string path;      // Shot
  uint32_t line = 0;     // 1-based line in the file
};

// Largest frame number a script may name.
constexpr uint64_t E_SCRIPT_MAX_FRAME = 0x7FFFFFFF;
// Scripts are small text files; anything larger is refused rather than read.
constexpr uint64_t E_SCRIPT_MAX_BYTES = 16u << 20;

// Parses a whole script. On the first malformed line: false, `out` emptied,
// and `error` names the source, the line number, what is wrong and the line.
bool EParseScript(std::string_view text, std::string_view sourceName,
                  std::vector<EScriptCommand>* out, std::string* error);
// Loads and parses a script file; a shot whose folder is not there, or
// whose path names something other than a regular file, is refused too.
bool ELoadScriptFile(const std::string& path, std::vector<EScriptCommand>* out,
                     std::string* error);

// Input events and screenshots waiting for their frame.
class EScriptedInput {
 public:
  using ShotHandler = std::function<void(const std::string& path)>;
  using KillHandler = std::function<void()>;

  void Add(uint64_t frame, EInputEvent event);
  void AddShot(uint64_t frame, std::string path);
  // Turns script commands into steps: a tap is a press at its frame and a
  // release at the next; a click the pointer's move, a press and a release
  // at its frame; a key a press and a release; text one press,
  // character and release per character, as typing produces them (made
  // when they are delivered, so a long text costs its characters only).
  void AddCommands(std::vector<EScriptCommand> commands);

  // Hands every step due at or before `frame` to the sink (shots to `shot`,
  // kill steps to `kill`; a kill without a handler is dropped), by frame,
  // then in the order added. Steps added meanwhile wait.
  void DeliverDue(uint64_t frame, EEventSink& sink, const ShotHandler& shot,
                  const KillHandler& kill = {});

  bool Empty() const { return steps_.empty(); }
  // Whether a step is due at or before `frame` (DeliverDue would hand one).
  bool HasDue(uint64_t frame) const { return !steps_.empty() && steps_.begin()->first <= frame; }
  size_t Pending() const { return steps_.size(); }
  // Frame of the last waiting step; 0 when none waits.
  uint64_t LastFrame() const { return steps_.empty() ? 0 : steps_.rbegin()->first; }
  void Clear();
  // Bytes the waiting steps hold, queue nodes and texts included (the fuzz
  // target bounds it by the script's size).
  size_t HeldBytes() const;

 private:
  enum class StepKind : uint8_t { Event, Typing, Shot, Kill };
  // A step is a few words; texts and paths live apart, so that neither a
  // long "text" line nor many short lines cost more than a small multiple
  // of the script's own size.
  struct Step {
    StepKind kind = StepKind::Event;
    EInputEventKind event = EInputEventKind::PointerMove;
    int32_t x = 0;
    int32_t y = 0;
    int32_t value = 0;
    int32_t payload = -1;  // texts_ (Event with text, Typing) or paths_ (Shot)
  };
  void AddStep(uint64_t frame, const Step& step);
  int32_t KeepText(std::u32string text);

  // A multimap keeps equal frames in insertion order.
  std::multimap<uint64_t, Step> steps_;
  std::vector<std::u32string> texts_;
  std::vector<std::string> paths_;
};

// Ends the process at once with SIGKILL (the script's kill command).
[[noreturn]] void EKillProcess();
