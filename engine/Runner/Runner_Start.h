// The engine start: finding the game file, the options file and the debug information file, the
// first pass, graphics start, then the second pass and the steps that prepare every resource.
#pragma once

#include <cstdint>

class CIniFile;

// What the shell's command line gives the engine start.
extern const char* g_RunnerGameName;   // "-game"; null when none was given
extern bool g_RunnerHeadless;          // "-headless": no default game name is asked for

// The engine start's state: one for the process.
struct RunnerStartState {
    const uint8_t* embedded;    // the data file the compiled game carries (its link record's)
    uint32_t embeddedSize;
    char* gameName;             // the resolved name of the current game file
    char* exitTarget;           // the game a game started from another game returns to
    bool foundInBundle;
    char* optionsPath;
    CIniFile* optionsFile;      // held across games started from one another
    uint8_t* fileData;          // the game file read from disk (null for the embedded one)
    const uint8_t* data;        // the data base and length of the mapped file
    uint32_t length;
    int64_t startTime;          // microseconds, when the file was mapped
};
extern RunnerStartState g_RunnerStart;

// The renderer's part of the start, installed by the graphics module (tests install a fake).
struct RunnerGraphics {
    // Creates the device and the window's drawing state (GR_D3D_Init); false when it cannot.
    bool (*deviceInit)(uint32_t width, uint32_t height, uint32_t infoFlags);
};
void Runner_SetGraphics(const RunnerGraphics& graphics);

// Steps of modules the engine start calls into that install themselves; an absent step has
// nothing to do and succeeds.
enum RunnerModuleStep {
    kRunnerStep_ScriptPrepare,    // binds the scripts, then runs the global initialisation code
    kRunnerStep_TimeLinePrepare,
    kRunnerStep_ObjectPrepare,
    kRunnerStep_SoundPrepare,     // the sound engine's, then every legacy sound's
    kRunnerStep_AudioPrepare,     // data-file sounds into their audio groups
    kRunnerStep_RunStart,         // game start and the first room
    kRunnerStep_Count
};
typedef bool (*RunnerStepFunction)();
void Runner_SetModuleStep(RunnerModuleStep step, RunnerStepFunction function);

// Runs the start in order; false when it stopped before the game started.
bool Runner_StartEngine();
// Finds the game file, the options file and the debug information file and maps the data file.
// Answers 0 (the caller ignores it).
int RunnerLoadGame();
bool Runner_InitGraphics();
// The second pass and the preparation; 0 when the game cannot start.
int PrepareGame();
bool Game_PrepareResources();
// Forgets the mapped game file and the names (DataFile_Release calls it); the options file and the
// exit target stay for a game started from this one.
void Runner_ReleaseStart();
// Frees all of the start's state, the held options file included (shut-down).
void Runner_FreeStart();

// Splash hooks of the splash built-ins: nothing is shown on this platform.
int Splash_ShowVideo(const char* file, bool loop);
int Splash_ShowImage(const char* file, bool loop);
int Splash_ShowText(const char* file, bool loop);

// The texture creator of the data file's pages: makes the page texture from its image and marks
// it for mipmaps when the page asks for them. Installed at graphics start.
int Runner_CreatePageTexture(const uint8_t* image, uint32_t lengthBound, uint32_t clamp, uint32_t mipLevels);
