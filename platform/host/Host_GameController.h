// The game controllers of the Linux host, standing in for the phone's controller framework: SDL
// game controllers listed in the order they were attached, read by polling.
#pragma once

#include <cstdint>

// The elements a controller may have; values are 0 or 1 for buttons.
enum HostPadButton : int32_t {
    HOST_PAD_A,
    HOST_PAD_B,
    HOST_PAD_X,
    HOST_PAD_Y,
    HOST_PAD_LEFT_SHOULDER,
    HOST_PAD_RIGHT_SHOULDER,
    HOST_PAD_MENU,
    HOST_PAD_OPTIONS,
    HOST_PAD_DPAD_UP,
    HOST_PAD_DPAD_DOWN,
    HOST_PAD_DPAD_LEFT,
    HOST_PAD_DPAD_RIGHT,
    HOST_PAD_LEFT_STICK,
    HOST_PAD_RIGHT_STICK,
    HOST_PAD_BUTTON_COUNT
};

// Sticks -1 to 1 with up positive (as the phone reports them); triggers 0 to 1.
enum HostPadAxis : int32_t {
    HOST_PAD_LEFT_X,
    HOST_PAD_LEFT_Y,
    HOST_PAD_RIGHT_X,
    HOST_PAD_RIGHT_Y,
    HOST_PAD_LEFT_TRIGGER,
    HOST_PAD_RIGHT_TRIGGER,
    HOST_PAD_AXIS_COUNT
};

// What a controller offers: sticks and triggers (extended), face, shoulder and pad buttons only
// (standard), or neither.
enum HostPadProfile : int32_t { HOST_PAD_UNKNOWN = 0, HOST_PAD_STANDARD = 1, HOST_PAD_EXTENDED = 2 };

struct HostPadState {
    HostPadProfile profile;
    const char* name;   // the product name, "" when it has none; valid until the next poll
    bool has[HOST_PAD_BUTTON_COUNT];
    float button[HOST_PAD_BUTTON_COUNT];
    float axis[HOST_PAD_AXIS_COUNT];
};

// Called with the player index given when the handler was set, once per press of the menu button.
typedef void (*HostPadPauseHandler)(int32_t playerIndex);

// Reads every controller, drops the ones unplugged (later ones move up) and appends the ones
// plugged in since; answers how many there are. Starts SDL's controller support on first use.
int32_t Host_PollControllers();
int32_t Host_ControllerCount();
// Controller i (0 .. count - 1) as of the last poll.
const HostPadState& Host_ControllerState(int32_t i);
bool Host_ControllerHasPauseHandler(int32_t i);
void Host_ControllerSetPauseHandler(int32_t i, int32_t playerIndex, HostPadPauseHandler handler);
// Closes every controller and stops SDL's controller support.
void Host_CloseControllers();
