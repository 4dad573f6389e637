// Views as cameras: the numbered views of the retired view built-ins, read and written one property
// at a time over the engine's cameras and views, and the game's cached rectangle of view 0.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(__view_get)
QXS_DECLARE_SCRIPT(__view_set_internal)
QXS_DECLARE_SCRIPT(__view_set)
QXS_DECLARE_SCRIPT(room_set_view)
QXS_DECLARE_SCRIPT(__init_view)
QXS_DECLARE_SCRIPT(FGR_view_set)

} // namespace game
