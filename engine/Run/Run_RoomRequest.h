// The pending room change that the frame driver acts on after the step, and the room and game
// commands that set it.
#pragma once

#include <cstdint>

class CGameRoom;
struct DynValue;

constexpr int32_t ROOM_REQUEST_NONE = -1;
constexpr int32_t ROOM_REQUEST_END_GAME = -100;
constexpr int32_t ROOM_REQUEST_RESTART = -200;
constexpr int32_t ROOM_REQUEST_ABORT = -400;   // end the engine: an error aborted, or another game starts

// ROOM_REQUEST_NONE, a room index, or one of the requests above.
extern int32_t Run_RoomRequest;
// The value the process exits with; game_end's argument and every runtime error set it.
extern int32_t Run_ExitCode;
// Set while the remote debugger restarts the game: game_end does nothing then.
extern bool Run_DebuggerRestart;

// Requests the room and resets the transition kind; a room that does not exist is a fatal runtime
// error and requests the abort instead.
void Command_RoomGoto(int32_t index);
void Command_RoomGotoPrevious();
void Command_RoomGotoNext();
void Command_RoomRestart();
// Runs the game-end codes once; ends the game when it was started from another game.
void Command_GameEnd();
void Command_GameRestart();
// Typed entries of game_end and game_restart.
void Game_End(int32_t argc, DynValue* args);
void Game_Restart();
// The room every command treats as current.
void Run_SetCurrentRoom(CGameRoom* room);
// Forgets that the game-end codes ran (a new game).
void Run_ResetGameEndCodes();
