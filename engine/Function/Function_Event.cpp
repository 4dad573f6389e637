// The event and alarm built-ins and their typed entries.
#include "engine/Function/Function_Event.h"

#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"

void Event_Inherited(CGameInstance* self, CGameInstance* other)
{
    // The running handler's owner: for an inherited handler the ancestor that defines it, so each
    // call climbs one level further.
    const CObjectType* owner = Object_GetObject(Event_CurrentObject);
    if (!owner || !Object_GetObject(owner->parentIndex))
        return;
    PerformEvent_AsObject(self, other, owner->parentIndex, Event_CurrentType, Event_CurrentNumber);
}

void Event_Perform(CGameInstance* self, CGameInstance* other, int32_t type, int32_t number)
{
    PerformEvent_Instance(self, other, type, number);
}

void Event_User(CGameInstance* self, CGameInstance* other, int32_t n)
{
    // n has no range: a large one wraps as the event number's 32 bits do.
    PerformEvent_Instance(self, other, EVENT_OTHER, int32_t(uint32_t(n) + uint32_t(EVENT_USER_FIRST)));
}

BUILTIN(F_EventInherited)
{
    Event_Inherited(self, other);
}

BUILTIN(F_EventPerform)
{
    Event_Perform(self, other, QVGI32(args, 0), QVGI32(args, 1));
}

BUILTIN(F_EventUser)
{
    Event_User(self, other, QVGI32(args, 0));
}

BUILTIN(F_EventPerformObject)
{
    PerformEvent_AsObject(self, other, QVGI32(args, 0), QVGI32(args, 1), QVGI32(args, 2));
}

BUILTIN(F_AlarmSet)
{
    int32_t n = QVGI32(args, 0);
    int32_t steps = QVGI32(args, 1);
    if (self)
        self->SetAlarm(n, steps);
}

BUILTIN(F_AlarmGet)
{
    int32_t n = QVGI32(args, 0);
    Result_SetReal(result, self ? self->GetAlarm(n) : -1);
}
