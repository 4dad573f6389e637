// Controller discovery: once per frame the host's controllers, in the order the host lists them,
// fill slots 1 to 4; their profile decides a slot's size and which script codes it answers.
#include "engine/IO/IO_Gamepad.h"

#include "platform/host/Host_GameController.h"

#include <cstring>

namespace {

constexpr int32_t kProfileNone = 0;
constexpr int32_t kProfileStandard = 1;
constexpr int32_t kProfileExtended = 2;

int32_t g_Profile[GAMEPAD_SLOTS];
bool g_PausePulse[4];
float g_Buttons[26];
float g_Axes[4];

// One controller's scratch buttons and axes in the slot layout; pulse is the pause button's one-poll press.
void FillButtons(const HostPadState& pad, float pulse, bool extended)
{
    std::memset(g_Buttons, 0, sizeof g_Buttons);
    std::memset(g_Axes, 0, sizeof g_Axes);
    const float* b = pad.button;
    g_Buttons[0] = b[HOST_PAD_A];
    g_Buttons[1] = b[HOST_PAD_B];
    g_Buttons[2] = b[HOST_PAD_X];
    g_Buttons[3] = b[HOST_PAD_Y];
    g_Buttons[4] = b[HOST_PAD_LEFT_SHOULDER];
    g_Buttons[5] = b[HOST_PAD_RIGHT_SHOULDER];
    g_Buttons[7] = b[HOST_PAD_DPAD_UP];
    g_Buttons[8] = b[HOST_PAD_DPAD_DOWN];
    g_Buttons[9] = b[HOST_PAD_DPAD_LEFT];
    g_Buttons[10] = b[HOST_PAD_DPAD_RIGHT];
    // The host's buttons are digital: pressed is the value itself.
    for (int32_t i = 0; i < 6; ++i)
        g_Buttons[11 + i] = g_Buttons[i] >= 0.5f ? 1.0f : 0.0f;
    for (int32_t i = 0; i < 4; ++i)
        g_Buttons[17 + i] = g_Buttons[7 + i] >= 0.5f ? 1.0f : 0.0f;
    if (!extended) {
        g_Buttons[6] = pulse;
        return;
    }
    // The system this engine reports is recent enough for the menu, options and stick buttons.
    g_Buttons[6] = b[HOST_PAD_MENU];
    if (pad.has[HOST_PAD_OPTIONS])
        g_Buttons[25] = b[HOST_PAD_OPTIONS];
    g_Buttons[21] = pad.axis[HOST_PAD_LEFT_TRIGGER];
    g_Buttons[22] = pad.axis[HOST_PAD_RIGHT_TRIGGER];
    if (pad.has[HOST_PAD_RIGHT_STICK])
        g_Buttons[23] = b[HOST_PAD_RIGHT_STICK];
    if (pad.has[HOST_PAD_LEFT_STICK])
        g_Buttons[24] = b[HOST_PAD_LEFT_STICK];
    // Up reads negative, as on slot 0.
    g_Axes[0] = pad.axis[HOST_PAD_LEFT_X];
    g_Axes[1] = -pad.axis[HOST_PAD_LEFT_Y];
    g_Axes[2] = pad.axis[HOST_PAD_RIGHT_X];
    g_Axes[3] = -pad.axis[HOST_PAD_RIGHT_Y];
}

void Connect(Gamepad* pad, const HostPadState& state, const char* fallback)
{
    if (pad->connected)
        return;
    pad->SetDescription(state.name && *state.name ? state.name : fallback);
    pad->SetConnected(true);
}

} // namespace

void Gamepad_ResetDiscovery()
{
    std::memset(g_Profile, 0, sizeof g_Profile);
    std::memset(g_PausePulse, 0, sizeof g_PausePulse);
}

void Gamepad_OnPause(int32_t playerIndex)
{
    if (playerIndex >= 0 && playerIndex < 4)
        g_PausePulse[playerIndex] = true;
}

void Gamepad_PollControllers()
{
    const int32_t count = Host_PollControllers();
    for (int32_t i = 0; i < 4; ++i) {
        Gamepad* pad = Gamepad_Slot(i + 1);
        if (!pad)
            continue;
        if (i >= count) {
            g_Profile[i + 1] = kProfileNone;
            if (pad->connected) {
                pad->SetDescription("");
                pad->SetConnected(false);
            }
            continue;
        }
        if (!Host_ControllerHasPauseHandler(i))
            Host_ControllerSetPauseHandler(i, i, Gamepad_OnPause);
        const float pulse = g_PausePulse[i] ? 1.0f : 0.0f;
        g_PausePulse[i] = false;
        const HostPadState& state = Host_ControllerState(i);
        if (state.profile == HOST_PAD_EXTENDED) {
            g_Profile[i + 1] = kProfileExtended;
            pad->Resize(26, 4);
            Connect(pad, state, "iOS Extended Controller");
            FillButtons(state, pulse, true);
            pad->Update(g_Buttons, g_Axes);
        } else if (state.profile == HOST_PAD_STANDARD) {
            g_Profile[i + 1] = kProfileStandard;
            pad->Resize(21, 0);
            Connect(pad, state, "iOS Standard Controller");
            FillButtons(state, pulse, false);
            pad->Update(g_Buttons, nullptr);
        } else {
            g_Profile[i + 1] = kProfileNone;
            Connect(pad, state, "Unrecognised Controller");
        }
    }
}

int32_t Gamepad_MapControllerButton(int32_t slot, int32_t code)
{
    if (slot < 1 || slot >= GAMEPAD_SLOTS || g_Profile[slot] == kProfileNone)
        return -1;
    const bool extended = g_Profile[slot] >= kProfileExtended;
    static const struct {
        int32_t code, index;
    } kTable[] = {{32769, 11}, {32770, 12}, {32771, 13}, {32772, 14}, {32773, 15}, {32774, 16},
                  {32777, 25}, {32778, 6},  {32779, 24}, {32780, 23}, {32781, 17}, {32782, 18},
                  {32783, 19}, {32784, 20}};
    if (code == 32775 || code == 32776)
        return extended ? code - 32775 + 21 : -1;
    for (const auto& entry : kTable)
        if (entry.code == code)
            return entry.index;
    return -1;
}

int32_t Gamepad_MapControllerAxis(int32_t slot, int32_t code)
{
    if (slot < 1 || slot >= GAMEPAD_SLOTS || g_Profile[slot] < kProfileExtended)
        return -1;
    return code >= GP_AXISLH && code <= GP_AXISRV ? code - GP_AXISLH : -1;
}
