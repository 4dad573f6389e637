// Event dispatch over the test world: inherited handlers and event_inherited, the nesting limit, the
// filter of a pending room change, clean-up events, the room-wide pass, time-line moments, the event
// built-ins, event names, per-event object lists, collision pairs and the instance iterator.
#include "tests/Object/Object_World.h"

#include "engine/Function/Function_Misc.h"
#include "engine/Function/Function_Resource.h"
#include "engine/Object/Object_EventBatch.h"
#include "engine/Option/Option_Main.h"
#include "engine/Runner/Runner_FormLayout.h"
#include "engine/Runner/Runner_FormRecords.h"
#include "tests/support/Test_Builtins.h"

#include <algorithm>

using namespace world;

namespace {

class EventTest : public ObjectWorld {
protected:
    void SetUp() override
    {
        ObjectWorld::SetUp();
        Load();
    }
    static std::vector<int32_t> Owners()
    {
        std::vector<int32_t> owners;
        for (const Call& c : g_Calls)
            owners.push_back(c.object);
        return owners;
    }
    static std::vector<int32_t> List(int32_t type, int32_t number)
    {
        const int32_t* objects = Object_EventListObjects(type, number);
        return std::vector<int32_t>(objects, objects + Object_EventListCount(type, number));
    }
};

TEST_F(EventTest, InheritedHandlersClimbOneLevelPerCall)
{
    CGameInstance* c = Make(C);
    CGameInstance* other = Make(D);
    PerformEvent_Instance(c, other, EVENT_STEP, 0);
    // C's own step, then through B (which has none) to A's; A has no parent to go on to.
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"C.step", "A.step"}));
    EXPECT_EQ(Owners(), (std::vector<int32_t>{C, A}));
    for (const Call& call : g_Calls) {
        EXPECT_EQ(call.self, c);
        EXPECT_EQ(call.other, other);
        EXPECT_EQ(call.type, EVENT_STEP);
        EXPECT_EQ(call.errorObject, call.object);
    }
    EXPECT_EQ(Event_CurrentObject, -1);
    EXPECT_EQ(Event_Depth, 0);
    EXPECT_EQ(Error_Location.objectIndex, -1);

    // An inherited handler runs as its owner: its event_inherited looks above the owner.
    g_Calls.clear();
    PerformEvent_Instance(Make(B), nullptr, EVENT_STEP, 0);
    EXPECT_EQ(CallNames(), std::vector<std::string>{"A.step"});
    g_Calls.clear();
    PerformEvent_Instance(c, c, EVENT_OTHER, 11);
    EXPECT_EQ(CallNames(), std::vector<std::string>{"B.user1"});
    EXPECT_EQ(Owners(), std::vector<int32_t>{B});

    // Nothing to run is no error.
    g_Calls.clear();
    PerformEvent_Instance(c, c, EVENT_OTHER, 30);
    PerformEvent_Instance(nullptr, c, EVENT_STEP, 0);
    PerformEvent(c, c, 99, EVENT_STEP, 0);
    EXPECT_TRUE(g_Calls.empty());
}

TEST_F(EventTest, TheThirtyThirdNestedDispatchIsRefused)
{
    CGameInstance* g = Make(G);
    const char* message = "PerformEvent recursion depth failure - check for infinite loops, check objects for parenting";
    EXPECT_EQ(Test_FatalText([&] { Event_User(g, g, 2); }), message);
    EXPECT_EQ(g_Calls.size(), 32u);
    EXPECT_EQ(Event_Depth, 0);
    EXPECT_EQ(Event_CurrentObject, -1);

    // When the report returns, each level returns in turn and the depth stays balanced.
    Error_ClearAbort();
    Run_RoomRequest = ROOM_REQUEST_NONE;
    g_Calls.clear();
    Test_ClearErrors();
    Test_SetThrowOnFatal(false);
    Event_User(g, g, 2);
    EXPECT_EQ(g_Calls.size(), 32u);
    EXPECT_EQ(Test_Errors(), std::vector<std::string>{message});
    EXPECT_EQ(Event_Depth, 0);
}

// Runs the step event for the instances in turn, through one batch or as single dispatches.
void StepEach(const std::vector<CGameInstance*>& instances, bool batched)
{
    if (batched) {
        EventBatch batch(EVENT_STEP, 0);
        for (CGameInstance* i : instances)
            batch.Perform(i);
    } else {
        for (CGameInstance* i : instances)
            PerformEvent_Instance(i, i, EVENT_STEP, 0);
    }
}

// The passes run their instances through a batch: each dispatch must see what a single dispatch
// would, and the enclosing context must come back afterwards, an error passing through included.
TEST_F(EventTest, ABatchDispatchesAsSingleDispatchesDoAndPutsTheEnclosingContextBack)
{
    // P's step sets the relative flag: the next handler must still start with it clear.
    CodeTableEntry& pStep = g_CodeTable[kPStep];
    const CompiledFunction pStepBefore = pStep.function;
    pStep.function = [](CGameInstance* self, CGameInstance* other, DynValue* result, int32_t, DynValue**) {
        Record("P.step", self, other);
        Action_RelativeFlag = 1;
        return result;
    };
    const std::vector<CGameInstance*> instances = {Make(C), Make(D), nullptr, Make(P), Make(A), Make(B)};
    auto enclose = [](int32_t depth) {
        Event_CurrentObject = G;
        Event_CurrentType = Error_Location.eventType = EVENT_OTHER;
        Event_CurrentNumber = Error_Location.eventNumber = 12;
        Error_Location.objectIndex = G;
        Action_RelativeFlag = 1;
        Event_Depth = depth;
    };
    auto expectEnclosing = [](int32_t depth) {
        EXPECT_EQ(std::vector<int32_t>({Event_CurrentObject, Event_CurrentType, Event_CurrentNumber,
                                        Error_Location.objectIndex, Error_Location.eventType,
                                        Error_Location.eventNumber, Action_RelativeFlag, Event_Depth}),
                  std::vector<int32_t>({G, EVENT_OTHER, 12, G, EVENT_OTHER, 12, 1, depth}));
    };
    auto seen = [] {
        std::vector<std::string> calls;
        for (const Call& c : g_Calls)
            calls.push_back(c.name + " " + std::to_string(c.object) + " " + std::to_string(c.type) + " " +
                            std::to_string(c.number) + " " + std::to_string(c.errorObject) + " " +
                            std::to_string(c.depth) + " " + std::to_string(c.relative) +
                            (c.self == c.other ? "" : " other"));
        g_Calls.clear();
        return calls;
    };
    struct Case {
        int32_t roomRequest, depth, type, number;
        size_t runs;
    } cases[] = {
        {ROOM_REQUEST_NONE, 0, EVENT_STEP, 0, 5},   // C climbs to A; D has no step
        {ROOM_REQUEST_NONE, 4, EVENT_STEP, 0, 5},
        {3, 0, EVENT_STEP, 0, 1},                   // only the persistent P goes on
        {ROOM_REQUEST_NONE, 0, EVENT_OTHER, 11, 2}, // B's user 1, inherited by C
    };
    for (const Case& c : cases) {
        Run_RoomRequest = c.roomRequest;
        enclose(c.depth);
        for (CGameInstance* i : instances)
            PerformEvent_Instance(i, i, c.type, c.number);
        const std::vector<std::string> single = seen();
        expectEnclosing(c.depth);
        {
            EventBatch batch(c.type, c.number);
            for (CGameInstance* i : instances)
                batch.Perform(i);
        }
        EXPECT_EQ(seen(), single) << c.type << " " << c.number << " depth " << c.depth;
        EXPECT_EQ(single.size(), c.runs);
        expectEnclosing(c.depth);
    }
    Run_RoomRequest = ROOM_REQUEST_NONE;

    // At the nesting limit every dispatch is refused with the report; a report that throws leaves
    // through the batch, which still puts everything back.
    const char* message = "PerformEvent recursion depth failure - check for infinite loops, check objects for parenting";
    enclose(EVENT_NESTING_LIMIT);
    EXPECT_EQ(Test_FatalText([&] {
                  EventBatch batch(EVENT_STEP, 0);
                  batch.Perform(instances[0]);
              }),
              message);
    expectEnclosing(EVENT_NESTING_LIMIT);
    // A report that returns: the same reports as single dispatches give.
    Test_SetThrowOnFatal(false);
    auto reports = [&](bool batched) {
        Error_ClearAbort();
        Run_RoomRequest = ROOM_REQUEST_NONE;
        Test_ClearErrors();
        StepEach(instances, batched);
        expectEnclosing(EVENT_NESTING_LIMIT);
        return Test_Errors();
    };
    const std::vector<std::string> single = reports(false);
    EXPECT_EQ(single.front(), message);
    EXPECT_EQ(reports(true), single);
    EXPECT_TRUE(g_Calls.empty());
    Error_ClearAbort();
    Run_RoomRequest = ROOM_REQUEST_NONE;
    Event_Init();
    pStep.function = pStepBefore;
}

// A batch remembers the handler of the last instance's type: a handler that changes the handlers
// of the type, and an instance whose object index is no longer its type's, must not run the
// remembered one.
TEST_F(EventTest, ABatchFollowsHandlerChangesAndObjectIndicesMidPass)
{
    Code_Function_Clear();
    Resource_RegisterObjects(false);
    CodeTableEntry& aStep = g_CodeTable[kAStep];
    const CompiledFunction aStepBefore = aStep.function;
    // A's step, inherited by B, cuts B loose from A the first time it runs.
    aStep.function = [](CGameInstance* self, CGameInstance* other, DynValue* result, int32_t, DynValue**) {
        Record("A.step", self, other);
        if (g_Calls.size() == 1)
            Test_CallBuiltin("object_set_parent", std::vector<Value>{B, -1}.data(), 2);
        return result;
    };
    CGameInstance* changing = Make(B);
    changing->object_index = C;   // as after instance_change, before the change is applied
    const std::vector<CGameInstance*> instances = {Make(B), Make(B), changing, Make(B)};
    for (bool batched : {false, true}) {
        g_Calls.clear();
        Test_CallBuiltin("object_set_parent", std::vector<Value>{B, A}.data(), 2);
        StepEach(instances, batched);
        // C's step finds nothing inherited above it either.
        EXPECT_EQ(CallNames(), (std::vector<std::string>{"A.step", "C.step"})) << batched;
        EXPECT_EQ(g_Calls[1].self, changing);
    }
    aStep.function = aStepBefore;
    Code_Function_Clear();
}

TEST_F(EventTest, APendingRoomChangeHoldsBackAllButFiveEventTypes)
{
    CGameInstance* a = Make(A);
    CGameInstance* p = Make(P);
    Run_RoomRequest = 3;
    struct Case {
        CGameInstance* instance;
        int32_t type, number;
        bool persistentRoom;
        const char* runs;   // null: held back
    } cases[] = {
        {a, EVENT_STEP, 0, false, nullptr},     {a, EVENT_CREATE, 0, false, "A.create"},
        {a, EVENT_DESTROY, 0, false, "A.destroy"}, {a, EVENT_ALARM, 12, false, "A.alarm12"},
        {a, EVENT_OTHER, 10, false, "A.user0"}, {a, EVENT_DRAW, 77, false, nullptr},
        {p, EVENT_STEP, 0, false, "P.step"},    // persistent instances go on
        {a, EVENT_STEP, 0, true, "A.step"},     // and so does everything in a persistent room
    };
    for (const Case& c : cases) {
        room.persistent = c.persistentRoom;
        g_Calls.clear();
        PerformEvent_Instance(c.instance, c.instance, c.type, c.number);
        PerformEvent_AsObject(c.instance, c.instance, c.instance->object_index, c.type, c.number);
        std::vector<std::string> expected;
        if (c.runs)
            expected = {c.runs, c.runs};
        EXPECT_EQ(CallNames(), expected) << c.type << " " << c.number;
    }
    // The room-wide pass does nothing at all while the change is pending.
    g_Calls.clear();
    PerformEvent_All(EVENT_CREATE, 0);
    EXPECT_TRUE(g_Calls.empty());
}

TEST_F(EventTest, CleanUpRunsDuringARoomChangeButNotAfterASuppressedError)
{
    CGameInstance* a = Make(A);
    Run_RoomRequest = 3;
    PerformEvent_Instance(a, a, EVENT_CLEANUP, 0);
    EXPECT_EQ(CallNames(), std::vector<std::string>{"A.cleanup"});
    Run_RoomRequest = ROOM_REQUEST_NONE;
    g_ErrorOccurred = true;
    g_Calls.clear();
    PerformEvent_Instance(a, a, EVENT_CLEANUP, 0);
    PerformEvent_All(EVENT_CLEANUP, 0);
    EXPECT_TRUE(g_Calls.empty());
    g_ErrorOccurred = false;
    PerformEvent_All(EVENT_CLEANUP, 0);
    EXPECT_EQ(CallNames(), std::vector<std::string>{"A.cleanup"});
}

TEST_F(EventTest, TheRoomWidePassSkipsTheUnusableAndSurvivesAHandlerThatDeletesItsInstance)
{
    CGameInstance* a = Make(A);
    Make(G);
    CGameInstance* sleeping = Make(A);
    sleeping->SetDeactivated(true);
    CGameInstance* gone = Make(C);
    gone->flags |= INSTANCE_DESTROYED;
    Make(G);
    CGameInstance* c = Make(C);

    PerformEvent_All(EVENT_OTHER, 13);
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"G.deleteSelf", "G.deleteSelf"}));
    EXPECT_EQ(RoomList(), (std::vector<CGameInstance*>{a, sleeping, gone, c}));

    g_Calls.clear();
    PerformEvent_All(EVENT_STEP, 0);
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"A.step", "C.step", "A.step"}));
    EXPECT_EQ(g_Calls[0].self, a);
    EXPECT_EQ(g_Calls[0].other, a);
    EXPECT_EQ(g_Calls[2].self, c);

    g_Calls.clear();
    Run_CurrentRoom = nullptr;
    PerformEvent_All(EVENT_STEP, 0);
    EXPECT_TRUE(g_Calls.empty());
}

// Time line 5: moment 0 at step 30 runs script 0, moment 1 at step 60 runs A's user event handler.
bool Moments(int32_t timeline, int32_t moment, uintptr_t* value, int32_t* time)
{
    if (timeline != 5 || moment < 0 || moment > 1)
        return false;
    *time = moment == 0 ? 30 : 60;
    *value = moment == 0 ? (uintptr_t(0) << 1) | 1 : reinterpret_cast<uintptr_t>(Object_GetObject(A)->GetEvent(7, 10));
    return true;
}

TEST_F(EventTest, TimeLineMomentsRunScriptsAndHandlers)
{
    const DataFileScript scripts[] = {{true, "scr_moment", kPStep}};
    Script_Load(scripts, 1);
    ASSERT_TRUE(Script_Prepare(nullptr, 0));
    Timeline_SetMomentLookup(Moments);
    CGameInstance* a = Make(A);
    Timeline_PerformMoment(a, a, 5, 0);
    Timeline_PerformMoment(a, a, 5, 1);
    Timeline_PerformMoment(a, a, 5, 2);   // no such moment
    Timeline_PerformMoment(a, a, 6, 0);   // no such time line
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"P.step", "A.user0"}));
    for (const Call& c : g_Calls) {
        EXPECT_EQ(c.type, EVENT_TIMELINE);
        EXPECT_EQ(c.object, 5);
        EXPECT_EQ(c.errorObject, 5);
    }
    EXPECT_EQ(g_Calls[0].number, 30);
    EXPECT_EQ(g_Calls[1].number, 60);
    EXPECT_EQ(Event_CurrentType, 0);

    g_Calls.clear();
    Run_RoomRequest = 0;
    Timeline_PerformMoment(a, a, 5, 1);
    EXPECT_TRUE(g_Calls.empty());
}

TEST_F(EventTest, EventBuiltIns)
{
    Code_Function_Clear();
    Builtins_RegisterMisc();
    for (const char* name : {"event_inherited", "event_perform", "event_user", "event_perform_object"}) {
        int32_t index = -1;
        EXPECT_TRUE(Code_Function_Find(name, &index)) << name;
    }
    int32_t first = -1;
    Code_Function_Find("event_inherited", &first);
    EXPECT_EQ(first, 0);
    EXPECT_STREQ(Code_Function_Entry(3)->name, "event_perform_object");

    CGameInstance* c = Make(C);
    auto call = [&](const char* name, std::vector<Value> args) {
        int32_t index = -1;
        Code_Function_Find(name, &index);
        std::vector<DynValue> copies(args.size());
        for (size_t i = 0; i < args.size(); ++i)
            copies[i].Borrow(args[i].v);
        Value result;
        Code_Function_Entry(index)->function(&result.v, c, c, int32_t(copies.size()), copies.data());
        return result;
    };
    call("event_user", {0});
    call("event_perform", {7, 10.9});
    call("event_perform_object", {A, 3, 0});
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"A.user0", "A.user0", "A.step"}));
    EXPECT_EQ(g_Calls[0].number, 10);
    EXPECT_EQ(g_Calls[2].self, c);

    g_Calls.clear();
    call("event_inherited", {});   // outside any event: nothing
    EXPECT_TRUE(g_Calls.empty());

    call("alarm_set", {3, 25});
    call("alarm_set", {12, 25});
    EXPECT_EQ(call("alarm_get", {3}).real(), 25.0);
    EXPECT_EQ(call("alarm_get", {12}).real(), -1.0);
    EXPECT_EQ(call("alarm_get", {-1}).real(), -1.0);
    Code_Function_Clear();
}

TEST_F(EventTest, EventNames)
{
    EXPECT_EQ(Error_Services.eventName, Event_GetName);
    struct Case {
        int32_t type, number;
        const char* name;
    } cases[] = {
        {0, 0, "Create Event"},
        {1, 0, "Destroy Event"},
        {2, 3, "Alarm Event for alarm 3"},
        {3, 1, " Step Event1"},
        {4, D, " Step EventD"},
        {4, 99, " Step Event<undefined>"},
        {5, 37, "Keyboard Event for <Left> Key"},
        {5, 100, "Keyboard Event for Keypad-4 Key"},
        {5, 200, "Keyboard Event for <unknown> Key"},
        {9, 65, "Key Press Event for A-key Key"},
        {10, 112, "Key Release Event for F1 Key"},
        {6, 4, "Mouse Event for Left Pressed"},
        {6, 40, "Mouse Event for Joystick 2 Button 5"},
        {6, 12, "Mouse Event for <unknown>"},
        {6, 62, "Mouse Event for <unknown>"},
        {7, 15, "Other Event: User Defined 5"},
        {7, 44, "Other Event: Outside View 4"},
        {7, 59, "Other Event: <unknown>"},
        {7, 62, "Async Event: HTTP"},
        {7, 65, "Async Event: <unknown>"},
        {7, 75, "Async Event: System Event"},
        {7, 76, "Async Event: <unknown>"},
        {8, 64, "Draw Event"},
        {11, 0, "<Unknown Event>"},
        {12, 0, "<Unknown Event>"},
        {14, 0, "PreCreate Event"},
        {100000, 0, "<Unknown Event>"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(Event_GetName(c.type, c.number), c.name) << c.type << " " << c.number;
}

TEST_F(EventTest, PerEventObjectLists)
{
    Object_CreateEventLists();
    EXPECT_EQ(List(EVENT_STEP, 0), (std::vector<int32_t>{A, B, C, P}));   // B only inherits it
    EXPECT_EQ(List(EVENT_CREATE, 0), (std::vector<int32_t>{A, B, C, P}));
    EXPECT_EQ(List(EVENT_ALARM, 12), (std::vector<int32_t>{A, B, C}));
    EXPECT_EQ(List(EVENT_DRAW, 77), (std::vector<int32_t>{A, B, C}));
    EXPECT_EQ(Object_EventListCount(EVENT_DRAW, 78), 0);                 // beyond the numbers listed
    EXPECT_EQ(Object_EventListCount(EVENT_CLEANUP, 0), 0);               // clean-up goes per instance
    EXPECT_EQ(Object_EventListCount(EVENT_COLLISION, A), 0);
    EXPECT_EQ(List(EVENT_OTHER, 12), std::vector<int32_t>{G});
    EXPECT_EQ(Object_EventListCount(3, 300), 0);
    EXPECT_EQ(Object_EventListObjects(-1, 0), nullptr);

    // One pair per unordered pair of objects, in the order first met.
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (int32_t i = 0; i < Object_CollisionPairCount(); ++i)
        pairs.push_back({Object_CollisionPairs()[i].a, Object_CollisionPairs()[i].b});
    EXPECT_EQ(pairs, (std::vector<std::pair<int32_t, int32_t>>{
                         {D, A}, {D, B}, {D, C}, {E, A}, {E, B}, {E, C}, {F, A}, {F, B}, {F, C}}));
    EXPECT_EQ(Object_CollisionPairs()[0].typeA, Object_GetObject(D));
    EXPECT_TRUE(Object_CollisionPairs()[0].active);
    for (int32_t i : {A, B, C, D, E, F})
        EXPECT_TRUE(Object_GetObject(i)->flags & OBJECT_COLLIDES) << i;
    EXPECT_FALSE(Object_GetObject(G)->flags & OBJECT_COLLIDES);
}

TEST_F(EventTest, MutualCollisionsMakeOnePairAndTheTreeNone)
{
    DFObject x, y;
    x.name = "X";
    x.events = {{4, 1, kDHitA}};
    y.name = "Y";
    y.events = {{4, 0, kFHitA}};
    Object_FreeAll();
    DataFile_Release();
    Load({x, y});
    Object_CreateEventLists();
    ASSERT_EQ(Object_CollisionPairCount(), 1);
    EXPECT_EQ(Object_CollisionPairs()[0].a, 0);
    EXPECT_EQ(Object_CollisionPairs()[0].b, 1);

    uint64_t saved = g_Options.flags;
    g_Options.flags |= uint64_t(1) << kOption_CollisionTree;
    Object_GetObject(0)->flags &= ~OBJECT_COLLIDES;
    Object_GetObject(1)->flags &= ~OBJECT_COLLIDES;
    Object_CreateEventLists();
    EXPECT_EQ(Object_CollisionPairCount(), 0);
    EXPECT_TRUE(Object_GetObject(0)->flags & OBJECT_COLLIDES);
    EXPECT_TRUE(Object_GetObject(1)->flags & OBJECT_COLLIDES);
    // A type with a physics body keeps the pairs.
    Object_GetObject(1)->usesPhysics = true;
    Object_CreateEventLists();
    EXPECT_EQ(Object_CollisionPairCount(), 1);
    g_Options.flags = saved;
}

TEST_F(EventTest, TheInstanceIteratorWalksWhatATargetSelects)
{
    CGameInstance* a = Make(A);
    CGameInstance* c = Make(C);
    CGameInstance* changing = Make(D);
    changing->SetObjectIndex(A);   // not yet in A's lists
    CGameInstance* toE = Make(G);
    toE->SetObjectIndex(E);        // an instance of E, D's child: not matched for D
    auto walk = [&](int32_t target, CGameInstance* self, CGameInstance* other) {
        std::vector<CGameInstance*> seen;
        InstanceIterator it;
        it.Begin(target, self, other);
        for (CGameInstance* i = it.Current(); i; it.Next(), i = it.Current())
            seen.push_back(i);
        return seen;
    };
    using V = std::vector<CGameInstance*>;
    EXPECT_EQ(walk(A, nullptr, nullptr), (V{a, c, changing}));
    EXPECT_EQ(walk(B, nullptr, nullptr), V{c});
    EXPECT_EQ(walk(D, nullptr, nullptr), V{changing});   // still filed under D
    EXPECT_EQ(walk(E, nullptr, nullptr), V{toE});        // only through the pending list
    EXPECT_EQ(walk(-3, nullptr, nullptr), (V{a, c, changing, toE}));
    EXPECT_EQ(walk(-1, c, a), V{c});
    EXPECT_EQ(walk(-2, c, a), V{a});
    EXPECT_EQ(walk(-1, nullptr, a), V{});
    EXPECT_EQ(walk(c->id, nullptr, nullptr), V{c});
    EXPECT_EQ(walk(99, nullptr, nullptr), V{});
    EXPECT_EQ(walk(-5, c, c), V{});
    EXPECT_EQ(walk(987654, nullptr, nullptr), V{});
}

} // namespace
