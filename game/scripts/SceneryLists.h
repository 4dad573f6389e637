// Scenery draw lists: the seven bands of scenery the background, backdrop and controller objects
// draw themselves.
#pragma once

#include "game/api/Game_Api.h"

#include <span>

namespace game {

// One band: its global array of instance ids and the global count of entries in use.
struct SceneryBand {
    const GameVar& list;
    const GameVar& count;
};

// The seven bands in the order a rebuild and the level file read them: floor 0, 1 and 0.5, backdrop 0
// and 1, foreground 0 and 1.
std::span<const SceneryBand> SceneryBands();

// Before the first room: no band has a list yet and every count is 0.
void SceneryLists_Clear();
// At each room start: every band gets a new empty list of 256 entries and a count of 0.
void SceneryLists_New();

QXS_DECLARE_SCRIPT(op_scenery_update_list)
QXS_DECLARE_SCRIPT(op_scenery_refresh_list)
QXS_DECLARE_SCRIPT(op_scenery_dbg_log)

} // namespace game
