// The compatibility layer: retired joystick, sound and texture built-ins kept alive on gamepads,
// audio and the GPU state, and the start-up of the whole layer. Joystick 2 is gamepad slot 5, any
// other joystick slot 4.
#include "game/scripts/Compat.h"

#include "game/scripts/Backgrounds.h"
#include "game/scripts/D3D.h"
#include "game/scripts/Touch.h"
#include "game/scripts/Views.h"

namespace game {
namespace {

QXS_VAR(__jstick_pad1);
QXS_VAR(__jstick_pad2);
QXS_VAR(__jstick_povangle);
QXS_VAR(__part_syst);
QXS_VAR(__part_emit);
QXS_VAR(__part_type);
QXS_VAR(__argument_relative);
QXS_BUILTIN(gamepad_button_value);
QXS_BUILTIN(event_perform);
QXS_BUILTIN(audio_exists);
QXS_BUILTIN(audio_get_name);
QXS_BUILTIN(gpu_set_texfilter);
QXS_BUILTIN(draw_set_colour);
QXS_BUILTIN(array_create);

constexpr int32_t ev_joystick = 6;

// Joystick buttons 0-11 as gamepad buttons; 5 and 6 leave the numeric order.
constexpr double kButtons[12] = {32769, 32770, 32771, 32772, 32773, 32775, 32774, 32776, 32777, 32778, 32779, 32780};

// The hat angle of each direction mask: right 1, up 2, left 4, down 8.
constexpr double kHatAngles[16] = {-1, 0, 90, 45, 180, -1, 135, -1, 270, 315, -1, -1, 225, -1, -1, -1};

// The joystick events of one joystick: left, right, up, down from `axes`, buttons 1-8 from `buttons`.
void FireJoystickEvents(const Value& joystick, int32_t axes, int32_t buttons)
{
    Value jx = joystick_xpos(joystick), jy = joystick_ypos(joystick);
    if (jx < -0.3)
        event_perform(ev_joystick, axes);
    if (jx > 0.3)
        event_perform(ev_joystick, axes + 1);
    if (jy < -0.3)
        event_perform(ev_joystick, axes + 2);
    if (jy > 0.3)
        event_perform(ev_joystick, axes + 3);
    for (int32_t button = 0; button < 8; ++button)
        if (joystick_check_button(joystick, button))
            event_perform(ev_joystick, buttons + button);
}

} // namespace

QXS_SCRIPT(__joystick_2_gamepad)
{
    QXS_LINE(); return arg(0) == 2 ? global[__jstick_pad2] : global[__jstick_pad1];
}

QXS_SCRIPT(joystick_exists)
{
    QXS_LINE(); return scr_gamepad_is_connected(__joystick_2_gamepad(arg(0)));
}

QXS_SCRIPT(joystick_xpos)
{
    QXS_LINE(); return scr_gamepad_axis_value(__joystick_2_gamepad(arg(0)), 0);
}

QXS_SCRIPT(joystick_ypos)
{
    QXS_LINE(); return scr_gamepad_axis_value(__joystick_2_gamepad(arg(0)), 1);
}

// (joystick, button): always the engine's pads, with the button mapped.
QXS_SCRIPT(joystick_check_button)
{
    QXS_LINE(); Value button = arg(1);
    QXS_LINE(); for (int32_t b = 0; b < 12; ++b)
        if (button == b) {
            button = kButtons[b];
            break;
        }
    QXS_LINE(); return gamepad_button_value(__joystick_2_gamepad(arg(0)), button) != 0 ? 1 : 0;
}

// ([flag]): with a flag above 0 nothing; otherwise the joystick events on the running instance.
// Joystick 2 fires its own events (31-34, 36-43), not joystick 1's.
QXS_SCRIPT(joystick_process_events)
{
    QXS_LINE(); if (argument_count() > 0 && arg(0) > 0) return 0;
    QXS_LINE(); if (joystick_exists(1)) FireJoystickEvents(1, 16, 21);
    QXS_LINE(); if (joystick_exists(2)) FireJoystickEvents(2, 31, 36);
    return 0;
}

QXS_SCRIPT(__init_joystick)
{
    QXS_LINE(); global[__jstick_pad1] = 4;
    QXS_LINE(); global[__jstick_pad2] = 5;
    QXS_LINE(); global[__jstick_povangle] = array_create(16);
    QXS_LINE(); for (int32_t i = 0; i < 16; ++i) global[__jstick_povangle].Set(i, kHatAngles[i]);
    QXS_LINE(); joystick_process_events(1);
    return 0;
}

QXS_SCRIPT(sound_exists)
{
    QXS_LINE(); return audio_exists(arg(0));
}

QXS_SCRIPT(sound_get_name)
{
    QXS_LINE(); return audio_get_name(arg(0));
}

QXS_SCRIPT(texture_set_interpolation)
{
    QXS_LINE(); gpu_set_texfilter(arg(0));
    return 0;
}

QXS_SCRIPT(__init_action)
{
    QXS_LINE(); global[__part_syst] = -1;
    QXS_LINE(); global[__part_emit] = array_create(0);
    QXS_LINE(); global[__argument_relative] = 0;
    QXS_LINE(); global[__part_type] = array_create(0);
    QXS_LINE(); for (int32_t i = 0; i <= 15; ++i) {
        QXS_LINE(); global[__part_type].Set(i, -1);
        QXS_LINE(); global[__part_emit].Set(i, -1);
    }
    return 0;
}

// (view width, view height): the start-up of the compatibility layer.
QXS_SCRIPT(__init_global)
{
    QXS_LINE(); draw_set_colour(0);
    QXS_LINE(); __init_view(arg(0), arg(1));
    QXS_LINE(); __init_background();
    QXS_LINE(); __init_joystick();
    QXS_LINE(); __init_d3d();
    return 0;
}

} // namespace game
