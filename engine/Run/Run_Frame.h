// The frame driver: once per display refresh it waits so that steps come at the game's rate,
// ticks the audio, runs one step between the frame's begin and end, and then carries out the room
// request the step left: a room switch, a restart or the end of the game.
#pragma once

#include <cstdint>

struct RunFrameState {
    int64_t frameStart;
    int64_t lastFrameEnd;
    int64_t elapsed;
    int64_t wait;                 // microseconds waited before the step (0 when the display paces)
    int32_t speedUsed;            // steps per second the frame was timed for
    int64_t secondStart;
    int32_t framesThisSecond;
    bool frameLimiting;
    int32_t baseSwapInterval;     // display_reset's vsync argument
    int32_t chosenSwapInterval;   // what the platform applies (at least 1)
    float displayRefreshRate;     // Hz, measured by the platform
    bool timingMethodSleep;       // display_set_timing_method 0
    bool displayLinkInUse;        // the platform's: the requested swap interval was verified
    int32_t graphicsResetCountdown;
    bool gameRunning;
    bool pausedByDebugger;
    char* gameToLaunch;           // owned; set by the launch of another game
};
extern RunFrameState Run_FrameState;
// Set by the platform when the display changed; the next step sends draw event 65.
extern bool Run_DisplayChanged;

// Begins the main loop: starts the game when it is not running.
void Run_Start();
// One display frame; answers the rate the platform keeps (60 when the game is ending).
int32_t Run_Frame();
// Module start: the frame state, and the run loop's performers installed where other modules call
// them (asynchronous events, the sound engine's frame rate, time-line moments).
void Run_Init();
// Shut-down: the running rooms, the carried instances, a queued load and the pending lists.
void Run_Free();
// Back to the start values (engine start, tests).
void Run_ResetFrameState();
// The game's rate for the sound engine's fades.
double Run_FrameRate();
