// Geometry's descriptor: who the game is to the mini-game framework, the
// registry and the build (games/common/game_descriptor.h).
#include "games/common/game_descriptor.h"
#include "games/common/game_frame.h"
#include "games/common/shell_template.h"
#include "games/geometry/geometry_descriptor.h"
#include "games/geometry/geometry_windows.h"
#include "games/geometry/geometry_figures.h"

namespace games::geometry {
namespace {

constexpr SGameShellTraits kShell{
    .gameId = GID_GEOMETRY,
    .helpSection = "geometry_help",
    .resultsSection = "geometry_show_results",
    .backSection = "geometry_trainer_back_img",
    .gameWndId = IDW_GEOMETRY_GAME_WND,
    .makeGameWnd = &MakeGeometryGameWnd,
};

constexpr SGameFrameTraits kFrame{
    .windowSection = "geometry_wnd",
    .fieldBorderSection = "geometry_field_border",
    .bottomBorderSection = "geometry_bottom_border",
    .fieldId = IDW_GEOMETRY_FIELD,
    .barId = IDW_GEOMETRY_BOTTOM,
    // The time penalty is the field's list; the window has no score arrays.
    .scoreArraysFromWindow = false,
    .addSelfFirst = true,
};

}  // namespace

const SGameDescriptor kDescriptor{
    .gameId = GID_GEOMETRY,
    .code = "#GEOM",
    .variantSections = {"geometry_easy", "geometry_medium", "geometry_hard"},
    .makeShell = &MakeGeometryShell,
    .shell = &kShell,
    .frame = &kFrame,
    .resultSlots = kGeometryResultSlots,
    .tuningKeys = {},
};

}  // namespace games::geometry
