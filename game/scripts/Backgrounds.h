// Backgrounds as layers.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(__init_background)

} // namespace game
