// The OS and device built-ins, and the registrar of the platform's families.
#include "engine/Function/Function_Platform.h"

#include "engine/Function/Function_Common.h"
#include "engine/IO/IO_VirtualKeys.h"
#include "engine/Platform/Platform_OsInfo.h"

namespace {

BUILTIN(F_OsIsPaused)
{
    Result_SetReal(result, Platform_IsPaused() ? 1 : 0);
}

BUILTIN(F_WindowHasFocus)
{
    Result_SetReal(result, 1);
}

} // namespace

void Builtins_RegisterPlatform()
{
    VirtualKey_RegisterFunctions();
    Code_Function_Add("Quill_OSPauseEvent", F_OsIsPaused, 0);
    Code_Function_Add("os_is_paused", F_OsIsPaused, 0);
    Code_Function_Add("window_has_focus", F_WindowHasFocus, 0);
}
