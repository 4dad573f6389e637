// Start-up glue and the deferred room change.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(InitOrrery)
QXS_DECLARE_SCRIPT(OSCheck_Setup)
QXS_DECLARE_SCRIPT(InitScreen)
QXS_DECLARE_SCRIPT(scr_room_goto)
QXS_DECLARE_SCRIPT(scr_do_room_goto)

} // namespace game
