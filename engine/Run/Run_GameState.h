// The run-wide values scripts see as built-in variables: score, lives and health with their
// display flags and captions, the cursor, the frame counters, the current room index and view, the
// pending transition kind and the frame timer that paces games with room layers.
#pragma once

#include "engine/Platform/Platform_Timing.h"

#include <cstdint>

struct SharedString;

struct RunGameState {
    int32_t score;
    int32_t lives;
    double health;
    bool showScore;
    bool showLives;
    bool showHealth;
    bool captionChanged;
    SharedString* captionScore;    // one reference each, held here
    SharedString* captionLives;
    SharedString* captionHealth;
    int32_t cursorSprite;          // -1 none
    int32_t fps;                   // frames counted by the frame loop in the last second
    int32_t eventAction;           // never set: 0
    int32_t eventDataMap;          // -1 when none
    int64_t deltaTime;             // microseconds of the last step
};
extern RunGameState Run_GameState;

// The room being run by index, the view being drawn, and the transition kind every room request
// resets to 0.
extern int32_t Run_CurrentRoomIndex;
extern int32_t Run_CurrentView;
extern int32_t Run_PendingTransitionKind;
// Paces games with room layers; room_speed reads and resets its rate.
extern CFrameTimer Run_GameFrameTimer;

// The start values of a game being prepared (captions included); a second call releases the
// captions of the first.
void Command_InitCaptions();
// A caption becomes a new shared copy of the text (none for null); the old one is released.
void Run_SetCaption(SharedString*& caption, const char* text);
// Releases the captions (shut-down and tests).
void Run_GameState_Free();
