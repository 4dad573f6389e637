// The pending room change and the room and game commands.
#include "engine/Run/Run_RoomRequest.h"

#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_CodeObject.h"
#include "engine/Code/Code_Error.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Room/Room_List.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_Room.h"
#include "engine/Debug/Debug_Link.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Variable/Variable_Names.h"

#include <cstdio>

int32_t Run_RoomRequest = ROOM_REQUEST_NONE;
int32_t Run_ExitCode = 0;
bool Run_DebuggerRestart = false;

namespace {

bool g_GameEndRunning = false;
// The game-end codes run once per game: -1 once they have.
bool g_GameEndCodesDone = false;

void RequestOrAbort(int32_t index)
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

void Abort(const char* message)
{
    Error_ShowRuntime(message, true);
    Run_RoomRequest = ROOM_REQUEST_ABORT;
}

} // namespace

void Command_RoomGoto(int32_t index)
{
    RequestOrAbort(index);
}

void Command_RoomGotoPrevious()
{
    if (Run_CurrentRoomIndex == Room_First()) {
        Abort("Moving to previous room before the first room.");
        return;
    }
    RequestOrAbort(Room_Previous(Run_CurrentRoomIndex));
}

void Command_RoomGotoNext()
{
    if (Run_CurrentRoomIndex == Room_Last()) {
        Abort("Moving to next room after the last room.");
        return;
    }
    RequestOrAbort(Room_Next(Run_CurrentRoomIndex));
}

void Command_RoomRestart()
{
    RequestOrAbort(Run_CurrentRoomIndex);
}

void Command_GameEnd()
{
    if (Run_DebuggerRestart)
        return;
    g_GameEndRunning = true;
    if (!g_GameEndCodesDone) {
        g_GameEndCodesDone = true;
        const DataFileCodeList& list = g_DataFile.gmen;
        // Compiled code takes the global object where an instance stands, as the global code does.
        CGameInstance* global = reinterpret_cast<CGameInstance*>(Variable_GlobalObject);
        for (uint32_t i = 0; i < list.count; ++i) {
            CCode code;
            code.Init(list.codes[i], false);
            DynValue result = DynValue_Undefined();
            Code_ExecuteEvent(global, global, &code, &result, nullptr);
            result.Destroy();
        }
    }
    g_GameEndRunning = false;
    if (ChainedGameFlag)
        Run_RoomRequest = ROOM_REQUEST_END_GAME;
}

void Command_GameRestart()
{
    Run_RoomRequest = ROOM_REQUEST_RESTART;
    Debug_QueueEngineMessage(2, "Game restarted");
}

void Game_End(int32_t argc, DynValue* args)
{
    if (argc >= 1 && args)
        Run_ExitCode = QVGI32(args, 0);
    if (!g_GameEndRunning)
        Command_GameEnd();
}

void Game_Restart()
{
    Command_GameRestart();
}

void Run_SetCurrentRoom(CGameRoom* room)
{
    Run_CurrentRoom = room;
}

void Run_ResetGameEndCodes()
{
    g_GameEndCodesDone = false;
    g_GameEndRunning = false;
}
