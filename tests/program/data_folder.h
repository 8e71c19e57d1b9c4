// A data folder held in memory, so that a walk that forks at a state can put
// the files back as that state left them before each branch (the key crawl,
// the kill sweep); and the start both walks make from such a folder.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace tovali::test {

// Each regular file under the folder, by its path relative to it.
using Folder = std::map<std::string, std::string>;

Folder ReadFolder(const std::string& dir);
// Makes the folder hold exactly the files of `folder`: others removed,
// changed ones written back.
void PutBackFolder(const std::string& dir, const Folder& folder);

// Makes `folder` afresh with a private data folder inside, filled from
// `fixture` (none when empty), and points the program at it as a walk runs
// it: headless, offline, traced, its boards dealt by `seed`, its parts
// installed. Returns the data folder.
std::string StartHeadlessIn(const std::string& folder, const std::string& fixture, const std::string& resDir,
                            uint32_t seed);

}  // namespace tovali::test
