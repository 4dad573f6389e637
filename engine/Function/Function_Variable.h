// The variable reflection built-ins: global and instance variables read, written and tested by
// name, and the names an object holds.
#pragma once

#include "engine/Function/Function_Common.h"

BUILTIN(F_VariableGlobalExists);
BUILTIN(F_VariableGlobalGet);
BUILTIN(F_VariableGlobalSet);
BUILTIN(F_VariableInstanceExists);
BUILTIN(F_VariableInstanceGet);
BUILTIN(F_VariableInstanceSet);
BUILTIN(F_VariableInstanceGetNames);
BUILTIN(F_VariableInstanceNamesCount);
