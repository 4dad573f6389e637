// The input state the built-in variables read and write: the current and last key, the last
// character and the typed text, and per mouse device its buttons and its position. The shell's
// input layer fills it.
#pragma once

#include <cstdint>

constexpr int32_t IO_KEY_COUNT = 256;
constexpr int32_t IO_MOUSE_DEVICES = 10;
constexpr int32_t IO_KEYBOARD_STRING_MAX = 1024;   // code points

int32_t IO_GetKey();
// Keys 0 to 255 only.
void IO_SetKey(int32_t key);
int32_t IO_GetLastKey();
void IO_SetLastKey(int32_t key);
// A code point.
int32_t IO_GetLastChar();
void IO_SetLastChar(int32_t character);
// UTF-8 in a buffer shared by every call, overwritten by the next one.
const char* IO_GetKeyboardString();
// Keeps at most the first 1024 code points; null empties the text.
void IO_SetKeyboardString(const char* text);

// Buttons 1 to 3 and devices 0 to 9 only; out-of-range queries answer 0.
int32_t IO_MouseButton(int32_t device);
void IO_SetMouseButton(int32_t button, int32_t device);
int32_t IO_GetMouseLastButton(int32_t device);
void IO_SetMouseLastButton(int32_t button, int32_t device);
// The device's position in window pixels, as the touch layer stores it.
void IO_SetMousePosition(int32_t device, int32_t x, int32_t y);

// The key state of the step, which the input update rebuilds at its start: held, went down in this
// step, went up in this step. Keys outside 0 to 255 answer false.
bool IO_KeyDown(int32_t key);
bool IO_KeyPressed(int32_t key);
bool IO_KeyReleased(int32_t key);
void IO_KeyClear(int32_t key);
// Sets one key's three flags (the input update, and tests).
void IO_SetKeyState(int32_t key, bool held, bool pressed, bool released);
// Keys that have no entry of their own in the tables (codes above 255, typed characters on the
// arrow keys' codes) still count for vk_anykey through these.
struct IOUnslottedKeys {
    bool down;
    bool pressed;
    bool released;
};
extern IOUnslottedKeys IO_UnslottedKeys;

// Empties the text; the key tables and the unslotted flags clear; last character, last key and key become 0; device 0's buttons are cleared.
void IO_Clear();

// The device's position in window pixels as stored (0 for a device outside 0..9).
int32_t IO_GetMouseRawX(int32_t device);
int32_t IO_GetMouseRawY(int32_t device);

// The device's position in room coordinates, through the view under it (the window module).
int32_t Window_GetMouseX(int32_t device);
int32_t Window_GetMouseY(int32_t device);
