// The phone extension's controller and haptics calls on the Linux host: one pad in slot 0, the
// first attached game controller, or the keyboard while none is attached; haptics are accepted and
// nothing is felt.
#include "engine/Extension/Extension_Classes.h"
#include "engine/IO/IO_Gamepad.h"
#include "engine/IO/IO_Input.h"

#include <cstring>

namespace {

// The engine slot of the first attached controller.
constexpr int32_t kControllerSlot = 1;

class iOSext : public ExtensionObject {
public:
    // A press of the pause button waits here until the game reads and clears it.
    bool pauseFlag = false;
    bool pauseSeen = false;
};

Gamepad* Controller()
{
    Gamepad* pad = Gamepad_Slot(kControllerSlot);
    return pad && pad->connected ? pad : nullptr;
}

// The keys of the default keyboard set on the pad buttons that carry the same inputs.
struct KeyButton {
    int32_t code;
    int32_t key;
};
const KeyButton kKeyButtons[] = {{GP_FACE1, ' '},      {32770, '1'},  {32772, 'E'}, {32773, 'Q'},
                                 {32774, 'C'},         {32781, 9},    {32782, 'Z'}};

bool ReadsButtons(int32_t code)
{
    return (code >= GP_FACE1 && code <= GP_SHOULDERRB) || (code >= 32781 && code <= GP_PADR);
}

double Button(double slot, double code, bool pressed)
{
    const int32_t c = int32_t(code);
    if (slot != 0 || !ReadsButtons(c))
        return 0;
    if (Gamepad* pad = Controller()) {
        const int32_t f = Gamepad_MapButton(kControllerSlot, c);
        return pressed ? pad->ButtonPressed(f) : pad->ButtonDown(f);
    }
    for (const KeyButton& k : kKeyButtons)
        if (k.code == c)
            return pressed ? IO_KeyPressed(k.key) : IO_KeyDown(k.key);
    return 0;
}

double Axis(double slot, double code)
{
    const int32_t c = int32_t(code);
    if (slot != 0 || (c != GP_AXISLH && c != GP_AXISLV))
        return 0;
    // Right and down are positive, as the game reads the phone's vertical axis negated.
    if (Gamepad* pad = Controller())
        return pad->AxisValue(Gamepad_MapAxis(kControllerSlot, c));
    if (c == GP_AXISLH)
        return double(IO_KeyDown('D')) - double(IO_KeyDown('A'));
    return double(IO_KeyDown('S')) - double(IO_KeyDown('W'));
}

bool PausePressed()
{
    if (Gamepad* pad = Controller())
        return pad->ButtonPressed(Gamepad_MapButton(kControllerSlot, GP_START)) != 0;
    return IO_KeyPressed('P');
}

double ReadPause(iOSext* self, double slot, double clear)
{
    // One press is latched once, however often it is looked at in its frame.
    const bool pressed = PausePressed();
    if (pressed && !self->pauseSeen)
        self->pauseFlag = true;
    self->pauseSeen = pressed;
    const bool answer = slot == 0 && self->pauseFlag;
    if (clear != 0)
        self->pauseFlag = false;
    return answer ? 1 : 0;
}

iOSext* Self(ExtensionObject* o)
{
    return static_cast<iOSext*>(o);
}

const ExtensionMethodInfo kMethods[] = {
    {"iOS_gamepad_get_device_count", "", "d", [](ExtensionObject*, const ExtensionSlot*, ExtensionSlot* r) { r->number = 1; }},
    {"iOS_gamepad_is_connected:", "d", "d",
     [](ExtensionObject*, const ExtensionSlot* a, ExtensionSlot* r) { r->number = a[0].number == 0 ? 1 : 0; }},
    {"iOS_gamepad_get_description:", "d", "@",
     [](ExtensionObject*, const ExtensionSlot* a, ExtensionSlot* r) {
         Gamepad* pad = Controller();
         r->text = a[0].number != 0 ? "" : (pad ? pad->description : "Keyboard");
     }},
    {"iOS_gamepad_button_check:code:", "dd", "d",
     [](ExtensionObject*, const ExtensionSlot* a, ExtensionSlot* r) { r->number = Button(a[0].number, a[1].number, false); }},
    {"iOS_gamepad_button_check_pressed:code:", "dd", "d",
     [](ExtensionObject*, const ExtensionSlot* a, ExtensionSlot* r) { r->number = Button(a[0].number, a[1].number, true); }},
    {"iOS_gamepad_axis_value:axis:", "dd", "d",
     [](ExtensionObject*, const ExtensionSlot* a, ExtensionSlot* r) { r->number = Axis(a[0].number, a[1].number); }},
    {"iOS_gamepad_read_pause_flg:clear:", "dd", "d",
     [](ExtensionObject* o, const ExtensionSlot* a, ExtensionSlot* r) {
         r->number = ReadPause(Self(o), a[0].number, a[1].number);
     }},
    {"iOS_vibration_is_supported", "", "d", [](ExtensionObject*, const ExtensionSlot*, ExtensionSlot* r) { r->number = 0; }},
    {"iOS_vibration_start_level:", "d", "d", [](ExtensionObject*, const ExtensionSlot*, ExtensionSlot* r) { r->number = 1; }},
    {"iOS_vibration_feedback:", "d", "d", [](ExtensionObject*, const ExtensionSlot*, ExtensionSlot* r) { r->number = 1; }},
};

const ExtensionClassInfo kClass = {"iOSext", nullptr, [] { return static_cast<ExtensionObject*>(new iOSext); }, kMethods,
                                   int32_t(sizeof kMethods / sizeof kMethods[0])};
const ExtensionClassRegistration kRegistration(&kClass);

} // namespace
