// The room and game built-ins.
#include "engine/Function/Function_Room.h"

#include "engine/Code/Code_Function.h"
#include "engine/Platform/Platform_Timing.h"
#include "engine/Room/Room_List.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_RoomRequest.h"
#include "engine/Run/Run_SaveGame.h"

namespace {

BUILTIN(F_RoomGoto)
{
    Command_RoomGoto(QVGI32(args, 0));
}

BUILTIN(F_RoomGotoPrevious)
{
    Command_RoomGotoPrevious();
}

BUILTIN(F_RoomGotoNext)
{
    Command_RoomGotoNext();
}

BUILTIN(F_RoomRestart)
{
    Command_RoomRestart();
}

BUILTIN(F_RoomPrevious)
{
    int32_t room = QVGI32(args, 0);
    Result_SetReal(result, !Room_Exists(room) || room == Room_First() ? -1 : Room_Previous(room));
}

BUILTIN(F_RoomNext)
{
    int32_t room = QVGI32(args, 0);
    Result_SetReal(result, !Room_Exists(room) || room == Room_Last() ? -1 : Room_Next(room));
}

BUILTIN(F_GameEnd)
{
    Game_End(argc, args);
}

BUILTIN(F_GameRestart)
{
    Game_Restart();
}

BUILTIN(F_GameSave)
{
    Run_SaveGame(QVGS(args, 0));
}

BUILTIN(F_GameLoad)
{
    Run_LoadGame(QVGS(args, 0));
}

BUILTIN(F_GameSaveBuffer)
{
    Run_SaveGameToBuffer(QVGI32(args, 0));
}

BUILTIN(F_GameLoadBuffer)
{
    Run_LoadGameFromBuffer(QVGI32(args, 0));
}

BUILTIN(F_TransitionStub)
{
    Result_SetReal(result, -1);
}

BUILTIN(F_Sleep)
{
    Timing_Sleep(int64_t(QVGI32(args, 0)) * 1000);
}

} // namespace

void Builtins_RegisterRoomAndGame()
{
    Code_Function_Add("room_goto", F_RoomGoto, 1);
    Code_Function_Add("room_goto_previous", F_RoomGotoPrevious, 0);
    Code_Function_Add("room_goto_next", F_RoomGotoNext, 0);
    Code_Function_Add("room_previous", F_RoomPrevious, 1);
    Code_Function_Add("room_next", F_RoomNext, 1);
    Code_Function_Add("room_restart", F_RoomRestart, 0);
    Code_Function_Add("game_end", F_GameEnd, -1);
    Code_Function_Add("game_restart", F_GameRestart, 0);
    Code_Function_Add("game_load", F_GameLoad, 1);
    Code_Function_Add("game_save", F_GameSave, 1);
    Code_Function_Add("game_save_buffer", F_GameSaveBuffer, 1);
    Code_Function_Add("game_load_buffer", F_GameLoadBuffer, 1);
    Code_Function_Add("transition_define", F_TransitionStub, 2);
    Code_Function_Add("transition_exists", F_TransitionStub, 1);
    Code_Function_Add("sleep", F_Sleep, 1);
}
