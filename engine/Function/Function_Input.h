// The keyboard, mouse and input built-ins, and the checks they share with the device-mouse
// built-ins and compiled game code.
#pragma once

#include "engine/Function/Function_Common.h"

// 1 or 0 as a real into result: button `button` (mb_any -1, mb_none 0, 1..3) of the device held,
// pressed or released this step.
void IO_MouseCheckButton(DynValue* result, int32_t device, int32_t button);
void IO_MouseCheckButtonPressed(DynValue* result, int32_t device, int32_t button);
void IO_MouseCheckButtonReleased(DynValue* result, int32_t device, int32_t button);

// Typed entries of compiled game code.
bool Keyboard_Check(int32_t key);
bool Keyboard_CheckDirect(int32_t key);

BUILTIN(F_KeyboardCheck);
BUILTIN(F_KeyboardCheckPressed);
BUILTIN(F_KeyboardCheckReleased);
BUILTIN(F_KeyboardCheckDirect);
BUILTIN(F_KeyboardKeyPress);
BUILTIN(F_KeyboardKeyRelease);
BUILTIN(F_KeyboardSetMap);
BUILTIN(F_KeyboardGetMap);
BUILTIN(F_KeyboardUnsetMap);
BUILTIN(F_KeyboardClear);
BUILTIN(F_MouseCheckButton);
BUILTIN(F_MouseCheckButtonPressed);
BUILTIN(F_MouseCheckButtonReleased);
BUILTIN(F_MouseWheelUp);
BUILTIN(F_MouseWheelDown);
BUILTIN(F_MouseClear);
BUILTIN(F_DeviceMouseDbclickEnable);
BUILTIN(F_IoClear);
BUILTIN(F_IoHandle);
BUILTIN(F_KeyboardVirtualShow);
BUILTIN(F_KeyboardVirtualHide);
BUILTIN(F_KeyboardVirtualStatus);
BUILTIN(F_KeyboardVirtualHeight);
// The built-ins that do nothing and leave the result undefined.
BUILTIN(F_InputNothing);
