// Arrays and lists: the array literal, comparing, copying, searching, picking and removing.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(Array)
QXS_DECLARE_SCRIPT(ArrayEquals)
QXS_DECLARE_SCRIPT(ArrayCopy)
QXS_DECLARE_SCRIPT(array_find_index)
QXS_DECLARE_SCRIPT(array_choose)
QXS_DECLARE_SCRIPT(ArrayPick)
QXS_DECLARE_SCRIPT(array_delete)
QXS_DECLARE_SCRIPT(array_delete_2d)
QXS_DECLARE_SCRIPT(ListToArray)

} // namespace game
