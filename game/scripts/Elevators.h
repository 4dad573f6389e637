// Elevator rides between rooms.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(TelevatorTransitionMode)

} // namespace game
