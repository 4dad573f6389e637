// The pending room change and the room commands.
#include "engine/Run/Run_RoomRequest.h"

#include "engine/Code/Code_Error.h"
#include "engine/Room/Room_List.h"
#include "engine/Run/Run_GameState.h"

#include <cstdio>

int32_t Run_RoomRequest = ROOM_REQUEST_NONE;

void Command_RoomGoto(int32_t index)
{
    Run_RoomRequest = index;
    Run_PendingTransitionKind = 0;
    if (Room_Exists(index))
        return;
    char message[64];
    std::snprintf(message, sizeof message, "Unexisting room number: %d", index);
    Error_ShowRuntime(message, true);
    Run_RoomRequest = ROOM_REQUEST_ABORT;
}
