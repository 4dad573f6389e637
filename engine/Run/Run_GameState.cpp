// The run-wide values behind score, lives, health, the captions and the frame counters.
#include "engine/Run/Run_GameState.h"

#include "engine/Code/Code_Value.h"

RunGameState Run_GameState = {0, -1, 100.0, true, false, false, false, nullptr, nullptr, nullptr, -1, 0, 0, -1, 0};
int32_t Run_CurrentRoomIndex = 0;
int32_t Run_CurrentView = 0;
int32_t Run_PendingTransitionKind = 0;
CFrameTimer Run_GameFrameTimer;

void Run_SetCaption(SharedString*& caption, const char* text)
{
    SharedString* old = caption;
    caption = text ? SharedString::Create(text) : nullptr;
    if (old)
        SharedString::Release(old);
}

void Command_InitCaptions()
{
    RunGameState& s = Run_GameState;
    Run_PendingTransitionKind = 0;
    s.score = 0;
    s.showScore = true;
    s.captionChanged = false;
    Run_SetCaption(s.captionScore, "Score: '");
    s.lives = -1;
    s.showLives = false;
    Run_SetCaption(s.captionLives, "Lives: ");
    s.health = 100.0;
    s.showHealth = false;
    Run_SetCaption(s.captionHealth, "Health: ");
    Run_CurrentView = 0;
    s.cursorSprite = -1;
    s.fps = 0;
    s.eventAction = 0;
    s.eventDataMap = -1;
    s.deltaTime = 0;
}

void Run_GameState_Free()
{
    Run_SetCaption(Run_GameState.captionScore, nullptr);
    Run_SetCaption(Run_GameState.captionLives, nullptr);
    Run_SetCaption(Run_GameState.captionHealth, nullptr);
}
