// The physics variables of instances: their library body's pose, velocities, damping, switches
// and mass, and the contact points of the collision being handled. Positions and speeds are
// converted with the world's scale (world units per pixel) and, for speeds, the game's rate.
#include "engine/Variable/Variable_BuiltIn.h"

#include "engine/Code/Code_Error.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Physics/Physics_Object.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_Room.h"
#include "engine/Support/Support_Helpers.h"
#include "engine/Variable/Variable_BuiltInCommon.h"

#include <box2d/box2d.h>

#include <cmath>

namespace {

constexpr double kRadiansToDegrees = double(57.295776f);

CPhysicsWorld* World()
{
    return Run_CurrentRoom ? Run_CurrentRoom->physicsWorld : nullptr;
}

b2Body* Body(const CGameInstance* self)
{
    return self->physicsObject ? self->physicsObject->body : nullptr;
}

// The game speed: the frame timer's rate in a game with room layers, else the room speed.
double Rate()
{
    if (LayerGameFlag)
        return Run_GameFrameTimer.GetFPS();
    return Run_CurrentRoom ? Run_CurrentRoom->speed : 0;
}

// The checks of a write, world first where the variable needs one; answers the body or null
// after the report.
b2Body* WritableBody(const CGameInstance* self, bool needsWorld)
{
    if (needsWorld && !World()) {
        Error_Fatal("Can not set any physics properties as physics has not been in this room.");
        return nullptr;
    }
    b2Body* body = Body(self);
    if (!body) {
        const char* name = self->object && self->object->name ? self->object->name : "<undefined>";
        Error_Fatal("Can not set the physics property for object \"%s\", as physics have not been enabled for this "
                    "object.",
                    name);
    }
    return body;
}

// Reads of body values (B) and of values that also need the world (W); without them, undefined.
#define PHY_READ_B(Name, expression)                                                                                  \
    int32_t GV_Phy##Name(CGameInstance* self, int32_t, DynValue* d)                                                   \
    {                                                                                                                  \
        const b2Body* body = Body(self);                                                                               \
        if (!body)                                                                                                     \
            return BuiltIn_PutUndefined(d);                                                                            \
        return BuiltIn_PutReal(d, (expression));                                                                       \
    }
#define PHY_READ_W(Name, expression)                                                                                  \
    int32_t GV_Phy##Name(CGameInstance* self, int32_t, DynValue* d)                                                   \
    {                                                                                                                  \
        [[maybe_unused]] const b2Body* body = Body(self);                                                              \
        const CPhysicsWorld* world = World();                                                                          \
        if (!body || !world)                                                                                           \
            return BuiltIn_PutUndefined(d);                                                                            \
        [[maybe_unused]] const double k = world->scale;                                                                \
        return BuiltIn_PutReal(d, (expression));                                                                       \
    }

PHY_READ_B(Rotation, body->GetAngle() * kRadiansToDegrees)
int32_t SV_PhyRotation(CGameInstance* self, int32_t, DynValue* value)
{
    if (!WritableBody(self, false))
        return 0;
    self->physicsObject->SetRotation(float(BuiltIn_Real(value)));
    return 1;
}

PHY_READ_W(PositionX, body->GetPosition().x / k)
int32_t SV_PhyPositionX(CGameInstance* self, int32_t, DynValue* value)
{
    b2Body* body = WritableBody(self, true);
    if (!body)
        return 0;
    self->physicsObject->SetPosition(float(BuiltIn_Real(value) * World()->scale), body->GetPosition().y);
    return 1;
}

PHY_READ_W(PositionY, body->GetPosition().y / k)
int32_t SV_PhyPositionY(CGameInstance* self, int32_t, DynValue* value)
{
    b2Body* body = WritableBody(self, true);
    if (!body)
        return 0;
    self->physicsObject->SetPosition(body->GetPosition().x, float(BuiltIn_Real(value) * World()->scale));
    return 1;
}

PHY_READ_B(AngularVelocity, body->GetAngularVelocity() * kRadiansToDegrees)
int32_t SV_PhyAngularVelocity(CGameInstance* self, int32_t, DynValue* value)
{
    if (!WritableBody(self, false))
        return 0;
    self->physicsObject->SetAngularVelocity(float(BuiltIn_Real(value)));
    return 1;
}

PHY_READ_W(LinearVelocityX, body->GetLinearVelocity().x / k)
int32_t SV_PhyLinearVelocityX(CGameInstance* self, int32_t, DynValue* value)
{
    b2Body* body = WritableBody(self, true);
    if (!body)
        return 0;
    self->physicsObject->SetLinearVelocity(float(BuiltIn_Real(value) * World()->scale), body->GetLinearVelocity().y);
    return 1;
}

PHY_READ_W(LinearVelocityY, body->GetLinearVelocity().y / k)
int32_t SV_PhyLinearVelocityY(CGameInstance* self, int32_t, DynValue* value)
{
    b2Body* body = WritableBody(self, true);
    if (!body)
        return 0;
    self->physicsObject->SetLinearVelocity(body->GetLinearVelocity().x, float(BuiltIn_Real(value) * World()->scale));
    return 1;
}

PHY_READ_W(SpeedX, body->GetLinearVelocity().x / k / Rate())
int32_t SV_PhySpeedX(CGameInstance* self, int32_t, DynValue* value)
{
    b2Body* body = WritableBody(self, true);
    if (!body)
        return 0;
    self->physicsObject->SetLinearVelocity(float(BuiltIn_Real(value) * World()->scale * Rate()),
                                           body->GetLinearVelocity().y);
    return 1;
}

PHY_READ_W(SpeedY, body->GetLinearVelocity().y / k / Rate())
int32_t SV_PhySpeedY(CGameInstance* self, int32_t, DynValue* value)
{
    b2Body* body = WritableBody(self, true);
    if (!body)
        return 0;
    self->physicsObject->SetLinearVelocity(body->GetLinearVelocity().x,
                                           float(BuiltIn_Real(value) * World()->scale * Rate()));
    return 1;
}

PHY_READ_B(AngularDamping, body->GetAngularDamping())
int32_t SV_PhyAngularDamping(CGameInstance* self, int32_t, DynValue* value)
{
    b2Body* body = WritableBody(self, false);
    if (!body)
        return 0;
    body->SetAngularDamping(float(BuiltIn_Real(value)));
    return 1;
}

PHY_READ_B(LinearDamping, body->GetLinearDamping())
int32_t SV_PhyLinearDamping(CGameInstance* self, int32_t, DynValue* value)
{
    b2Body* body = WritableBody(self, false);
    if (!body)
        return 0;
    body->SetLinearDamping(float(BuiltIn_Real(value)));
    return 1;
}

PHY_READ_B(Bullet, body->IsBullet() ? 1.0 : 0.0)
int32_t SV_PhyBullet(CGameInstance* self, int32_t, DynValue* value)
{
    b2Body* body = WritableBody(self, false);
    if (!body)
        return 0;
    body->SetBullet(BuiltIn_Real(value) > 0.5);
    return 1;
}

PHY_READ_B(FixedRotation, body->IsFixedRotation() ? 1.0 : 0.0)
int32_t SV_PhyFixedRotation(CGameInstance* self, int32_t, DynValue* value)
{
    b2Body* body = WritableBody(self, false);
    if (!body)
        return 0;
    body->SetFixedRotation(BuiltIn_Real(value) > 0.5);
    return 1;
}

PHY_READ_B(Active, body->IsEnabled() ? 1.0 : 0.0)
int32_t SV_PhyActive(CGameInstance* self, int32_t, DynValue* value)
{
    b2Body* body = WritableBody(self, false);
    if (!body)
        return 0;
    body->SetEnabled(BuiltIn_Real(value) > 0.5);
    return 1;
}

PHY_READ_B(Mass, body->GetMass())
// The library gives the inertia about the body origin: about the centre plus mass times the
// squared distance of the centre.
PHY_READ_B(Inertia, body->GetInertia())
PHY_READ_W(ComX, body->GetWorldCenter().x / k)
PHY_READ_W(ComY, body->GetWorldCenter().y / k)
PHY_READ_W(Speed, body->GetLinearVelocity().Length() / (k * Rate()))
PHY_READ_B(Dynamic, body->GetType() == b2_dynamicBody ? 1.0 : 0.0)
PHY_READ_B(Kinematic, body->GetType() == b2_kinematicBody ? 1.0 : 0.0)
PHY_READ_B(Sleeping, body->IsAwake() ? 0.0 : 1.0)
PHY_READ_W(PositionXPrevious, self->physicsObject->previousX / k)
PHY_READ_W(PositionYPrevious, self->physicsObject->previousY / k)

int32_t GV_PhyCollisionPoints(CGameInstance* self, int32_t, DynValue* d)
{
    CPhysicsWorld* world = World();
    if (!world)
        return BuiltIn_PutUndefined(d);
    return BuiltIn_PutReal(d, world->GetContactPointCount(self));
}

// Without a point the destination keeps its unset mark.
template <bool Normal, bool Y>
int32_t GV_PhyContact(CGameInstance* self, int32_t index, DynValue* d)
{
    CPhysicsWorld* world = World();
    if (!Body(self) || !world)
        return BuiltIn_PutUndefined(d);
    float x = 0, y = 0;
    bool found = Normal ? world->GetContactNormal(self, index, &x, &y) : world->GetContactPoint(self, index, &x, &y);
    if (found)
        BuiltIn_PutReal(d, Y ? y : x);
    return 1;
}

} // namespace

void Variable_BuiltIn_RegisterPhysics()
{
    Variable_BuiltIn_Add("phy_rotation", GV_PhyRotation, SV_PhyRotation);
    Variable_BuiltIn_Add("phy_position_x", GV_PhyPositionX, SV_PhyPositionX);
    Variable_BuiltIn_Add("phy_position_y", GV_PhyPositionY, SV_PhyPositionY);
    Variable_BuiltIn_Add("phy_angular_velocity", GV_PhyAngularVelocity, SV_PhyAngularVelocity);
    Variable_BuiltIn_Add("phy_linear_velocity_x", GV_PhyLinearVelocityX, SV_PhyLinearVelocityX);
    Variable_BuiltIn_Add("phy_linear_velocity_y", GV_PhyLinearVelocityY, SV_PhyLinearVelocityY);
    Variable_BuiltIn_Add("phy_speed_x", GV_PhySpeedX, SV_PhySpeedX);
    Variable_BuiltIn_Add("phy_speed_y", GV_PhySpeedY, SV_PhySpeedY);
    Variable_BuiltIn_Add("phy_angular_damping", GV_PhyAngularDamping, SV_PhyAngularDamping);
    Variable_BuiltIn_Add("phy_linear_damping", GV_PhyLinearDamping, SV_PhyLinearDamping);
    Variable_BuiltIn_Add("phy_bullet", GV_PhyBullet, SV_PhyBullet);
    Variable_BuiltIn_Add("phy_fixed_rotation", GV_PhyFixedRotation, SV_PhyFixedRotation);
    Variable_BuiltIn_Add("phy_active", GV_PhyActive, SV_PhyActive);
    Variable_BuiltIn_Add("phy_mass", GV_PhyMass, nullptr);
    Variable_BuiltIn_Add("phy_inertia", GV_PhyInertia, nullptr);
    Variable_BuiltIn_Add("phy_com_x", GV_PhyComX, nullptr);
    Variable_BuiltIn_Add("phy_com_y", GV_PhyComY, nullptr);
    Variable_BuiltIn_Add("phy_speed", GV_PhySpeed, nullptr);
    Variable_BuiltIn_Add("phy_dynamic", GV_PhyDynamic, nullptr);
    Variable_BuiltIn_Add("phy_kinematic", GV_PhyKinematic, nullptr);
    Variable_BuiltIn_Add("phy_sleeping", GV_PhySleeping, nullptr);
    Variable_BuiltIn_Add("phy_position_xprevious", GV_PhyPositionXPrevious, nullptr);
    Variable_BuiltIn_Add("phy_position_yprevious", GV_PhyPositionYPrevious, nullptr);
    Variable_BuiltIn_Add("phy_collision_points", GV_PhyCollisionPoints, nullptr);
    Variable_BuiltIn_Add("phy_collision_x", GV_PhyContact<false, false>, nullptr);
    Variable_BuiltIn_Add("phy_collision_y", GV_PhyContact<false, true>, nullptr);
    Variable_BuiltIn_Add("phy_col_normal_x", GV_PhyContact<true, false>, nullptr);
    Variable_BuiltIn_Add("phy_col_normal_y", GV_PhyContact<true, true>, nullptr);
}
