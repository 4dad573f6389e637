// Scenery draw lists: the seven bands of scenery the background, backdrop and controller objects
// draw themselves.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(op_scenery_update_list)
QXS_DECLARE_SCRIPT(op_scenery_refresh_list)
QXS_DECLARE_SCRIPT(op_scenery_dbg_log)

} // namespace game
