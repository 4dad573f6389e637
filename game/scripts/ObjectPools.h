// Object pools: effects taken from and given back to instances made at room start.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(create_pool)
QXS_DECLARE_SCRIPT(instance_create_pool)
QXS_DECLARE_SCRIPT(instance_destroy_pool)

} // namespace game
