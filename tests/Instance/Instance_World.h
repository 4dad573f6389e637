// A small world for the instance and built-in variable tests: sprites with the three mask kinds,
// object types loaded from an object chunk (one that counts its no-more-lives and no-more-health
// events, two that use physics), instance variables, and a room to put instances in.
//
//   Hero (0)   other 6 and other 9 counted
//   Crate (1)  physics: a box of four points
//   Ball (2)   physics: a circle, centre (2, 3), radius 5
//   Wall (3)   solid
#pragma once

#include "tests/support/Test_GameWorld.h"

#include "engine/Background/Background_Main.h"
#include "engine/Code/Code_CodeObject.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Link.h"
#include "engine/Code/Code_Value.h"
#include "engine/Font/Font_Main.h"
#include "engine/IO/IO_Input.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_EventLists.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Option/Option_Main.h"
#include "engine/Path/Path_Main.h"
#include "engine/Physics/Physics_Object.h"
#include "engine/Room/Room_List.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_Room.h"
#include "engine/Run/Run_RoomRequest.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Script/Script_Main.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Helpers.h"
#include "engine/Variable/Variable_Access.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_Names.h"
#include "tools/datafile/DataFile_Writer.h"

#include <string>
#include <vector>

namespace iworld {

enum Object : int32_t { Hero, Crate, Ball, Wall, kObjectCount };
enum Code : int32_t { kNoLives, kNoHealth, kCodeCount };

inline int g_NoLives = 0;
inline int g_NoHealth = 0;

inline DynValue* H_NoLives(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    ++g_NoLives;
    return result;
}

inline DynValue* H_NoHealth(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    ++g_NoHealth;
    return result;
}

inline CodeTableEntry g_CodeTable[kCodeCount + 1] = {
    {"qxs_Object_Hero_Other_6", H_NoLives},
    {"qxs_Object_Hero_Other_9", H_NoHealth},
    {nullptr, nullptr},
};

// The compiled code's instance variables: slots 0, 1 and 2.
inline VariableRef g_Hp = {"hp", 0};
inline VariableRef g_Title = {"title", 1};
inline VariableRef g_List = {"list", 2};
inline VariableRef* g_VariableRefs[] = {&g_Hp, &g_Title, &g_List, nullptr};
constexpr int32_t kHp = VARIABLE_USER_BASE + 0;
constexpr int32_t kTitle = VARIABLE_USER_BASE + 1;
constexpr int32_t kList = VARIABLE_USER_BASE + 2;

inline std::vector<DFObject> Objects()
{
    std::vector<DFObject> objects(kObjectCount);
    objects[Hero].name = "Hero";
    objects[Hero].events = {{7, 6, kNoLives}, {7, 9, kNoHealth}};
    objects[Crate].name = "Crate";
    objects[Crate].usesPhysics = true;
    objects[Crate].shapeKind = 1;
    objects[Crate].shapePoints = {{0, 0}, {8, 0}, {8, 4}, {0, 4}};
    objects[Ball].name = "Ball";
    objects[Ball].usesPhysics = true;
    objects[Ball].shapeKind = 0;
    objects[Ball].shapePoints = {{2, 3}, {5, 0}};
    objects[Wall].name = "Wall";
    objects[Wall].solid = true;
    return objects;
}

// A sprite of 16 x 16 frames, its box the whole frame, origin (0, 0), of the given mask kind.
inline CSprite* MakeSprite(int32_t maskKind, int32_t frames = 1)
{
    auto* sprite = new CSprite;
    sprite->width = sprite->height = 16;
    sprite->bboxLeft = sprite->bboxTop = 0;
    sprite->bboxRight = sprite->bboxBottom = 15;
    sprite->frameCount = frames;
    sprite->precise = maskKind == 1;
    sprite->rotatedRect = maskKind == 2;
    return sprite;
}

// Mask tests that record what they were asked and answer `g_MaskAnswer`.
struct MaskCall {
    std::string shape;
    int32_t a, b, c, d;
};
inline std::vector<MaskCall> g_MaskCalls;
inline bool g_MaskAnswer = false;

inline const SpriteMaskTests g_FakeMasks = {
    [](const CSprite*, int32_t, const SpriteBox&, int32_t, int32_t, int32_t px, int32_t py, float, float, float) {
        g_MaskCalls.push_back({"point", px, py, 0, 0});
        return g_MaskAnswer;
    },
    [](const CSprite*, int32_t, const SpriteBox&, int32_t, int32_t, const SpriteBox& r, float, float, float) {
        g_MaskCalls.push_back({"rectangle", r.left, r.top, r.right, r.bottom});
        return g_MaskAnswer;
    },
    [](const CSprite*, int32_t, const SpriteBox&, int32_t, int32_t, const SpriteBox& e, float, float, float) {
        g_MaskCalls.push_back({"ellipse", e.left, e.top, e.right, e.bottom});
        return g_MaskAnswer;
    },
    [](const CSprite*, int32_t, const SpriteBox&, int32_t, int32_t, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
       float, float, float) {
        g_MaskCalls.push_back({"line", x1, y1, x2, y2});
        return g_MaskAnswer;
    },
    [](const CSprite*, int32_t, const SpriteBox&, int32_t xA, int32_t yA, const CSprite*, int32_t, const SpriteBox&,
       float, float, float, float, float, float, int32_t xB, int32_t yB) {
        g_MaskCalls.push_back({"pair", xA, yA, xB, yB});
        return g_MaskAnswer;
    },
};

} // namespace iworld

class InstanceWorld : public GameWorldTest {
protected:
    void SetUp() override
    {
        Test_ClearErrors();
        g_ErrorHeadless = true;
        Console_SetCaptureHook([](const char* text) { s_Console += text; });
        s_Console.clear();
        iworld::g_NoLives = iworld::g_NoHealth = 0;
        iworld::g_MaskCalls.clear();
        iworld::g_MaskAnswer = false;
        Instance_StaticInit();
        Event_Init();
        Sprite_Init();
        Sprite_SetMaskTests(&iworld::g_FakeMasks);
        Variable_InitGlobalFlags();
        Variable_InitNameMap();
        Command_InitCaptions();
        g_Options.flags = 0;
        LayerGameFlag = false;
        StartWorld(iworld::kCodeCount, iworld::g_VariableRefs, iworld::g_CodeTable);
    }

    void TearDown() override
    {
        StopWorld();
        Sprite_SetMaskTests(nullptr);
        Sprite_FreeNames();
        Path_FreeAll();
        Background_FreeAll();
        PhysicsFixture_FreeAll();
        Room_FreeList();
        Run_GameState_Free();
        IO_Clear();
        Font_TexturePageSize = 1024;
        LayerGameFlag = false;
        g_Options.flags = 0;
        Run_GameFrameTimer = CFrameTimer{};
        ResetErrorState();
    }

    // Both passes of the loader over a file of the world's objects.
    void Load() { LoadObjects(iworld::Objects()); }

    // A new instance in the room and the id table, as the room's instance creation does.
    CGameInstance* Make(int32_t objectIndex, float x = 0, float y = 0)
    {
        int32_t id = ++Run_LastInstanceId;
        auto* instance = new CGameInstance(id, objectIndex, true, x, y);
        InstanceIdTable->Insert(id, instance);
        room.InsertActiveByDepth(instance);
        return instance;
    }

    // An instance of no object with the given sprite, at (x, y).
    CGameInstance* MakeWithSprite(int32_t sprite, float x, float y)
    {
        CGameInstance* instance = Make(-100, x, y);
        instance->SetSpriteIndex(sprite);
        return instance;
    }

    static int32_t Id(const char* name)
    {
        int32_t id = Variable_BuiltIn_Find(name);
        EXPECT_GE(id, 0) << name;
        return id;
    }

    // Reads a built-in through the by-id access, as compiled code does.
    static DynValue Get(CScriptObject* self, const char* name, int32_t index = ARRAY_NO_INDEX)
    {
        DynValue value = DynValue_Undefined();
        EXPECT_EQ(Variable_GetValue(self, Id(name), index, value), 1) << name;
        return value;
    }

    static double GetReal(CScriptObject* self, const char* name, int32_t index = ARRAY_NO_INDEX)
    {
        DynValue value = Get(self, name, index);
        EXPECT_EQ(value.Kind(), KIND_REAL) << name;
        double real = value.real;
        value.Destroy();
        return real;
    }

    static int32_t Set(CScriptObject* self, const char* name, const DynValue& value, int32_t index = ARRAY_NO_INDEX)
    {
        return Variable_SetValue(self, Id(name), index, value);
    }

    static int32_t SetReal(CScriptObject* self, const char* name, double x, int32_t index = ARRAY_NO_INDEX)
    {
        return Set(self, name, DynValue_Real(x), index);
    }

    static inline std::string s_Console;
};
