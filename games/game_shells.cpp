// The games of this build, assembled from the descriptors the build lists.
#include "games/game_shells.h"

#include <array>
#include <vector>

#include "game_descriptor_rows.inc"
#include "games/common/shell_template.h"

std::span<const SGameDescriptor* const> GetGameDescriptors() { return kGameDescriptorRows; }

GameShellTable GetGameShellTable() {
  // The manager's row is the part of a descriptor the framework may know
  // about; it is made once and lives as long as the program.
  static const std::vector<SGameShellEntry> rows = [] {
    std::vector<SGameShellEntry> made;
    for (const SGameDescriptor* game : kGameDescriptorRows) {
      const SGameShellTraits* shell = game->shell;
      made.push_back({game->gameId, game->code, game->makeShell, shell != nullptr ? shell->resultsSection : nullptr,
                      shell != nullptr ? shell->stateKey : nullptr});
    }
    return made;
  }();
  return rows;
}
