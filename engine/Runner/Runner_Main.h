// The engine's life on this platform: start (banner, command line, module start, InitRunner), one
// frame per refresh, and the end that frees every module so the next refresh can start again.
#pragma once

#include <cstdint>
#include <string>

// The settings of the command line, reset at the start of every parse.
struct RunnerSettings {
    std::string game;               // "-game": the data file when the executable carries none
    std::string exitGame;           // "-exit": the game to run when this one ends
    std::string dir, debugPath, output, debugOutput, profileDump;
    int32_t profileCount = 0;
    int32_t debugServerPort = -1;   // "-debugserver": -1 none, 0 a free port
    int32_t sleepMargin = 0;
    std::string recordFile, playbackFile, playerAddress;
    bool debugMode = false;
    int32_t audioDebugLevel = 0;
    bool trace = false;
    bool extensionLogging = false;
    bool noAudio = false;
    bool inAWindow = false;
    bool recording = false;
    bool playingBack = false;
    bool steam = false;
    bool intel = false;
    bool networkDebug = false;
    bool headless = false;
};
extern RunnerSettings g_RunnerSettings;

// Set by the shell until the engine is stopped for a relaunch.
extern bool Runner_FirstLaunch;
// The command line of the first launch; empty: "-game" with the bundle's games/game.ios.
void Runner_SetFirstCommandLine(const char* text);
// The command line of the current engine life.
const char* Runner_CommandLine();

// Every token of the command line goes to the argument list (Runner_Arguments.h); the tokens
// share a buffer of this many characters.
constexpr int32_t RUNNER_TOKEN_BUFFER = 4095;

void Runner_Main();
void Runner_ParseCommandLine(const char* commandLine);
int Runner_InitModules();
// Returns Run_Frame's rate, or 60 when entered from inside a frame.
int32_t Runner_Frame();
void Runner_EndAndRelaunch();
void Runner_ShutdownIO();
void Runner_FreeAll();
void Runner_PrepareRelaunch();
// Switches to another game: the frame loop stops at the end of the frame and the engine starts
// `game` with "-exit" naming `exitGame` (none when empty), in that game's folder.
void Runner_RequestRelaunch(const std::string& game, const std::string& exitGame);
// Behind qxs_release_mode: the checking forms of the grid accessors and vertex writers while set.
void Runner_SetReleaseMode(bool checking);
extern bool Runner_CheckingFlag;

// The main loop's part of the engine's life, installed by its module (see Runner_Wiring.cpp).
struct RunnerLoop {
    bool (*start)();            // Run_Start: the game starts, the game-running flag is set
    int32_t (*frame)();         // Run_Frame: one frame; the room speed or 60
    void (*endGame)();          // Run_EndGame
    bool (*running)();          // the game-running flag
};
void Runner_SetLoop(const RunnerLoop& loop);
bool Runner_GameRunning();
// The game start step of the preparation: the loop's start (false when none is installed).
bool Runner_LoopStart();

// The names of Runner_FreeAll's steps in their order; the last call's steps that had a module.
int32_t Runner_FreeStepCount();
const char* Runner_FreeStepName(int32_t index);

// Platform hooks that do nothing on this platform.
inline int Platform_ProcessMessages(int value) { return value; }
inline int Platform_SplashFrameHook(int value) { return value; }
inline int Platform_InitHook(int value) { return value; }
inline int Platform_ShutdownHook(int value) { return value; }
inline int Platform_WantsSplashFrames() { return 0; }
inline const char* Platform_ErrorTextHook(const char* text) { return text; }
inline const void* Platform_LoadGameHook(const void* data) { return data; }
