// The event passes' dispatcher: one event run for instances in turn, the common case inline in the
// pass's own loop.
#pragma once

#include "engine/Code/Code_CodeObject.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Link.h"
#include "engine/Debug/Debug_Profiler.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Run/Run_RoomRequest.h"

#include <cstdint>

// Sets the running handler's context and the error report's location.
inline void Event_SetContext(int32_t object, int32_t type, int32_t number)
{
    Event_CurrentObject = object;
    Event_CurrentType = type;
    Event_CurrentNumber = number;
    Error_Location.eventType = type;
    Error_Location.eventNumber = number;
    Error_Location.objectIndex = object;
}

// The running handler's context and the error report's location as they stand when this is made,
// to be put back when a dispatch or a pass is done with them.
struct EventContextSave {
    int32_t object = Event_CurrentObject, type = Event_CurrentType, number = Event_CurrentNumber;
    int32_t errorType = Error_Location.eventType, errorNumber = Error_Location.eventNumber,
            errorObject = Error_Location.objectIndex;

    void Restore() const
    {
        Event_SetContext(object, type, number);
        Error_Location.eventType = errorType;
        Error_Location.eventNumber = errorNumber;
        Error_Location.objectIndex = errorObject;
    }
};

// False only when a dispatch of the event to the instance would certainly do nothing: its index is
// its bound type's and the type has no handler. Lets a pass skip the dispatch for most instances.
inline bool Event_MayRun(const CGameInstance* instance, int32_t type, int32_t number)
{
    const CObjectType* bound = instance->object;
    return !bound || bound->objectIndex != instance->object_index || bound->HasEvent(type, number);
}

// Runs one event for instances in turn, each exactly as PerformEvent_Instance(instance, instance,
// type, number) would. The enclosing handler context, relative flag and nesting depth are read once
// and put back when the batch ends (by any way out), not around every dispatch. Between two
// dispatches the context is the last handler's; only the pass's own loop runs there, and it reads
// none of it.
//
// A pass meets the instances of one object after another, so the batch keeps the handler it found
// last: the next instance of the same type runs it without a lookup, straight through the compiled
// function's table entry. Any change to any type's handlers (Event_HandlerGeneration) or an
// instance whose index is not its bound type's sends the dispatch through the full path.
class EventBatch {
public:
    EventBatch(int32_t type, int32_t number);
    ~EventBatch();
    EventBatch(const EventBatch&) = delete;
    EventBatch& operator=(const EventBatch&) = delete;

    [[gnu::always_inline]] void Perform(CGameInstance* instance)
    {
        // The filter's plain case: no room change pending and not the clean-up event.
        if (!instance || Run_RoomRequest != ROOM_REQUEST_NONE || m_type == EVENT_CLEANUP) {
            PerformFull(instance);
            return;
        }
        const CObjectType* type = instance->object;
        if (!type || type != m_lastType || m_lastGeneration != Event_HandlerGeneration ||
            type->objectIndex != instance->object_index) {
            PerformFull(instance);
            return;
        }
        if (!m_lastEntry) {
            // No handler for this type, or one the quick call cannot run (a constant, bytecode, the
            // nesting limit reached).
            if (m_lastEvent)
                PerformFull(instance);
            return;
        }
        CompiledFunction function = m_lastEntry->function;
        if (!function || g_ProfilingActive) {
            PerformFull(instance);
            return;
        }
        Event_Depth = m_depth + 1;
        Event_SetContext(m_lastOwner, m_type, m_number);
        Action_RelativeFlag = 0;
        g_ErrorOccurred = false;
        DynValue scratch = DynValue_Undefined();
        struct Drop {
            DynValue& value;
            ~Drop() { value.Destroy(); }
        } drop{scratch};
        function(instance, instance, &scratch, 0, nullptr);
        Event_Depth = m_depth;
    }

private:
    // Everything the quick call leaves out: the filter, the type and handler lookup (remembered
    // for the next instance when the instance's index is its bound type's), the nesting limit.
    void PerformFull(CGameInstance* instance);

    int32_t m_type, m_number;
    int32_t m_depth;
    EventContextSave m_enclosing;
    uint8_t m_relative;
    // The handler found last: the type, the handler generation then, the handler (null: none), its
    // owner, and the compiled function's entry when the quick call can run it (null otherwise).
    const CObjectType* m_lastType = nullptr;
    uint32_t m_lastGeneration = 0;
    CEvent* m_lastEvent = nullptr;
    int32_t m_lastOwner = -1;
    const CodeTableEntry* m_lastEntry = nullptr;
};
