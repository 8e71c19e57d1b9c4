// Scripted input: the text files that play the program as a user would
// (`--script FILE`), and the frame-keyed queue of input events that both the
// scripts and the headless test driver feed into the run loop.
//
// A script line is `FRAME COMMAND ARGS`; FRAME is the absolute frame number
// (the first frame is 1; lines of frame 0 run before it) and the line's
// events reach the application before that frame's OnNextFrame. Commands:
//   tap X Y     press at FRAME, release at FRAME+1
//   down X Y / move X Y / up X Y
//   key NAME    press and release (names as in EDeviceKeyFromName)
//   text TEXT   the rest of the line, typed character by character
//   shot PATH   the presented screen as PNG (relative to the working folder)
//   quit
// Blank lines and lines starting with '#' are skipped; tap, down, move, up
// and quit may end in a '#' comment. Lines may come in any frame order; lines
// of the same frame keep their order.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

enum class EScriptCommandKind { Tap, Down, Move, Up, Key, Text, Shot, Quit };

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
bool ELoadScriptFile(const std::string& path, std::vector<EScriptCommand>* out,
                     std::string* error);

// Input events and screenshots waiting for their frame.
class EScriptedInput {
 public:
  using ShotHandler = std::function<void(const std::string& path)>;

  void Add(uint64_t frame, EInputEvent event);
  void AddShot(uint64_t frame, std::string path);
  // Turns script commands into events: a tap is a press at its frame and a
  // release at the next; a key a press and a release; text one press,
  // character and release per character, as typing produces them.
  void AddCommands(const std::vector<EScriptCommand>& commands);

  // Hands every step due at or before `frame` to the sink (shots to `shot`),
  // by frame, then in the order added. Steps added meanwhile wait.
  void DeliverDue(uint64_t frame, EEventSink& sink, const ShotHandler& shot);

  bool Empty() const { return steps_.empty(); }
  size_t Pending() const { return steps_.size(); }
  // Frame of the last waiting step; 0 when none waits.
  uint64_t LastFrame() const { return steps_.empty() ? 0 : steps_.rbegin()->first; }
  void Clear() { steps_.clear(); }

 private:
  struct Step {
    bool isShot = false;
    EInputEvent event;
    std::string path;
  };
  // A multimap keeps equal frames in insertion order.
  std::multimap<uint64_t, Step> steps_;
};
