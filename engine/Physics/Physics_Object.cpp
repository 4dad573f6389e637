// The body wrapper of an instance: pose and velocity setters, forces and impulses, the bound
// fixtures' materials, and its release with its joints.
#include "engine/Physics/Physics_Object.h"

#include "engine/Object/Object_Instance.h"
#include "engine/Physics/Physics_Joint.h"
#include "engine/Physics/Physics_Library.h"

#include <box2d/box2d.h>

namespace {

constexpr float kDegreesToRadians = 0.017453294f;

} // namespace

void CPhysicsObject::Wake()
{
    body->SetAwake(true);
}

void CPhysicsObject::SetPosition(float x, float y)
{
    body->SetTransform(b2Vec2(x, y), body->GetAngle());
    Wake();
}

void CPhysicsObject::SetRotation(float degrees)
{
    body->SetTransform(body->GetPosition(), degrees * kDegreesToRadians);
    Wake();
}

void CPhysicsObject::SetLinearVelocity(float vx, float vy)
{
    // A static body that is given a speed becomes kinematic, so that it can move at all.
    if (vx * vx + vy * vy > 0 && body->GetType() == b2_staticBody)
        body->SetType(b2_kinematicBody);
    if (body->GetType() != b2_staticBody)
        body->SetLinearVelocity(b2Vec2(vx, vy));
    Wake();
}

void CPhysicsObject::SetAngularVelocity(float degreesPerSecond)
{
    if (body->GetType() != b2_staticBody)
        body->SetAngularVelocity(degreesPerSecond * kDegreesToRadians);
    Wake();
}

void CPhysicsObject::SetMassProperties(float mass, float centreX, float centreY, float inertia)
{
    b2MassData data;
    data.mass = mass;
    data.center.Set(centreX, centreY);
    data.I = inertia;
    // The library needs a positive inertia about the centre of mass once it takes the inertia.
    const float aboutCentre = inertia - (mass > 0 ? mass : 1.0f) * b2Dot(data.center, data.center);
    if (!Physics_Check(body->GetType() != b2_dynamicBody || inertia <= 0 || body->IsFixedRotation() || aboutCentre > 0,
                       L"b2Body::SetMassData: inertia about the centre of mass must be positive"))
        return;
    body->SetMassData(&data);
}

void CPhysicsObject::ApplyForce(float px, float py, float fx, float fy)
{
    if (body->GetType() == b2_dynamicBody)
        body->ApplyForce(b2Vec2(fx, fy), b2Vec2(px, py), true);
}

void CPhysicsObject::ApplyImpulse(float px, float py, float ix, float iy)
{
    if (body->GetType() == b2_dynamicBody)
        body->ApplyLinearImpulse(b2Vec2(ix, iy), b2Vec2(px, py), true);
}

void CPhysicsObject::ApplyLocalForce(float px, float py, float fx, float fy)
{
    const b2Vec2 point = body->GetWorldPoint(b2Vec2(px, py));
    const b2Vec2 force = body->GetWorldVector(b2Vec2(fx, fy));
    ApplyForce(point.x, point.y, force.x, force.y);
}

void CPhysicsObject::ApplyLocalImpulse(float px, float py, float ix, float iy)
{
    const b2Vec2 point = body->GetWorldPoint(b2Vec2(px, py));
    const b2Vec2 impulse = body->GetWorldVector(b2Vec2(ix, iy));
    ApplyImpulse(point.x, point.y, impulse.x, impulse.y);
}

void CPhysicsObject::ApplyTorque(float torque)
{
    if (body->GetType() == b2_dynamicBody)
        body->ApplyTorque(torque, true);
}

void CPhysicsObject::ApplyAngularImpulse(float impulse)
{
    if (body->GetType() == b2_dynamicBody)
        body->ApplyAngularImpulse(impulse, true);
}

b2Fixture* CPhysicsObject::Bound(int32_t id) const
{
    auto it = bound.find(id);
    return it == bound.end() ? nullptr : it->second;
}

float CPhysicsObject::GetFriction(int32_t id) const
{
    const b2Fixture* f = Bound(id);
    return f ? f->GetFriction() : 0;
}

float CPhysicsObject::GetDensity(int32_t id) const
{
    const b2Fixture* f = Bound(id);
    return f ? f->GetDensity() : 0;
}

float CPhysicsObject::GetRestitution(int32_t id) const
{
    const b2Fixture* f = Bound(id);
    return f ? f->GetRestitution() : 0;
}

void CPhysicsObject::SetFriction(int32_t id, float value)
{
    if (b2Fixture* f = Bound(id))
        f->SetFriction(value);
}

void CPhysicsObject::SetDensity(int32_t id, float value)
{
    b2Fixture* f = Bound(id);
    if (!f || !Physics_Check(value >= 0, L"b2Fixture::SetDensity: density >= 0"))
        return;
    f->SetDensity(value);
    body->ResetMassData();
}

void CPhysicsObject::SetRestitution(int32_t id, float value)
{
    if (b2Fixture* f = Bound(id))
        f->SetRestitution(value);
}

bool CPhysicsObject::RemoveFixture(int32_t id)
{
    auto it = bound.find(id);
    if (it == bound.end())
        return false;
    world->contacts.ClearFixture(it->second);
    body->DestroyFixture(it->second);
    bound.erase(it);
    return true;
}

int32_t CPhysicsObject::Register(b2Fixture* fixture)
{
    const int32_t id = nextBoundId++;
    for (b2Fixture* f = body->GetFixtureList(); f && fixture; f = f->GetNext()) {
        if (f == fixture) {
            bound[id] = fixture;
            break;
        }
    }
    return id;
}

void CPhysicsObject::Destroy()
{
    if (world && body) {
        for (b2JointEdge* edge = body->GetJointList(); edge;) {
            b2Joint* joint = edge->joint;
            edge = edge->next;
            if (CPhysicsJoint* wrapper = PhysicsJoint_FindByLibraryJoint(joint))
                PhysicsJoint_Delete(wrapper->id);
        }
        world->DestroyBody(this);
    }
    bound.clear();
}

void Physics_ReleaseBody(CGameInstance* instance)
{
    if (!instance->physicsObject)
        return;
    instance->physicsObject->Destroy();
    delete instance->physicsObject;
    instance->physicsObject = nullptr;
}
