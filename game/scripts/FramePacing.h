// Frame pacing and frame skipping.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(op_frameskip_init)
QXS_DECLARE_SCRIPT(op_frameskip_room_start)
QXS_DECLARE_SCRIPT(op_frameskip_step)

} // namespace game
