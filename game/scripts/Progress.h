// The progress helpers DATA's events share with the scripts that change progress: the journal's one
// way in and the player character's default cape and sword colours.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(UnsavedEvent)
QXS_DECLARE_SCRIPT(SetDataCharCapeColors)

} // namespace game
