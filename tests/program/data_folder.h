// A data folder held in memory, so that a walk that forks at a state can put
// the files back as that state left them before each branch (the key crawl,
// the kill sweep).
#pragma once

#include <map>
#include <string>

namespace tovali::test {

// Each regular file under the folder, by its path relative to it.
using Folder = std::map<std::string, std::string>;

Folder ReadFolder(const std::string& dir);
// Makes the folder hold exactly the files of `folder`: others removed,
// changed ones written back.
void PutBackFolder(const std::string& dir, const Folder& folder);

}  // namespace tovali::test
