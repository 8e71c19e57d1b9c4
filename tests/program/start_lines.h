// The starts files the crawls and the sweeps read, and the one process a
// start each that both sweeps run their starts in.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tovali::test {

// The lines of `path`, each split at its tabs into exactly `count` fields;
// empty lines and lines that begin with '#' are passed over. False when the
// file cannot be read or a line has another number of fields: a table
// written wrongly must stop the run, not lose its starts.
bool ReadTabLines(const std::string& path, size_t count, std::vector<std::vector<std::string>>* lines);

// A line of the sweeps' starts file (sweep_starts.cmake writes it).
struct SweepStart {
  std::string name;
  std::string kind;     // run, day, name or mark
  std::string fixture;  // the data folder the script starts on
  uint32_t seed = 1;
  uint64_t arm = 0;     // the frame whose input hands the saves over
  uint64_t stop = 0;    // the last frame the start plays
  std::string results;  // the trace line of the run's results shown
  std::string shown;    // the trace line of what else is kept shown
  std::string section;  // the variant's section, or the name typed
  std::string script;   // its lines, as a script file holds them
};

// Tab-separated name, kind, data folder, seed, arm frame, stop frame, the
// trace lines that show the results and what else is kept ("results|kept",
// either may be empty), the section (or the name), and the script with ';'
// between its lines.
bool ReadSweepStarts(const std::string& path, std::vector<SweepStart>* starts);

// Keeps the starts `only` names (NAME,...); all of them when it is empty.
template <typename Start>
void KeepOnly(const std::string& only, std::vector<Start>* starts) {
  if (only.empty()) return;
  const std::string names = "," + only + ",";
  std::erase_if(*starts, [&names](const Start& start) { return names.find("," + start.name + ",") == std::string::npos; });
}

// Runs `run(i)` for each i below `count` in a child process of its own, at
// most `jobs` at once; `run` ends its process with the start's status.
// Returns how many children did not exit with 0, or -1 when one could not
// be forked (said on stderr after `who`).
int ForkEach(size_t count, uint32_t jobs, const std::function<void(size_t)>& run, const std::string& who);

}  // namespace tovali::test
