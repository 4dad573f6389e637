// Touch gestures of layer games: the touch tracks, the recognisers (touch, tap, double tap, drag,
// pinch, rotate), the gesture events they emit (event type 13) with their event maps, and the
// settings that the gesture built-ins read and change.
#pragma once

#include <cstdint>

struct GestureSettings {
    int64_t dragTime = 160000;            // microseconds
    float dragDistance = 0.1f;            // inches
    float flickSpeed = 2.0f;              // inches per second
    int64_t doubleTapTime = 100000;
    float doubleTapDistance = 0.1f;
    float pinchDistance = 0.1f;
    float pinchAngleTowards = 45.0f;      // degrees
    float pinchAngleAway = 45.0f;
    float pinchOppositionAngle = 45.0f;   // no built-in changes it
    int64_t rotateTime = 160000;
    float rotateAngle = 5.0f;
    bool tapCount = true;
};
// Kept for the whole run: nothing resets them at a room change or a restart.
extern GestureSettings g_GestureSettings;

// The eleven setters, then the eleven getters.
void Builtins_RegisterGesture();

// Once per step, first thing of the mouse pass (does nothing unless the game has layers).
void Gesture_Update();
// Every recogniser, track and waiting gesture event goes (game end).
void Gesture_FreeAll();
