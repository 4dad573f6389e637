// The pending room change.
#include "engine/Run/Run_RoomRequest.h"

int32_t Run_RoomRequest = ROOM_REQUEST_NONE;
