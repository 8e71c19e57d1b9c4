// A player's assessment records as the assessment screen, the first start
// and the graphs read them from a profile: the saved list and state, the
// next game, the mark, the last mark and the history and month graphs must
// stay inside the records whatever the file holds.
#include <cstdint>
#include <cstring>

#include "platform/memory.h"
#include "resources/ini_parser.h"
#include "training/assessment.h"
#include "training/graph_scale.h"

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
  const SIniSectionInfo* runs = parser.FindSection("brain_mark");
  AssessmentList list;
  ReadSavedAssessment(runs, &list);
  NextAssessmentGame(list, runs, 1);
  ComputeMark(list, runs, parser.FindSection("b_mark_pnt_tables"), 0);
  SAssessmentRecord last;
  ReadLastMark(parser, &last);
  const SIniSectionInfo* history = parser.FindSection("bm_history");
  SColumnGraphInput input;
  input.values = ReadMarkHistory(history);
  input.hasLatest = true;
  input.latest = last.mark;
  input.rows = 5;
  input.columns = 8;
  BuildColumnGraph(input);
  BuildMonthGraph(history, 2009, 3, efcRect{0, 0, 400, 400}, 20, kMonthGraphMaxMark);
  return 0;
}
