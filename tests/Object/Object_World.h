// A small game world for the object and variable tests: object types loaded from an object chunk
// written with the data-file writer, compiled handlers that record their calls, and a room to put
// instances in.
//
//   A (0)            create, step, user 0, destroy, clean-up, alarm 12, draw 77 and 78
//   B (1) <- A       user 1
//   C (2) <- B       step (calls event_inherited)
//   D (3)            collision with A
//   E (4) <- D       nothing of its own
//   F (5)            collision with A and its own with B
//   G (6)            user 2 performs itself again; user 3 deletes its own instance
//   P (7)            persistent: create, step, destroy
#pragma once

#include "tests/support/Test_GameWorld.h"

#include "engine/Code/Code_CodeObject.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Link.h"
#include "engine/Code/Code_Value.h"
#include "engine/Function/Function_Event.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_EventLists.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Run/Run_Room.h"
#include "engine/Run/Run_RoomRequest.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Script/Script_Main.h"
#include "engine/Support/Support_Console.h"
#include "engine/Variable/Variable_Access.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_Names.h"
#include "tools/datafile/DataFile_Writer.h"

#include <string>
#include <vector>

namespace world {

enum Object : int32_t { A, B, C, D, E, F, G, P, kObjectCount };

enum Code : int32_t {
    kACreate,
    kAStep,
    kAUser0,
    kADestroy,
    kACleanup,
    kAAlarm12,
    kADraw77,
    kBUser1,
    kCStep,
    kDHitA,
    kFHitA,
    kFHitB,
    kGRecurse,
    kGDeleteSelf,
    kPCreate,
    kPStep,
    kPDestroy,
    kCodeCount
};

// One handler run as the handler saw it.
struct Call {
    std::string name;
    CGameInstance* self;
    CGameInstance* other;
    int32_t object, type, number;   // the event context
    int32_t errorObject;            // what the error report would name
    int32_t depth;
    uint8_t relative;
};
inline std::vector<Call> g_Calls;

inline void Record(const char* name, CGameInstance* self, CGameInstance* other)
{
    g_Calls.push_back({name, self, other, Event_CurrentObject, Event_CurrentType, Event_CurrentNumber,
                       Error_Location.objectIndex, Event_Depth, Action_RelativeFlag});
}

// Names of the calls so far, in order.
inline std::vector<std::string> CallNames()
{
    std::vector<std::string> names;
    for (const Call& c : g_Calls)
        names.push_back(c.name);
    return names;
}

#define WORLD_HANDLER(fn, text, body)                                                                       \
    inline DynValue* fn(CGameInstance* self, CGameInstance* other, DynValue* result, int32_t, DynValue**)   \
    {                                                                                                      \
        Record(text, self, other);                                                                         \
        body;                                                                                              \
        return result;                                                                                     \
    }

WORLD_HANDLER(H_ACreate, "A.create", )
WORLD_HANDLER(H_AStep, "A.step", Event_Inherited(self, other))
WORLD_HANDLER(H_AUser0, "A.user0", )
WORLD_HANDLER(H_ADestroy, "A.destroy", )
WORLD_HANDLER(H_ACleanup, "A.cleanup", )
WORLD_HANDLER(H_AAlarm12, "A.alarm12", )
WORLD_HANDLER(H_ADraw77, "A.draw77", )
WORLD_HANDLER(H_BUser1, "B.user1", Event_Inherited(self, other))
WORLD_HANDLER(H_CStep, "C.step", Event_Inherited(self, other))
WORLD_HANDLER(H_DHitA, "D.hitA", )
WORLD_HANDLER(H_FHitA, "F.hitA", )
WORLD_HANDLER(H_FHitB, "F.hitB", )
WORLD_HANDLER(H_GRecurse, "G.recurse", Event_User(self, other, 2))
WORLD_HANDLER(H_PCreate, "P.create", )
WORLD_HANDLER(H_PStep, "P.step", )
WORLD_HANDLER(H_PDestroy, "P.destroy", )

// Takes its own instance out of the room and the id table and deletes it, as the room does with a
// destroyed instance at the end of a pass.
inline DynValue* H_GDeleteSelf(CGameInstance* self, CGameInstance* other, DynValue* result, int32_t, DynValue**)
{
    Record("G.deleteSelf", self, other);
    Run_CurrentRoom->UnlinkActive(self);
    InstanceIdTable->Remove(self->id);
    delete self;
    return result;
}

#undef WORLD_HANDLER

inline CodeTableEntry g_CodeTable[kCodeCount + 1] = {
    {"qxs_Object_A_Create_0", H_ACreate},   {"qxs_Object_A_Step_0", H_AStep},
    {"qxs_Object_A_Other_10", H_AUser0},    {"qxs_Object_A_Destroy_0", H_ADestroy},
    {"qxs_Object_A_CleanUp_0", H_ACleanup}, {"qxs_Object_A_Alarm_12", H_AAlarm12},
    {"qxs_Object_A_Draw_77", H_ADraw77},    {"qxs_Object_B_Other_11", H_BUser1},
    {"qxs_Object_C_Step_0", H_CStep},       {"qxs_Object_D_Collision_A", H_DHitA},
    {"qxs_Object_F_Collision_A", H_FHitA},  {"qxs_Object_F_Collision_B", H_FHitB},
    {"qxs_Object_G_Other_12", H_GRecurse},  {"qxs_Object_G_Other_13", H_GDeleteSelf},
    {"qxs_Object_P_Create_0", H_PCreate},   {"qxs_Object_P_Step_0", H_PStep},
    {"qxs_Object_P_Destroy_0", H_PDestroy}, {nullptr, nullptr},
};

// The compiled code's variables: slots 0, 1 and 2.
inline VariableRef g_Hp = {"hp", 0};
inline VariableRef g_Title = {"title", 1};
inline VariableRef g_List = {"list", 2};
inline VariableRef* g_VariableRefs[] = {&g_Hp, &g_Title, &g_List, nullptr};
constexpr int32_t kHp = VARIABLE_USER_BASE + 0;
constexpr int32_t kTitle = VARIABLE_USER_BASE + 1;

inline std::vector<DFObject> Objects()
{
    auto object = [](const char* name, int32_t parent, std::vector<DFEvent> events) {
        DFObject o;
        o.name = name;
        o.parent = parent;
        o.events = std::move(events);
        return o;
    };
    std::vector<DFObject> objects = {
        object("A", -100,
               {{0, 0, kACreate},
                {1, 0, kADestroy},
                {2, 12, kAAlarm12},
                {3, 0, kAStep},
                {7, 10, kAUser0},
                {8, 77, kADraw77},
                {8, 78, kADraw77},
                {12, 0, kACleanup}}),
        object("B", A, {{7, 11, kBUser1}}),
        object("C", B, {{3, 0, kCStep}}),
        object("D", -100, {{4, A, kDHitA}}),
        object("E", D, {}),
        object("F", -100, {{4, A, kFHitA}, {4, B, kFHitB}}),
        object("G", -100, {{7, 12, kGRecurse}, {7, 13, kGDeleteSelf}}),
        object("P", -100, {{0, 0, kPCreate}, {1, 0, kPDestroy}, {3, 0, kPStep}}),
    };
    objects[P].persistent = true;
    objects[D].depth = 5;
    objects[D].solid = true;
    return objects;
}

} // namespace world

class ObjectWorld : public GameWorldTest {
protected:
    void SetUp() override
    {
        Test_ClearErrors();
        g_ErrorHeadless = true;
        Console_SetCaptureHook([](const char*) {});
        world::g_Calls.clear();
        Instance_StaticInit();
        Event_Init();
        Variable_InitGlobalFlags();
        StartWorld(world::kCodeCount, world::g_VariableRefs, world::g_CodeTable);
    }

    void TearDown() override
    {
        StopWorld();
        Timeline_SetMomentLookup(nullptr);
        ResetErrorState();
    }

    // Both passes of the loader over a file of these objects.
    void Load(const std::vector<DFObject>& objects = world::Objects()) { LoadObjects(objects); }

    // A new instance in the room (by depth) and the id table, as the room's instance creation does.
    CGameInstance* Make(int32_t objectIndex, float depth = 0)
    {
        int32_t id = ++Run_LastInstanceId;
        auto* instance = new CGameInstance(id, objectIndex, true, 0, 0);
        instance->depth = depth;
        InstanceIdTable->Insert(id, instance);
        room.InsertActiveByDepth(instance);
        return instance;
    }

    // The instances of the room's active list, first to last.
    std::vector<CGameInstance*> RoomList() const
    {
        std::vector<CGameInstance*> list;
        for (CGameInstance* i = room.firstActive; i; i = i->next)
            list.push_back(i);
        return list;
    }

    static std::vector<CGameInstance*> Items(const SLinkedList<CGameInstance>& list)
    {
        std::vector<CGameInstance*> items;
        for (auto* node = list.head; node; node = node->next)
            items.push_back(node->item);
        return items;
    }

};
