// Shared by the saved-run fuzz targets: the judge of a run played out to its
// end. It works out the results panel the player would see (the game's
// results section as the layout ships it, training/results_lines.h's sums)
// and stops the fuzzer when the shown lines do not add up to the total, when
// a value wrapped (a line's points or a counter past 32 bits, a count below
// none) or when a run did not end within the moves its bound allows.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "resources/ini_parser.h"
#include "training/results_lines.h"
#include "training/run_result.h"

#ifndef TOVALI_SOURCE_DIR
#error "the fuzz targets are built with TOVALI_SOURCE_DIR (cmake/TovaliTargets.cmake)"
#endif

namespace tovali::fuzz {

// Stops the run with the reason; a trap so the fuzzer keeps the input.
[[noreturn]] inline void Fault(const char* why) {
  std::fputs(why, stderr);
  std::fputc('\n', stderr);
  __builtin_trap();
}

// The section `name` of res/layout/<file>.ini as the build ships it, read
// once per process; a target without it stops at once: it could judge nothing.
inline const SIniSectionInfo* ShippedSection(const char* file, const char* name) {
  // Held in static storage, not behind a heap pointer: the fuzzer's leak
  // check then sees every section a target reads once as the process's own.
  constexpr int kMostSections = 8;
  static CeIniParser stores[kMostSections];
  static std::string ids[kMostSections];
  static int used = 0;
  const std::string id = std::string(file) + "/" + name;
  for (int i = 0; i < used; ++i) {
    if (ids[i] == id) return stores[i].FindSection(name);
  }
  if (used == kMostSections) Fault("a target reads more shipped sections than the judge keeps");
  CeIniParser* store = &stores[used];
  ids[used++] = id;
  std::ifstream in(std::string(TOVALI_SOURCE_DIR) + "/res/layout/" + file + ".ini");
  if (!in) Fault("the shipped layout is not there: the judge cannot work");
  SIniSectionInfo* section = store->GetSection(store->AddSection(store->NewFile(0, -1), name, 512));
  const std::string header = std::string("[") + name + "]";
  bool inside = false;
  bool found = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] == '[') {
      inside = line.rfind(header, 0) == 0;
      found = found || inside;
      continue;
    }
    const size_t equals = line.find('=');
    if (!inside || line.empty() || line[0] == '#' || equals == std::string::npos) continue;
    auto trim = [](std::string part) {
      const size_t first = part.find_first_not_of(" \t\r");
      const size_t last = part.find_last_not_of(" \t\r");
      return first == std::string::npos ? std::string() : part.substr(first, last - first + 1);
    };
    section->SetValue(trim(line.substr(0, equals)).c_str(), trim(line.substr(equals + 1)).c_str());
  }
  if (!found) Fault("the shipped section is not there: the judge cannot work");
  return section;
}

// The panel of a finished run: its shown lines add up to its total, no line
// or counter wrapped, no count the panel multiplies is below none. A run
// without a result (-1) shows a total of 0 that nothing need add up to.
inline void JudgeResults(const SIniSectionInfo& results, const SRunResult& run, int32_t difficulty) {
  if (results.GetInt("items_count", 0) < 1) Fault("the results section has no lines: the judge cannot work");
  if (run.PlayerTime < 0) Fault("the play time is below none");
  int64_t sum = 0;
  for (const SResultsLine& line : WorkOutResultsLines(results, run, difficulty, 0)) {
    if (!line.shown) continue;
    if (line.wrapped) Fault("a results line's points wrapped");
    const bool counts = line.tag == EResultsLineTag::kCount || line.tag == EResultsLineTag::kPercent ||
                        line.tag == EResultsLineTag::kDistanceByCount;
    if (counts && line.counter < 0) Fault("a results line counts below none");
    sum += line.value;
  }
  if (run.PlayerScore == -1) return;
  if (sum != ResultsTotal(run)) {
    std::fprintf(stderr, "lines sum to %lld, the total is %d\n", static_cast<long long>(sum), run.PlayerScore);
    Fault("the results lines do not add up to the total");
  }
}

// A run's play: `ended` after the moves the target's bound allows.
inline void JudgeEnded(bool ended) {
  if (!ended) Fault("the run did not end within its bound");
}

}  // namespace tovali::fuzz
