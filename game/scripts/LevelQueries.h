// Questions about a room answered from its level file without entering it, and the live instance
// that carries a level id.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(FindObjectsInRoom)
QXS_DECLARE_SCRIPT(FindObjFromCid)
QXS_DECLARE_SCRIPT(FindRoomBG)
QXS_DECLARE_SCRIPT(FindRoomIsLab)
QXS_DECLARE_SCRIPT(GetRoomDimensions)
QXS_DECLARE_SCRIPT(GetLevelSetting)
QXS_DECLARE_SCRIPT(GetLevelInstances)
QXS_DECLARE_SCRIPT(GetLevelInstanceProperty)
QXS_DECLARE_SCRIPT(GetLevelInstancesRecursive)
QXS_DECLARE_SCRIPT(FindSurfaceRoomRecursive)
QXS_DECLARE_SCRIPT(IsEditorType)

} // namespace game
