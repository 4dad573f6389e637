// Line, oval and ground tests.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(OnGround)

} // namespace game
