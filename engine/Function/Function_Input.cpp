// Keyboard, mouse and input built-ins over the input layer's state of the current step.
#include "engine/Function/Function_Input.h"

#include "engine/IO/IO_Input.h"
#include "engine/IO/IO_TextEntry.h"

namespace {

constexpr int32_t kNoKey = 0;
constexpr int32_t kAnyKey = 1;
constexpr int32_t kMouseAny = -1;
constexpr int32_t kMouseNone = 0;

// The pseudo-keys look at the whole table of keys 0..255.
bool CheckKey(bool (*table)(int32_t), int32_t key)
{
    if (key == kNoKey || key == kAnyKey) {
        bool any = false;
        for (int32_t k = 0; k < IO_KEY_COUNT && !any; ++k)
            any = table(k);
        return key == kAnyKey ? any : !any;
    }
    return key >= 2 && key < IO_KEY_COUNT && table(key);
}

void CheckButton(DynValue* result, bool (*state)(int32_t, int32_t), int32_t device, int32_t button)
{
    bool answer = false;
    if (button == kMouseAny || button == kMouseNone) {
        bool any = false;
        for (int32_t b = 1; b <= 3; ++b)
            any = any || state(b, device);
        answer = button == kMouseAny ? any : !any;
    } else if (button >= 1 && button <= 3) {
        answer = state(button, device);
    }
    Result_SetReal(result, answer ? 1.0 : 0.0);
}

// Nothing to pump on this platform: events arrive between refreshes.
void ProcessMessages() {}

} // namespace

void IO_MouseCheckButton(DynValue* result, int32_t device, int32_t button)
{
    CheckButton(result, IO_MouseButtonDown, device, button);
}

void IO_MouseCheckButtonPressed(DynValue* result, int32_t device, int32_t button)
{
    CheckButton(result, IO_MouseButtonPressed, device, button);
}

void IO_MouseCheckButtonReleased(DynValue* result, int32_t device, int32_t button)
{
    CheckButton(result, IO_MouseButtonReleased, device, button);
}

bool Keyboard_Check(int32_t key)
{
    return CheckKey(IO_KeyDown, key);
}

bool Keyboard_CheckDirect(int32_t key)
{
    DynValue result = DynValue_Undefined();
    DynValue argument = DynValue_Int32(key);
    F_KeyboardCheckDirect(&result, nullptr, nullptr, 1, &argument);
    const bool answer = DynValue_ToBool(result);
    result.Destroy();
    return answer;
}

BUILTIN(F_KeyboardCheck)
{
    Result_SetReal(result, CheckKey(IO_KeyDown, QVGI32(args, 0)) ? 1.0 : 0.0);
}

BUILTIN(F_KeyboardCheckPressed)
{
    Result_SetReal(result, CheckKey(IO_KeyPressed, QVGI32(args, 0)) ? 1.0 : 0.0);
}

BUILTIN(F_KeyboardCheckReleased)
{
    Result_SetReal(result, CheckKey(IO_KeyReleased, QVGI32(args, 0)) ? 1.0 : 0.0);
}

BUILTIN(F_KeyboardCheckDirect) {}

BUILTIN(F_KeyboardKeyPress)
{
    const int32_t key = QVGI32(args, 0);
    IO_QueueKeyEvent(0, key, key, 0);
}

BUILTIN(F_KeyboardKeyRelease)
{
    const int32_t key = QVGI32(args, 0);
    IO_QueueKeyEvent(1, key, key, 0);
}

BUILTIN(F_KeyboardSetMap)
{
    IO_SetKeyMap(QVGI32(args, 0), QVGI32(args, 1));
}

BUILTIN(F_KeyboardGetMap)
{
    Result_SetReal(result, IO_GetKeyMap(QVGI32(args, 0)));
}

BUILTIN(F_KeyboardUnsetMap)
{
    IO_ResetKeyMap();
}

BUILTIN(F_KeyboardClear)
{
    const int32_t key = QVGI32(args, 0);
    ProcessMessages();
    IO_KeyClear(key);
}

BUILTIN(F_MouseCheckButton)
{
    IO_MouseCheckButton(result, 0, QVGI32(args, 0));
}

BUILTIN(F_MouseCheckButtonPressed)
{
    IO_MouseCheckButtonPressed(result, 0, QVGI32(args, 0));
}

BUILTIN(F_MouseCheckButtonReleased)
{
    IO_MouseCheckButtonReleased(result, 0, QVGI32(args, 0));
}

BUILTIN(F_MouseWheelUp)
{
    Result_SetReal(result, IO_WheelUp(0) ? 1.0 : 0.0);
}

BUILTIN(F_MouseWheelDown)
{
    Result_SetReal(result, IO_WheelDown(0) ? 1.0 : 0.0);
}

BUILTIN(F_MouseClear)
{
    const int32_t button = QVGI32(args, 0);
    ProcessMessages();
    if (button == kMouseAny) {
        for (int32_t b = 1; b <= 3; ++b)
            IO_MouseButtonClear(b, 0);
    } else {
        IO_MouseButtonClear(button, 0);
    }
}

// Registered with no arguments but reads one when the caller gives it.
BUILTIN(F_DeviceMouseDbclickEnable)
{
    if (argc >= 1)
        IO_SetDoubleTap(QVGB(args, 0));
}

BUILTIN(F_IoClear)
{
    ProcessMessages();
    IO_Clear();
}

BUILTIN(F_IoHandle)
{
    ProcessMessages();
}

BUILTIN(F_KeyboardVirtualShow)
{
    int32_t length = 0;
    const int32_t* text = IO_GetKeyboardCodePoints(&length);
    Platform_KeyboardToggle(1, QVGI32(args, 0), QVGI32(args, 1), QVGI32(args, 2), QVGB(args, 3), text, length);
}

BUILTIN(F_KeyboardVirtualHide)
{
    Platform_KeyboardToggle(0, 0, 0, 0, false, nullptr, 0);
}

BUILTIN(F_KeyboardVirtualStatus)
{
    result->Destroy();
    *result = DynValue_Bool(Platform_KeyboardStatus());
}

BUILTIN(F_KeyboardVirtualHeight)
{
    Result_SetReal(result, Platform_KeyboardHeight());
}

BUILTIN(F_InputNothing) {}
