// The GL view's input on the Linux host: the mouse is finger 0, the keyboard queues key events and
// holds its keys, window focus stands in for the phone's audio interruptions.
#pragma once

#include "platform/host/Host_Window.h"

#include <cstdint>

// The engine's key code of an SDL key code; 0 for keys the engine has no code for.
int32_t Input_KeyCode(int32_t sdlKey);
// Hands one window event to the engine's input state.
void Input_HandleEvent(const HostInputEvent& event, void* context);

void Platform_AudioInterruptionBegin(int suspend);
void Platform_AudioInterruptionEnd();
