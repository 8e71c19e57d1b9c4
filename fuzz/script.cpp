// Fuzz target for input scripts: any text must parse or be refused with a
// message, and what parses must be in range, cost a small multiple of its
// size in the queue and play through it.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/script.h"

namespace {
struct NullSink : EEventSink {
  void Dispatch(const EInputEvent&) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<EScriptCommand> commands;
  std::string error;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!EParseScript(text, "fuzz", &commands, &error)) {
    if (error.empty() || !commands.empty()) __builtin_trap();
    return 0;
  }
  uint64_t previous = 0;
  for (const EScriptCommand& c : commands) {
    bool bad = c.frame < previous || c.frame > E_SCRIPT_MAX_FRAME || c.x < -32768 || c.x > 32767 ||
               c.y < -32768 || c.y > 32767 ||
               (c.kind == EScriptCommandKind::Key && c.key == 0) ||
               (c.kind == EScriptCommandKind::Text && c.text.empty()) ||
               (c.kind == EScriptCommandKind::Shot && c.path.empty());
    if (bad) __builtin_trap();
    previous = c.frame;
  }
  EScriptedInput queue;
  queue.AddCommands(std::move(commands));
  // What a parsed script costs to hold: a small multiple of its own size,
  // never a queue node per typed character.
  if (queue.HeldBytes() > 32 * size + 4096) __builtin_trap();
  NullSink sink;
  queue.DeliverDue(E_SCRIPT_MAX_FRAME + 1, sink, [](const std::string&) {});
  if (!queue.Empty()) __builtin_trap();
  return 0;
}
