// Shared by the Sudoku tools: a layout set from an ini source file, timing
// (wall and CPU) and percentiles.
#pragma once

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "resources/ini_parser.h"
#include "tools/respack/record_image.h"

namespace sudoku_tool {

// The ini source as the game would read it from its archive; null (with a
// message) when the file is missing or does not parse.
inline std::unique_ptr<CeIniParser> LoadLayout(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "error: cannot read %s\n", path.c_str());
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  tovali::respack::IniDocument document;
  std::string error;
  if (!tovali::respack::ParseIniText(text.str(), nullptr, &document, &error)) {
    std::fprintf(stderr, "error: %s: %s\n", path.c_str(), error.c_str());
    return nullptr;
  }
  std::string image;
  tovali::respack::BuildRecordImage(document, tovali::respack::RecordImageOptions{}, &image, &error);
  auto* block = static_cast<uint8_t*>(EMemAlloc(static_cast<uint32_t>(image.size() + 2)));
  std::copy(image.begin(), image.end(), block);
  block[image.size()] = block[image.size() + 1] = 0;
  auto parser = std::make_unique<CeIniParser>();
  if (parser->AddFileFromMemory(block, static_cast<int32_t>(image.size()), L"layout", 3) < 0) {
    EMemFree(block);
    std::fprintf(stderr, "error: %s: not a layout\n", path.c_str());
    return nullptr;
  }
  return parser;
}

inline double NowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The calling thread's CPU time: on a shared machine a slice's wall time
// measures the other processes more than the slice.
inline double CpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The p-th percentile (0..100) of the values, nearest rank.
inline double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t rank = static_cast<size_t>(p / 100.0 * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(rank, values.size() - 1)];
}

}  // namespace sudoku_tool
