// Room changes: the request that starts a transition to another room.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(GoToRoom)

} // namespace game
