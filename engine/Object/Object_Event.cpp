// Event dispatch: the handler record, the dispatch entry points, the nesting limit and the filter
// that holds back events while a room change is pending.
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_EventBatch.h"

#include "engine/Code/Code_CodeObject.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Link.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Run/Run_Room.h"
#include "engine/Run/Run_RoomRequest.h"
#include "engine/Script/Script_Main.h"

int32_t Event_CurrentObject = -1;
int32_t Event_CurrentType = 0;
int32_t Event_CurrentNumber = 0;
int32_t Event_Depth = 0;
uint8_t Action_RelativeFlag = 0;
uint32_t Event_HandlerGeneration = 0;

namespace {

TimelineMomentLookup g_MomentLookup = nullptr;

// Types that still run for every instance while a room change is pending: create, destroy, alarm,
// other and pre-create.
constexpr uint32_t kPendingRoomTypes = 0x4087;

// Sets the running handler's context (and the error report's location) for one scope and restores
// the enclosing one however the scope is left.
class EventContextScope {
public:
    EventContextScope(int32_t object, int32_t type, int32_t number) { Event_SetContext(object, type, number); }
    ~EventContextScope() { m_enclosing.Restore(); }
    EventContextScope(const EventContextScope&) = delete;
    EventContextScope& operator=(const EventContextScope&) = delete;

private:
    EventContextSave m_enclosing;
};

// Keeps the nesting depth balanced, a refused or failing dispatch included.
class DepthScope {
public:
    DepthScope() : m_taken(Event_Depth) { Event_Depth = m_taken + 1; }
    // Puts the taken depth back (the same as counting down: every nested dispatch is balanced),
    // so the next dispatch need not wait for a reload of the global.
    ~DepthScope() { Event_Depth = m_taken; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;
    int32_t Taken() const { return m_taken; }

private:
    int32_t m_taken;
};

bool RoomChangePending()
{
    return Run_RoomRequest != ROOM_REQUEST_NONE;
}

// While a room change is pending, every instance keeps its create, destroy, alarm, other and
// pre-create events; the other types still run only for persistent instances, or in a persistent
// room, which outlive the change.
bool RunsDuringRoomChange(const CGameInstance* self, int32_t type)
{
    if (type >= 0 && type <= EVENT_PRECREATE && ((kPendingRoomTypes >> type) & 1))
        return true;
    return (self && (self->flags & INSTANCE_PERSISTENT)) || (Run_CurrentRoom && Run_CurrentRoom->persistent);
}

bool PassesFilter(const CGameInstance* self, int32_t type)
{
    if (type == EVENT_CLEANUP)
        return !g_ErrorOccurred;
    if (!RoomChangePending())
        return true;
    return RunsDuringRoomChange(self, type);
}

} // namespace

CEvent::~CEvent()
{
    ++Event_HandlerGeneration;
    delete code;
}

bool CEvent::SetCode(int32_t codeIndex)
{
    // Without compiled code attached (no link record) there is nothing to bind the handler to.
    if (!Code_CompiledMode || !Code_Link_Record())
        return true;
    ++Event_HandlerGeneration;
    delete code;
    code = new CCode;
    code->Init(codeIndex, false);
    return true;
}

namespace {

// Runs the handler's code on a scratch result with the relative flag cleared. The caller has set
// the context and the depth.
[[gnu::always_inline]] inline void RunCode(CEvent* event, CGameInstance* self, CGameInstance* other)
{
    Action_RelativeFlag = 0;
    DynValue scratch = DynValue_Undefined();
    struct Drop {
        DynValue& value;
        ~Drop() { value.Destroy(); }
    } drop{scratch};
    Code_Execute(self, other, event->code, &scratch, nullptr);
}

// Inline in the dispatch, which runs it for every instance of every pass.
[[gnu::always_inline]] inline void RunHandler(CEvent* event, CGameInstance* self, CGameInstance* other)
{
    struct RelativeFlagScope {
        uint8_t saved = Action_RelativeFlag;
        ~RelativeFlagScope() { Action_RelativeFlag = saved; }
    } relative;
    RunCode(event, self, other);
}

void DepthFailure()
{
    Error_Fatal("PerformEvent recursion depth failure - check for infinite loops, check objects for parenting");
}

} // namespace

void Event_RunHandler(CEvent* event, CGameInstance* self, CGameInstance* other)
{
    RunHandler(event, self, other);
}

namespace {

[[gnu::always_inline]] inline void PerformEventOfType(CGameInstance* self, CGameInstance* other,
                                                     const CObjectType* objectType, int32_t type, int32_t number)
{
    if (!objectType)
        return;
    CEvent* event = objectType->GetEvent(type, number);
    if (!event)
        return;
    DepthScope depth;
    if (depth.Taken() >= EVENT_NESTING_LIMIT) {
        DepthFailure();
        return;
    }
    EventContextScope context(event->owner, type, number);
    RunHandler(event, self, other);
}

// The type of an instance's object index: its bound type, unless the index names another one (an
// instance made with no object keeps index 0).
const CObjectType* TypeOfInstance(const CGameInstance* instance)
{
    const CObjectType* bound = instance->object;
    if (bound && bound->objectIndex == instance->object_index)
        return bound;
    return Object_GetObject(instance->object_index);
}

} // namespace

void PerformEvent(CGameInstance* self, CGameInstance* other, int32_t objectIndex, int32_t type, int32_t number)
{
    PerformEventOfType(self, other, Object_GetObject(objectIndex), type, number);
}

void PerformEvent_AsObject(CGameInstance* self, CGameInstance* other, int32_t objectIndex, int32_t type,
                           int32_t number)
{
    if (PassesFilter(self, type))
        PerformEvent(self, other, objectIndex, type, number);
}

void PerformEvent_Instance(CGameInstance* instance, CGameInstance* other, int32_t type, int32_t number)
{
    if (instance && PassesFilter(instance, type))
        PerformEventOfType(instance, other, TypeOfInstance(instance), type, number);
}

EventBatch::EventBatch(int32_t type, int32_t number)
    : m_type(type), m_number(number), m_depth(Event_Depth), m_relative(Action_RelativeFlag)
{
}

EventBatch::~EventBatch()
{
    Event_Depth = m_depth;
    m_enclosing.Restore();
    Action_RelativeFlag = m_relative;
}

void EventBatch::PerformFull(CGameInstance* instance)
{
    if (!instance || !PassesFilter(instance, m_type))
        return;
    const CObjectType* objectType = TypeOfInstance(instance);
    if (!objectType)
        return;
    CEvent* event = objectType->GetEvent(m_type, m_number);
    if (objectType == instance->object) {
        // The instance's index is its bound type's: the next instance of the type may skip all this.
        const CCode* code = event ? event->code : nullptr;
        m_lastType = objectType;
        m_lastGeneration = Event_HandlerGeneration;
        m_lastEvent = event;
        m_lastOwner = event ? event->owner : -1;
        m_lastEntry = code && code->kind != CODE_KIND_CONSTANT && m_depth < EVENT_NESTING_LIMIT
                          ? code->compiledEntry
                          : nullptr;
    }
    if (!event)
        return;
    Event_Depth = m_depth + 1;
    if (m_depth >= EVENT_NESTING_LIMIT) {
        DepthFailure();
        Event_Depth = m_depth;
        return;
    }
    Event_SetContext(event->owner, m_type, m_number);
    RunCode(event, instance, instance);
    Event_Depth = m_depth;
}

void PerformEvent_All(int32_t type, int32_t number)
{
    if (RoomChangePending() || !Run_CurrentRoom)
        return;
    CGameInstance* next = nullptr;
    for (CGameInstance* instance = Run_CurrentRoom->firstActive; instance; instance = next) {
        // Read before the event runs: the handler may destroy its own instance.
        next = instance->next;
        if (!instance->Usable())
            continue;
        if (type == EVENT_CLEANUP) {
            if (!g_ErrorOccurred)
                PerformEventOfType(instance, instance, TypeOfInstance(instance), type, number);
            continue;
        }
        if (RoomChangePending() && !RunsDuringRoomChange(instance, type))
            continue;
        PerformEventOfType(instance, instance, TypeOfInstance(instance), type, number);
    }
}

void Object_EventClear(CEvent*)
{
}

void Timeline_SetMomentLookup(TimelineMomentLookup lookup)
{
    g_MomentLookup = lookup;
}

void Timeline_PerformMoment(CGameInstance* self, CGameInstance* other, int32_t timeline, int32_t moment)
{
    if (RoomChangePending() || !g_MomentLookup)
        return;
    uintptr_t value = 0;
    int32_t time = 0;
    if (!g_MomentLookup(timeline, moment, &value, &time) || value == 0)
        return;
    EventContextScope context(timeline, EVENT_TIMELINE, time);
    if (value & 1) {
        DynValue result = DynValue_Real(0);
        Script_Perform(int32_t(value >> 1), self, other, 0, &result, nullptr);
        result.Destroy();
    } else {
        Event_RunHandler(reinterpret_cast<CEvent*>(value), self, other);
    }
}

void Event_Init()
{
    Event_CurrentObject = -1;
    Event_CurrentType = 0;
    Event_CurrentNumber = 0;
    Event_Depth = 0;
    Action_RelativeFlag = 0;
    Error_Services.eventName = Event_GetName;
    Error_Services.objectName = Object_GetName;
}
