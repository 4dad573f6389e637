// Filling the current room from its level file at room start.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(LevelLoad)

} // namespace game
