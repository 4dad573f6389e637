// The safe data-structure registry: lists, maps, queues and stacks recorded with their creator, and
// destroyed by the game controller's sweep once the creator is gone (or at once, for a temporary).
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(ds_list_createSafe)
QXS_DECLARE_SCRIPT(ds_map_createSafe)
QXS_DECLARE_SCRIPT(ds_queue_createSafe)
QXS_DECLARE_SCRIPT(ds_stack_createSafe)

// The sweep of the four registries, lists, maps, queues and stacks in that order; the game
// controller runs it in its begin step.
void SafeDs_Sweep();

} // namespace game
