// The world map's fixed tables: room positions, warp pads, wells, module rooms and region colours.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(GetMapRoomCoordinates)
QXS_DECLARE_SCRIPT(GetMapWarpPads)
QXS_DECLARE_SCRIPT(GetMapWells)
QXS_DECLARE_SCRIPT(GetMapModuleRooms)
QXS_DECLARE_SCRIPT(GetRegionColor)

} // namespace game
