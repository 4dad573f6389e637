// The miscellaneous built-ins: the game speed, native libraries (not available here), extension
// options, window and clipboard stubs, and the registrar of the miscellaneous group.
#pragma once

#include "engine/Function/Function_Common.h"

void Builtins_RegisterMisc();

BUILTIN(F_ExternalDefine);
BUILTIN(F_ExternalDefineFixed);
BUILTIN(F_ExternalCall);
BUILTIN(F_ExternalCallFixed);
BUILTIN(F_ExternalFree);
BUILTIN(F_GameSetSpeed);
BUILTIN(F_GameGetSpeed);
BUILTIN(F_ExtensionGetString);
BUILTIN(F_Nothing);
