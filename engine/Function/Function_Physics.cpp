// The physics world, body and fixture built-ins: they check what they need (body first, then
// world), convert room pixels and degrees to metres and radians, and call the physics module.
#include "engine/Function/Function_Physics.h"

#include "engine/Function/Function_Common.h"
#include "engine/Function/Function_PhysicsCommon.h"
#include "engine/Object/Object_EventLists.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Physics/Physics_Object.h"
#include "engine/Run/Run_Room.h"

namespace {

constexpr float kDegreesToRadians = 0.017453294f;

// Self's body wrapper, or null after the report.
CPhysicsObject* BodyOrReport(CGameInstance* self)
{
    CPhysicsObject* object = self ? self->physicsObject : nullptr;
    if (!object || !object->body)
        Error_ShowRuntime(kPhysicsNoBody, false);
    return object && object->body ? object : nullptr;
}

// ---- the world

BUILTIN(F_PhysicsWorldCreate)
{
    CGameRoom* room = Run_CurrentRoom;
    if (!room) {
        Error_ShowRuntime("No room is available to create a physics world for", false);
        return;
    }
    const float scale = QVGF(args, 0);
    const int32_t speed = Physics_UpdateSpeedFor(room);
    if (room->physicsWorld) {
        room->physicsWorld->scale = scale;
        room->physicsWorld->updateSpeed = speed;
    } else {
        room->physicsWorld = CPhysicsWorld::Create(speed, scale);
    }
}

// The setters that need a room, then its world.
CPhysicsWorld* RoomWorldOrReport()
{
    if (!Run_CurrentRoom) {
        Error_ShowRuntime("No room is available to create a physics world for", false);
        return nullptr;
    }
    return Physics_WorldOrReport();
}

BUILTIN(F_PhysicsWorldGravity)
{
    if (CPhysicsWorld* world = RoomWorldOrReport())
        world->SetGravity(QVGF(args, 0), QVGF(args, 1));
}

BUILTIN(F_PhysicsWorldUpdateSpeed)
{
    if (CPhysicsWorld* world = RoomWorldOrReport())
        world->updateSpeed = QVGI32(args, 0);
}

BUILTIN(F_PhysicsWorldUpdateIterations)
{
    if (CPhysicsWorld* world = RoomWorldOrReport())
        world->iterations = QVGI32(args, 0);
}

BUILTIN(F_PhysicsWorldDrawDebug)
{
    if (CPhysicsWorld* world = Physics_WorldOrReport())
        world->DrawDebug(QVGU32(args, 0));
}

BUILTIN(F_PhysicsPauseEnable)
{
    if (CPhysicsWorld* world =
            Physics_WorldOrReport("physics_pause_enable() The current room does not have a physics world representation"))
        world->paused = QVGB(args, 0);
}

// ---- the caller's body

BUILTIN(F_PhysicsMassProperties)
{
    CPhysicsObject* object = BodyOrReport(self);
    CPhysicsWorld* world = object ? Physics_WorldOrReport() : nullptr;
    if (world)
        object->SetMassProperties(QVGF(args, 0), QVGF(args, 1) * world->scale, QVGF(args, 2) * world->scale,
                                  QVGF(args, 3));
}

// The four force and impulse built-ins: a room point and a vector.
template <void (CPhysicsObject::*Apply)(float, float, float, float)>
BUILTIN(F_PhysicsApply)
{
    CPhysicsObject* object = BodyOrReport(self);
    CPhysicsWorld* world = object ? Physics_WorldOrReport() : nullptr;
    if (world)
        (object->*Apply)(QVGF(args, 0) * world->scale, QVGF(args, 1) * world->scale, QVGF(args, 2), QVGF(args, 3));
}

BUILTIN(F_PhysicsApplyTorque)
{
    if (CPhysicsObject* object = BodyOrReport(self))
        object->ApplyTorque(QVGF(args, 0));
}

BUILTIN(F_PhysicsApplyAngularImpulse)
{
    CPhysicsObject* object = BodyOrReport(self);
    if (object && Physics_WorldOrReport())
        object->ApplyAngularImpulse(QVGF(args, 0));
}

BUILTIN(F_PhysicsDrawDebug)
{
    if (!self || !self->physicsObject || !self->physicsObject->body)
        return;
    if (CPhysicsWorld* world = Physics_WorldOrReport())
        self->physicsObject->DrawDebug(1.0f / world->scale);
}

BUILTIN(F_PhysicsTestOverlap)
{
    Result_SetReal(result, 0);
    CPhysicsObject* object = BodyOrReport(self);
    if (!object)
        return;
    int32_t target = QVGI32(args, 3);
    CPhysicsWorld* world = Physics_WorldOrReport();
    if (!world)
        return;
    if (target == -1)
        target = self->object_index;
    const float x = QVGF(args, 0) * world->scale, y = QVGF(args, 1) * world->scale;
    const float angle = QVGF(args, 2) * kDegreesToRadians;
    InstanceIterator it;
    for (it.Begin(target, self, other); CGameInstance* i = it.Current(); it.Next()) {
        if (!i->Usable())
            continue;
        if (world->TestOverlap(self, i, x, y, angle)) {
            Result_SetReal(result, 1);
            return;
        }
    }
}

BUILTIN(F_PhysicsRemoveFixture)
{
    Result_SetReal(result, -1);
    if (!Physics_WorldOrReport(kPhysicsNoBindWorld))
        return;
    const int32_t id = QVGI32(args, 1);
    InstanceIterator it;
    for (it.Begin(QVGI32(args, 0), self, other); CGameInstance* i = it.Current(); it.Next()) {
        if (!i->Usable() || !i->physicsObject || !i->physicsObject->body)
            continue;
        Result_SetReal(result, i->physicsObject->RemoveFixture(id) ? 1 : 0);
    }
}

template <float (CPhysicsObject::*Get)(int32_t) const>
BUILTIN(F_PhysicsGetMaterial)
{
    Result_SetReal(result, -1);
    if (CPhysicsObject* object = BodyOrReport(self))
        Result_SetReal(result, (object->*Get)(QVGI32(args, 0)));
}

template <void (CPhysicsObject::*Set)(int32_t, float), bool NoNegative>
BUILTIN(F_PhysicsSetMaterial)
{
    Result_SetReal(result, -1);
    CPhysicsObject* object = BodyOrReport(self);
    if (!object)
        return;
    float value = QVGF(args, 1);
    if (NoNegative && value < 0)
        value = 0;
    (object->*Set)(QVGI32(args, 0), value);
    Result_SetReal(result, 0);
}

// ---- fixtures

// The fixture of argument 0, or null after the report.
CPhysicsFixture* FixtureOrReport(const DynValue* args)
{
    CPhysicsFixture* fixture = PhysicsFixture_Find(QVGI32(args, 0));
    if (!fixture)
        Error_ShowRuntime(kPhysicsNoFixture, false);
    return fixture;
}

BUILTIN(F_PhysicsFixtureCreate)
{
    Result_SetReal(result, PhysicsFixture_Create()->id);
}

BUILTIN(F_PhysicsFixtureSetKinematic)
{
    if (CPhysicsFixture* f = FixtureOrReport(args))
        f->kinematic = true;
}

BUILTIN(F_PhysicsFixtureSetAwake)
{
    if (CPhysicsFixture* f = FixtureOrReport(args))
        f->awake = QVGB(args, 1);
}

template <float CPhysicsFixture::*Field, bool NoNegative>
BUILTIN(F_PhysicsFixtureSetFloat)
{
    if (CPhysicsFixture* f = FixtureOrReport(args)) {
        const float value = QVGF(args, 1);
        f->*Field = NoNegative && value < 0 ? 0 : value;
    }
}

BUILTIN(F_PhysicsFixtureSetCollisionGroup)
{
    // The library's group index is 16 bits wide.
    if (CPhysicsFixture* f = FixtureOrReport(args))
        f->collisionGroup = int16_t(QVGI32(args, 1));
}

BUILTIN(F_PhysicsFixtureSetSensor)
{
    if (CPhysicsFixture* f = FixtureOrReport(args))
        f->sensor = QVGB(args, 1);
}

BUILTIN(F_PhysicsFixtureSetCircleShape)
{
    CPhysicsFixture* f = FixtureOrReport(args);
    CPhysicsWorld* world = f ? Physics_WorldOrReport() : nullptr;
    if (world)
        f->SetCircleShape(QVGF(args, 1) * world->scale);
}

BUILTIN(F_PhysicsFixtureSetBoxShape)
{
    CPhysicsFixture* f = FixtureOrReport(args);
    CPhysicsWorld* world = f ? Physics_WorldOrReport() : nullptr;
    if (world)
        f->SetBoxShape(QVGF(args, 1) * world->scale, QVGF(args, 2) * world->scale);
}

BUILTIN(F_PhysicsFixtureSetEdgeShape)
{
    CPhysicsFixture* f = FixtureOrReport(args);
    CPhysicsWorld* world = f ? Physics_WorldOrReport() : nullptr;
    if (world) {
        const float s = world->scale;
        f->SetEdgeShape(QVGF(args, 1) * s, QVGF(args, 2) * s, QVGF(args, 3) * s, QVGF(args, 4) * s);
    }
}

BUILTIN(F_PhysicsFixtureSetPolygonShape)
{
    if (CPhysicsFixture* f = FixtureOrReport(args))
        f->SetPolygonShape();
}

BUILTIN(F_PhysicsFixtureSetChainShape)
{
    if (CPhysicsFixture* f = FixtureOrReport(args))
        f->SetChainShape(QVGB(args, 1));
}

BUILTIN(F_PhysicsFixtureAddPoint)
{
    CPhysicsFixture* f = FixtureOrReport(args);
    CPhysicsWorld* world = f ? Physics_WorldOrReport() : nullptr;
    if (!world)
        return;
    if (!f->AddPoint(QVGF(args, 1) * world->scale, QVGF(args, 2) * world->scale))
        Error_ShowRuntime("The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points",
                          false);
}

// Binds to every instance the target selects, the caller standing for self and other.
double Bind(CGameInstance* self, const DynValue* args, float ox, float oy)
{
    CPhysicsFixture* f = FixtureOrReport(args);
    CPhysicsWorld* world = f ? Physics_WorldOrReport(kPhysicsNoBindWorld) : nullptr;
    if (!world)
        return -1;
    int32_t id = -1;
    InstanceIterator it;
    for (it.Begin(QVGI32(args, 1), self, self); CGameInstance* i = it.Current(); it.Next()) {
        if (i->Usable())
            id = world->AttachFixture(f, i, ox, oy);
    }
    return id;
}

BUILTIN(F_PhysicsFixtureBind)
{
    Result_SetReal(result, Bind(self, args, 0, 0));
}

BUILTIN(F_PhysicsFixtureBindExt)
{
    Result_SetReal(result, Bind(self, args, QVGF(args, 2), QVGF(args, 3)));
}

BUILTIN(F_PhysicsFixtureDelete)
{
    PhysicsFixture_Delete(QVGI32(args, 0));
}

} // namespace

void Builtins_RegisterPhysicsWorld()
{
    Code_Function_Add("physics_world_create", F_PhysicsWorldCreate, 1);
    Code_Function_Add("physics_world_gravity", F_PhysicsWorldGravity, 2);
    Code_Function_Add("physics_world_update_speed", F_PhysicsWorldUpdateSpeed, 1);
    Code_Function_Add("physics_world_update_iterations", F_PhysicsWorldUpdateIterations, 1);
    Code_Function_Add("physics_world_draw_debug", F_PhysicsWorldDrawDebug, 1);
    Code_Function_Add("physics_pause_enable", F_PhysicsPauseEnable, 1);
    Code_Function_Add("physics_mass_properties", F_PhysicsMassProperties, 4);
    Code_Function_Add("physics_apply_force", F_PhysicsApply<&CPhysicsObject::ApplyForce>, 4);
    Code_Function_Add("physics_apply_impulse", F_PhysicsApply<&CPhysicsObject::ApplyImpulse>, 4);
    Code_Function_Add("physics_apply_local_force", F_PhysicsApply<&CPhysicsObject::ApplyLocalForce>, 4);
    Code_Function_Add("physics_apply_local_impulse", F_PhysicsApply<&CPhysicsObject::ApplyLocalImpulse>, 4);
    Code_Function_Add("physics_apply_torque", F_PhysicsApplyTorque, 1);
    Code_Function_Add("physics_apply_angular_impulse", F_PhysicsApplyAngularImpulse, 1);
    Code_Function_Add("physics_draw_debug", F_PhysicsDrawDebug, 0);
    Code_Function_Add("physics_test_overlap", F_PhysicsTestOverlap, 4);
    Code_Function_Add("physics_remove_fixture", F_PhysicsRemoveFixture, 2);
    Code_Function_Add("physics_get_friction", F_PhysicsGetMaterial<&CPhysicsObject::GetFriction>, 1);
    Code_Function_Add("physics_get_density", F_PhysicsGetMaterial<&CPhysicsObject::GetDensity>, 1);
    Code_Function_Add("physics_get_restitution", F_PhysicsGetMaterial<&CPhysicsObject::GetRestitution>, 1);
    Code_Function_Add("physics_set_friction", F_PhysicsSetMaterial<&CPhysicsObject::SetFriction, true>, 2);
    Code_Function_Add("physics_set_density", F_PhysicsSetMaterial<&CPhysicsObject::SetDensity, false>, 2);
    Code_Function_Add("physics_set_restitution", F_PhysicsSetMaterial<&CPhysicsObject::SetRestitution, false>, 2);

    Code_Function_Add("physics_fixture_create", F_PhysicsFixtureCreate, 0);
    Code_Function_Add("physics_fixture_set_kinematic", F_PhysicsFixtureSetKinematic, 1);
    Code_Function_Add("physics_fixture_set_awake", F_PhysicsFixtureSetAwake, 2);
    Code_Function_Add("physics_fixture_set_density", F_PhysicsFixtureSetFloat<&CPhysicsFixture::density, false>, 2);
    Code_Function_Add("physics_fixture_set_restitution",
                      F_PhysicsFixtureSetFloat<&CPhysicsFixture::restitution, false>, 2);
    Code_Function_Add("physics_fixture_set_friction", F_PhysicsFixtureSetFloat<&CPhysicsFixture::friction, true>, 2);
    Code_Function_Add("physics_fixture_set_collision_group", F_PhysicsFixtureSetCollisionGroup, 2);
    Code_Function_Add("physics_fixture_set_sensor", F_PhysicsFixtureSetSensor, 2);
    Code_Function_Add("physics_fixture_set_linear_damping",
                      F_PhysicsFixtureSetFloat<&CPhysicsFixture::linearDamping, false>, 2);
    Code_Function_Add("physics_fixture_set_angular_damping",
                      F_PhysicsFixtureSetFloat<&CPhysicsFixture::angularDamping, false>, 2);
    Code_Function_Add("physics_fixture_set_circle_shape", F_PhysicsFixtureSetCircleShape, 2);
    Code_Function_Add("physics_fixture_set_box_shape", F_PhysicsFixtureSetBoxShape, 3);
    Code_Function_Add("physics_fixture_set_edge_shape", F_PhysicsFixtureSetEdgeShape, 5);
    Code_Function_Add("physics_fixture_set_polygon_shape", F_PhysicsFixtureSetPolygonShape, 1);
    Code_Function_Add("physics_fixture_set_chain_shape", F_PhysicsFixtureSetChainShape, 2);
    Code_Function_Add("physics_fixture_add_point", F_PhysicsFixtureAddPoint, 3);
    Code_Function_Add("physics_fixture_bind", F_PhysicsFixtureBind, 2);
    Code_Function_Add("physics_fixture_bind_ext", F_PhysicsFixtureBindExt, 4);
    Code_Function_Add("physics_fixture_delete", F_PhysicsFixtureDelete, 1);
}

void Builtins_RegisterPhysics()
{
    Builtins_RegisterPhysicsWorld();
    Builtins_RegisterPhysicsJoints();
    Builtins_RegisterPhysicsParticles();
}
