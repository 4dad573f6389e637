// Where each room's level file lives: the room-to-path table and the platform form of a path.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(MapLvlFilePaths)
QXS_DECLARE_SCRIPT(LevelGetFilePath)
QXS_DECLARE_SCRIPT(ConvertPath)

} // namespace game
