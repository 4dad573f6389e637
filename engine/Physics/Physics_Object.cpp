// Fixture definitions, their table, and the body wrapper's setters.
#include "engine/Physics/Physics_Object.h"

#include "engine/Platform/Platform_MemoryManager.h"

#include <box2d/box2d.h>

#include <unordered_map>

namespace {

constexpr float kDegreesToRadians = 0.017453294f;

std::unordered_map<int32_t, CPhysicsFixture*> g_Fixtures;
int32_t g_NextFixtureId = 1;

} // namespace

CPhysicsFixture::~CPhysicsFixture()
{
    if (points)
        MEM_FREE(points);
}

void CPhysicsFixture::SetPolygonShape()
{
    shape = SHAPE_POLYGON;
    pointCount = 0;
}

void CPhysicsFixture::AddPoint(float x, float y)
{
    if (pointCount == m_capacity) {
        m_capacity = m_capacity ? m_capacity * 2 : 8;
        MEM_GROW(points, sizeof(float) * 2 * size_t(m_capacity));
    }
    points[2 * pointCount] = x;
    points[2 * pointCount + 1] = y;
    ++pointCount;
}

void CPhysicsFixture::SetCircleShape(float r)
{
    shape = SHAPE_CIRCLE;
    radius = r;
}

CPhysicsFixture* PhysicsFixture_Create()
{
    CPhysicsFixture* fixture = new CPhysicsFixture;
    fixture->id = g_NextFixtureId++;
    g_Fixtures[fixture->id] = fixture;
    return fixture;
}

void PhysicsFixture_Delete(int32_t id)
{
    auto it = g_Fixtures.find(id);
    if (it == g_Fixtures.end())
        return;
    delete it->second;
    g_Fixtures.erase(it);
}

CPhysicsFixture* PhysicsFixture_Find(int32_t id)
{
    auto it = g_Fixtures.find(id);
    return it == g_Fixtures.end() ? nullptr : it->second;
}

void PhysicsFixture_FreeAll()
{
    for (auto& entry : g_Fixtures)
        delete entry.second;
    g_Fixtures.clear();
    g_NextFixtureId = 1;
}

void CPhysicsObject::SetPosition(float x, float y)
{
    body->SetTransform(b2Vec2(x, y), body->GetAngle());
    body->SetAwake(true);
}

void CPhysicsObject::SetRotation(float degrees)
{
    body->SetTransform(body->GetPosition(), degrees * kDegreesToRadians);
    body->SetAwake(true);
}

void CPhysicsObject::SetLinearVelocity(float vx, float vy)
{
    // A static body that is given a speed becomes kinematic, so that it can move at all.
    if (vx * vx + vy * vy > 0 && body->GetType() == b2_staticBody)
        body->SetType(b2_kinematicBody);
    if (body->GetType() != b2_staticBody)
        body->SetLinearVelocity(b2Vec2(vx, vy));
    body->SetAwake(true);
}

void CPhysicsObject::SetAngularVelocity(float degreesPerSecond)
{
    if (body->GetType() != b2_staticBody)
        body->SetAngularVelocity(degreesPerSecond * kDegreesToRadians);
    body->SetAwake(true);
}
