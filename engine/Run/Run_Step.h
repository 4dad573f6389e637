// One game step and the event passes it runs, in their fixed order.
#pragma once

#include <cstdint>

// Runs one step: the passes, the draw phase and the legacy background scroll.
void DoAStep();
// Microseconds between the starts of the last two steps.
extern int64_t Run_DeltaTime;
// The start time of the last step (Run_Start sets the first).
extern int64_t Run_LastStepTime;

// Performs (type, number) on every instance of every object in the event's list that is usable
// and older than the dispatch; reads and advances the pass stamp once.
void Run_DispatchObjectEvent(int32_t type, int32_t number);

// The passes.
void HandleStep(int32_t number);
void HandleAlarm();
void HandleTimelines();
void HandleKeyboard();
void HandleOther();
// Gestures, then mouse events from device 0.
void HandleMouse();
// Returns true when the room's physics world handled motion (and so contacts).
bool HandleInstanceMovement(bool anyPath);
// The asynchronous events' performer: other event n for every instance that has it.
void Run_PerformAsyncEvent(int32_t event);
