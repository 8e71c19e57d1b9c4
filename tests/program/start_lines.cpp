/*
 * Reads the tab-separated starts tables and runs each start in a forked child. ReadTabLines splits
 * a file into rows of a fixed field count, and ReadSweepStarts turns each nine-field row into a
 * SweepStart. ForkEach keeps up to `jobs` children running and counts those that did not succeed.
 */
#include "tests/program/start_lines.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tovali::test {

bool ReadTabLines(const std::string& path, size_t count, std::vector<std::vector<std::string>>* lines) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream split(line);
    std::string field;
    while (std::getline(split, field, '\t')) fields.push_back(field);
    // One wrong line fails the whole read, though rows before it are already appended to `lines`.
    if (fields.size() != count) return false;
    lines->push_back(std::move(fields));
  }
  return true;
}

bool ReadSweepStarts(const std::string& path, std::vector<SweepStart>* starts) {
  std::vector<std::vector<std::string>> lines;
  if (!ReadTabLines(path, 9, &lines)) return false;
  for (const std::vector<std::string>& fields : lines) {
    SweepStart start;
    start.name = fields[0];
    start.kind = fields[1];
    start.fixture = fields[2];
    // Text that is no number reads as 0 here, with no error.
    start.seed = static_cast<uint32_t>(std::strtoul(fields[3].c_str(), nullptr, 10));
    start.arm = std::strtoull(fields[4].c_str(), nullptr, 10);
    start.stop = std::strtoull(fields[5].c_str(), nullptr, 10);
    // "3|7" gives results "3" and shown "7"; with no bar everything goes to results and shown
    // stays empty.
    const size_t bar = fields[6].find('|');
    start.results = fields[6].substr(0, bar);
    start.shown = bar == std::string::npos ? std::string() : fields[6].substr(bar + 1);
    start.section = fields[7];
    start.script = fields[8];
    std::replace(start.script.begin(), start.script.end(), ';', '\n');
    starts->push_back(std::move(start));
  }
  return true;
}

int ForkEach(size_t count, uint32_t jobs, const std::function<void(size_t)>& run, const std::string& who) {
  int failed = 0;
  size_t next = 0;
  uint32_t running = 0;
  while (next < count || running > 0) {
    // A `jobs` of 0 still runs one child at a time.
    if (next < count && running < std::max<uint32_t>(1, jobs)) {
      // Flushing first keeps buffered output from being written by both processes.
      std::fflush(nullptr);
      const pid_t child = fork();
      if (child == 0) {
        run(next);
        _exit(1);  // a start that returns has not said how it went
      }
      if (child < 0) {
        std::perror((who + ": fork").c_str());
        return -1;
      }
      ++next;
      ++running;
      continue;
    }
    int status = 0;
    // When wait fails, the loop ends with the count reached so far.
    if (wait(&status) < 0) break;
    --running;
    // A child killed by a signal counts as failed, as does any nonzero exit.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
  }
  return failed;
}

}  // namespace tovali::test
