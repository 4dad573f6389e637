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
// The typed text as code points, and its length.
const int32_t* IO_GetKeyboardCodePoints(int32_t* length);
// The on-screen keyboard's text replaces the typed text (at most 1024 code points) for the next
// update to publish; the last character, last key and current key become its last code point
// (unchanged when it is empty).
void IO_SetTypedText(const int32_t* codePoints, int32_t length);

// Buttons 1 to 3 and devices 0 to 9 only; out-of-range queries answer 0.
int32_t IO_MouseButton(int32_t device);
void IO_SetMouseButton(int32_t button, int32_t device);
int32_t IO_GetMouseLastButton(int32_t device);
void IO_SetMouseLastButton(int32_t button, int32_t device);
// The device's position in window pixels, as the touch layer stores it.
void IO_SetMousePosition(int32_t device, int32_t x, int32_t y);

// Empties the text; last character, last key and key become 0; the 256-entry held, pressed and
// released arrays, the unslotted flags and device 0's buttons, button flags and wheel flags are
// cleared.
void IO_Clear();

// Key flags (keys 0..255; other keys answer 0, writes do nothing).
bool IO_KeyDown(int32_t key);
bool IO_KeyPressed(int32_t key);
bool IO_KeyReleased(int32_t key);
void IO_KeyClear(int32_t key);
// A key outside 0..255 maps to itself.
int32_t IO_GetKeyMap(int32_t key);
void IO_SetKeyMap(int32_t key, int32_t to);
void IO_ResetKeyMap();
// Button flags (buttons 1..3 of devices 0..9) and wheel flags.
bool IO_MouseButtonDown(int32_t button, int32_t device);
bool IO_MouseButtonPressed(int32_t button, int32_t device);
bool IO_MouseButtonReleased(int32_t button, int32_t device);
void IO_MouseButtonClear(int32_t button, int32_t device);
bool IO_WheelUp(int32_t device);
bool IO_WheelDown(int32_t device);
// Sets a wheel flag of the device until the next update clears it.
void IO_SetWheel(int32_t device, bool up);

// A simulated key event (direction 0 down, 1 up), delivered by the next update; the key is mapped
// through the key map now.
void IO_QueueKeyEvent(int32_t direction, int32_t key, int32_t character, int32_t special);
// Used by the virtual keys inside the update, before the key processing: a key held for this
// update, and flags added to a button of a device (the finger's own held state still wins).
void IO_HoldKeyForUpdate(int32_t key);
void IO_AddMouseFlags(int32_t device, int32_t button, bool pressed, bool held, bool released);
// Keys held down on the host's keyboard: held for every update while they stay down, as the
// phone's virtual keys are.
void IO_SetKeyHeldByHost(int32_t key, bool held);

// The double-tap rule (a second press within 0.3 s becomes the right button); on by default.
void IO_SetDoubleTap(bool on);
// The clock the double-tap rule reads, in microseconds (tests install a fake; null: Timing_Time).
void IO_SetClock(int64_t (*clock)());

// Recording and playback of the input state ("-record", "-playback"): IO_Init opens the file,
// every update writes or reads one record of IO_RECORD_SIZE bytes, IO_Free closes it. Playback
// wins over recording; it stops at the end of the file or at a record cut short, and the state then
// keeps its last values.
constexpr int32_t IO_RECORD_SIZE = 5086;
struct IORecordSettings {
    bool recording;
    bool playingBack;
    const char* recordFile;     // command-line names, kept by their owner
    const char* playbackFile;
};
extern IORecordSettings IO_RecordSettings;
// The record of the current state, as it is written to a recording.
void IO_WriteRecord(uint8_t record[IO_RECORD_SIZE]);

// Engine start, once per step before the event passes, and engine end.
void IO_Init();
void IO_Update();
void IO_Free();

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

// The device's position in window pixels as stored (0 for a device outside 0..9).
int32_t IO_GetMouseRawX(int32_t device);
int32_t IO_GetMouseRawY(int32_t device);


// The device's position in room coordinates, through the view under it (the window module).
int32_t Window_GetMouseX(int32_t device);
int32_t Window_GetMouseY(int32_t device);
