// The developer editor's level saving.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(LevelSave)
QXS_DECLARE_SCRIPT(DoLevelSave)
QXS_DECLARE_SCRIPT(BackupFile)
QXS_DECLARE_SCRIPT(GetFileDirectory)
QXS_DECLARE_SCRIPT(LevelPathDefined)

} // namespace game
