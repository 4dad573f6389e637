// The world region of a room, read from its name.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(GetWorldRegion)

} // namespace game
