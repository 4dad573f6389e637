// Numbered backups of the level editor's files.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(brkBackupFile)

} // namespace game
