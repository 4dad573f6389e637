// A room with a physics world for the physics tests: objects whose collision events record who
// met whom, the physics built-ins registered, and bodies bound the way scripts bind them.
//
//   Ball (0)      collides with Floor and Sensor; Floor (1) collides with Ball
//   Sensor (2)    collides with Ball
//   Child (3)     a Ball (inherits all its collision events)
//   Loner (4)     no collision events
//   Many0 (5) ... Many32 (37)   each collides only with itself
#pragma once

#include "tests/Instance/Instance_World.h"
#include "tests/support/Test_Builtins.h"

#include "engine/Function/Function_Physics.h"
#include "engine/Physics/Physics_Joint.h"
#include "engine/Physics/Physics_Library.h"
#include "engine/Physics/Physics_Object.h"

#include <box2d/box2d.h>

#include <string>
#include <utility>
#include <vector>

namespace pworld {

enum Object : int32_t { Ball, Floor, Sensor, Child, Loner, Many0, kObjectCount = Many0 + 33 };
enum Code : int32_t { kMet, kCodeCount };

// (self id, other id) of every collision event, in order.
inline std::vector<std::pair<int32_t, int32_t>> g_Met;
// What the handler read of the contact while it ran: point count and the first point.
inline std::vector<std::vector<float>> g_ContactSeen;

inline DynValue* H_Met(CGameInstance* self, CGameInstance* other, DynValue* result, int32_t, DynValue**)
{
    g_Met.emplace_back(self->id, other->id);
    if (CPhysicsWorld* world = Physics_CurrentWorld()) {
        float x = 0, y = 0;
        const bool found = world->GetContactPoint(self, 0, &x, &y);
        g_ContactSeen.push_back({float(world->GetContactPointCount(self)), found ? x : -1, found ? y : -1});
    }
    return result;
}

inline CodeTableEntry g_CodeTable[kCodeCount + 1] = {
    {"qxs_Object_Ball_Collision_1", H_Met},
    {nullptr, nullptr},
};

inline VariableRef* g_VariableRefs[] = {nullptr};

inline std::vector<DFObject> Objects()
{
    std::vector<DFObject> objects(kObjectCount);
    objects[Ball].name = "Ball";
    objects[Ball].events = {{4, Floor, kMet}, {4, Sensor, kMet}};
    objects[Floor].name = "Floor";
    objects[Floor].events = {{4, Ball, kMet}};
    objects[Sensor].name = "Sensor";
    objects[Sensor].events = {{4, Ball, kMet}};
    objects[Child].name = "Child";
    objects[Child].parent = Ball;
    objects[Loner].name = "Loner";
    for (int32_t k = 0; k < 33; ++k) {
        objects[size_t(Many0 + k)].name = "Many" + std::to_string(k);
        objects[size_t(Many0 + k)].events = {{4, uint32_t(Many0 + k), kMet}};
    }
    return objects;
}

} // namespace pworld

class PhysicsWorldTest : public InstanceWorld {
protected:
    void SetUp() override
    {
        InstanceWorld::SetUp();
        StartWorld(pworld::kCodeCount, pworld::g_VariableRefs, pworld::g_CodeTable);
        LoadObjects(pworld::Objects());
        Object_CreateEventLists();
        pworld::g_Met.clear();
        pworld::g_ContactSeen.clear();
        Code_Function_Clear();
        Builtins_RegisterPhysics();
        Test_SetThrowOnFatal(false);
        s_Lines.clear();
        Console_SetCaptureHook([](const char* text) { s_Lines.emplace_back(text); });
        room.speed = 30;
        world = CPhysicsWorld::Create(60, 0.1f);
        room.physicsWorld = world;
    }

    void TearDown() override
    {
        Instance_FreeAll();
        Code_Function_Clear();
        InstanceWorld::TearDown();
        PhysicsJoint_FreeAll();
    }

    // Binds a new fixture to the instance as scripts do (pixels); the bound id.
    int32_t BindBox(CGameInstance* instance, float halfWidth, float halfHeight, float density, bool sensor = false)
    {
        const int32_t f = int32_t(Call("physics_fixture_create", nullptr, {}).real());
        Call("physics_fixture_set_box_shape", nullptr, {f, halfWidth, halfHeight});
        Call("physics_fixture_set_density", nullptr, {f, density});
        Call("physics_fixture_set_sensor", nullptr, {f, sensor ? 1 : 0});
        const int32_t bound = int32_t(Call("physics_fixture_bind", nullptr, {f, instance->id}).real());
        Call("physics_fixture_delete", nullptr, {f});
        return bound;
    }

    CGameInstance* BoxAt(int32_t object, float x, float y, float halfWidth, float halfHeight, float density,
                         bool sensor = false)
    {
        CGameInstance* instance = Make(object, x, y);
        BindBox(instance, halfWidth, halfHeight, density, sensor);
        return instance;
    }

    // Runs a registered built-in with this caller, as compiled code does.
    static Value Call(const char* name, CGameInstance* self, std::initializer_list<Value> args)
    {
        return Test_CallBuiltin(name, args.begin(), args.size(), self);
    }

    // The messages of the runtime error reports since the last call.
    static std::vector<std::string> TakeReports()
    {
        std::vector<std::string> messages = Test_RuntimeReports(s_Lines);
        s_Lines.clear();
        Error_ClearAbort();
        return messages;
    }

    static bool Logged(const std::string& text)
    {
        for (const std::string& line : s_Lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    void Frame() { PhysicsWorldUpdate(world, room.speed, false); }

    static inline std::vector<std::string> s_Lines;
    CPhysicsWorld* world = nullptr;
};
