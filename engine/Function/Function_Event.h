// The event and alarm built-ins: performing the parent's handler of the running event, any event of
// the acting instance, user events and another object's handler; reading and setting alarms.
#pragma once

#include "engine/Function/Function_Common.h"

BUILTIN(F_EventInherited);
BUILTIN(F_EventPerform);
BUILTIN(F_EventUser);
BUILTIN(F_EventPerformObject);
BUILTIN(F_AlarmSet);
BUILTIN(F_AlarmGet);

// Typed entries compiled code calls directly, without the argument array.
void Event_Inherited(CGameInstance* self, CGameInstance* other);
void Event_Perform(CGameInstance* self, CGameInstance* other, int32_t type, int32_t number);
void Event_User(CGameInstance* self, CGameInstance* other, int32_t n);
