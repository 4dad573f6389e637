// Touches as the GL view records them: 64 touch records, ten finger slots (the slot number is the
// mouse device), the per-finger touch-down words that the input update turns into mouse buttons,
// and the list of this refresh's touch events that the virtual keys read. On the Linux host the
// mouse is one touch.
#pragma once

#include <cstdint>

constexpr int32_t IO_TOUCH_RECORDS = 64;
constexpr int32_t IO_FINGERS = 10;
constexpr int32_t IO_TOUCH_EVENTS = 128;

// Touch record flags.
constexpr int32_t TOUCH_VALID = int32_t(0x80000000u);
constexpr int32_t TOUCH_NEW = 1;
constexpr int32_t TOUCH_DOWN = 2;
constexpr int32_t TOUCH_TAP = 4;

// Touch phases as the platform reports them.
enum TouchPhase : int32_t {
    kTouchBegan = 0,
    kTouchMoved = 1,
    kTouchStationary = 2,
    kTouchEnded = 3,
    kTouchCancelled = 4,
};

struct TouchEvent {
    int32_t flags;
    int32_t x;
    int32_t y;
    int32_t spare;
    int32_t finger;   // -1: the touch has no finger slot
};

// The platform's touch: an identity that stays the same while the touch lasts, and its phase.
// Positions are points of the view; the screen scale turns them into pixels.
void Touch_Began(intptr_t touch, double x, double y);
void Touch_Moved(intptr_t touch, double x, double y);
void Touch_Stationary(intptr_t touch);
void Touch_Ended(intptr_t touch);
// One tap of the view's tap recognizer.
void Touch_RecordTap(double x, double y);
// Once per display refresh, before the frame.
void Touch_CollectFrameEvents();

// The refresh's events (the virtual keys read and zero them).
TouchEvent* Touch_Events();
// The touch-down word of a finger (bit 0 left, 1 right, 2 middle; 0x80000002 after a double tap).
int32_t Touch_DownWord(int32_t finger);
void Touch_SetDownWord(int32_t finger, int32_t word);
void Touch_SetScreenScale(double scale);
// Everything back to no touches.
void Touch_Reset();
