// Event dispatch: handler records, running an event for an instance, for an explicit object type,
// for every instance of the room and for a time-line moment; the nesting limit, the filter of a
// pending room change, and the names of events and keys in error reports.
#pragma once

#include <cstdint>

class CCode;
class CGameInstance;

// Event types.
enum EventType : int32_t {
    EVENT_CREATE = 0,
    EVENT_DESTROY = 1,
    EVENT_ALARM = 2,
    EVENT_STEP = 3,
    EVENT_COLLISION = 4,
    EVENT_KEYBOARD = 5,
    EVENT_MOUSE = 6,
    EVENT_OTHER = 7,
    EVENT_DRAW = 8,
    EVENT_KEYPRESS = 9,
    EVENT_KEYRELEASE = 10,
    EVENT_CLEANUP = 12,
    EVENT_GESTURE = 13,
    EVENT_PRECREATE = 14,
    EVENT_TIMELINE = 100000,   // a time-line moment; no event map holds it
};
constexpr int32_t EVENT_USER_FIRST = 10;   // other event of user event 0
constexpr int32_t EVENT_NESTING_LIMIT = 32;

// One handler: the code it runs and the object type that defined it. Descendants share the record,
// so the owner names the ancestor.
class CEvent {
public:
    CEvent() = default;
    ~CEvent();
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    // Makes the code object of the entry's code index (compiled mode). Answers true.
    bool SetCode(int32_t codeIndex);
    bool IsValid() const { return true; }
    CEvent* Self() { return this; }

    CCode* code = nullptr;
    int32_t owner = -1;
};

// The running handler's context: its owner, type and number (-1, 0, 0 outside events).
extern int32_t Event_CurrentObject;
extern int32_t Event_CurrentType;
extern int32_t Event_CurrentNumber;
// How many dispatches are nested now.
extern int32_t Event_Depth;
// The drag-and-drop actions' relative flag; every handler starts with it clear.
extern uint8_t Action_RelativeFlag;
// Counts changes to handlers (any type's event map, a handler's code made or freed): what a
// dispatcher remembers of a lookup holds while this stays the same.
extern uint32_t Event_HandlerGeneration;

void PerformEvent(CGameInstance* self, CGameInstance* other, int32_t objectIndex, int32_t type, int32_t number);
void PerformEvent_AsObject(CGameInstance* self, CGameInstance* other, int32_t objectIndex, int32_t type,
                           int32_t number);
void PerformEvent_Instance(CGameInstance* instance, CGameInstance* other, int32_t type, int32_t number);
void PerformEvent_All(int32_t type, int32_t number);

// EventBatch, the passes' dispatcher, is in Object_EventBatch.h.
void Event_RunHandler(CEvent* event, CGameInstance* self, CGameInstance* other);
void Object_EventClear(CEvent* event);

// What a time-line moment holds: an odd value is a script index shifted left by one with the lowest
// bit set, an even one a CEvent pointer. The time-line module installs the lookup: false when the
// time line or its moment is missing.
typedef bool (*TimelineMomentLookup)(int32_t timeline, int32_t moment, uintptr_t* eventValue, int32_t* time);
void Timeline_SetMomentLookup(TimelineMomentLookup lookup);
void Timeline_PerformMoment(CGameInstance* self, CGameInstance* other, int32_t timeline, int32_t moment);

// Names in error reports. Each call overwrites the text of the previous one.
const char* Event_GetName(int32_t type, int32_t number);
const char* Event_GetKeyName(int32_t key);
const char* Event_GetMouseName(int32_t number);
const char* Event_GetOtherName(int32_t number);

// Installs the event and object names into the error report and resets the dispatch state.
void Event_Init();
