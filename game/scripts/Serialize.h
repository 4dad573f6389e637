// Collections as one-line texts, and the property records of placed instances.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(Serialize_Array)
QXS_DECLARE_SCRIPT(Serialize_List)
QXS_DECLARE_SCRIPT(Serialize_Map)
QXS_DECLARE_SCRIPT(SerializeVar)

} // namespace game
