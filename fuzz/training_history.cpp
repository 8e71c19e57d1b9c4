// A player's training history as the calendar, the facts and the second
// training form's index graph read it from a profile: the day records, the
// trainings of each recorded day, the active training, the opened facts and
// the graph's values and scale must stay inside the records whatever the
// file holds.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/memory.h"
#include "resources/ini_parser.h"
#include "training/brain_train2_wnd.h"
#include "training/graph_scale.h"
#include "training/training_history.h"
#include "training/training_plan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  CeIniParser parser;
  auto* image = static_cast<uint8_t*>(EMemAlloc(static_cast<uint32_t>(size + 2)));
  if (size) std::memcpy(image, data, size);
  image[size] = image[size + 1] = 0;
  if (parser.AddFileFromMemory(image, static_cast<int32_t>(size), L"fuzz", -1) < 0) {
    EMemFree(image);
    return 0;
  }
  const SIniSectionInfo* history = parser.FindSection("bt_history");
  if (const SIniSectionInfo* dates = parser.FindSection("bt_hdate")) {
    const char* key = nullptr;
    const char* value = nullptr;
    for (int offset = 0; (offset = dates->EnumKeys(&key, &value, offset)) != -1;) {
      int32_t counts[4];
      ReadIntegers(value, counts, 4);
      CollectDayTrainings(history, static_cast<int32_t>(std::strtol(key, nullptr, 10)));
    }
  }
  if (const SIniSectionInfo* plan = parser.FindSection("brain_train")) {
    int32_t active[4];
    ReadIntegers(plan->GetValue("active_train"), active, 4);
    CollectDayTrainings(history, active[0]);
  }
  OpenedFactCount(parser.FindSection("interesting_facts"), 1000);
  SColumnGraphInput graph;
  graph.values = IndexGraphValues(history);
  graph.columns = 7;
  graph.rows = 5;
  BuildColumnGraph(graph);
  return 0;
}
