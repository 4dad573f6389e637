// The engine's own particle layer of the physics world: particles, groups filled from shapes,
// free motion under gravity, region deletion, statistics and the data records scripts read.
#include "engine/Physics/Physics_Particles.h"

#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Code/Code_Value.h"

#include <algorithm>
#include <cmath>

namespace {

// Grid spacing of particles filling a group, as a share of the particle diameter.
constexpr float kStride = 0.75f;

float Stride(const PhysicsParticles* p)
{
    return 2 * p->radius * kStride;
}

bool Full(const PhysicsParticles* p)
{
    return p->maxCount > 0 && int32_t(p->particles.size()) >= p->maxCount;
}

// The pending shape as a library shape; false without one.
bool PendingShape(const PhysicsParticleGroupDef& d, b2CircleShape* circle, b2PolygonShape* polygon,
                  const b2Shape** shape)
{
    switch (d.shape) {
    case PhysicsParticleGroupDef::SHAPE_CIRCLE:
        circle->m_radius = d.radius;
        *shape = circle;
        return true;
    case PhysicsParticleGroupDef::SHAPE_BOX:
        polygon->SetAsBox(d.halfWidth, d.halfHeight);
        *shape = polygon;
        return true;
    case PhysicsParticleGroupDef::SHAPE_POLYGON:
        // A hull the library cannot make leaves the group without a shape.
        if (d.points.size() < 3)
            return false;
        polygon->Set(d.points.data(), int32_t(d.points.size()));
        *shape = polygon;
        return true;
    default:
        return false;
    }
}

} // namespace

PhysicsParticles* PhysicsParticles_Create()
{
    return new PhysicsParticles;
}

void PhysicsParticles_Free(PhysicsParticles* p)
{
    if (!p)
        return;
    for (PhysicsParticleGroup* group : p->groups)
        delete group;
    delete p;
}

void PhysicsParticles_SetColour(uint8_t* rgba, uint32_t colour, float alpha)
{
    rgba[0] = uint8_t(colour & 0xFF);
    rgba[1] = uint8_t((colour >> 8) & 0xFF);
    rgba[2] = uint8_t((colour >> 16) & 0xFF);
    rgba[3] = uint8_t(int32_t(alpha * 255.0f));
}

int32_t PhysicsParticles_Create(PhysicsParticles* p, uint32_t flags, const b2Vec2& position, const b2Vec2& velocity,
                                uint32_t colour, float alpha, int32_t category)
{
    if (Full(p))
        return -1;
    PhysicsParticle particle{flags, position, velocity, 0, 0, 0, 0, category, nullptr};
    PhysicsParticles_SetColour(&particle.r, colour, alpha);
    p->particles.push_back(particle);
    return int32_t(p->particles.size()) - 1;
}

void PhysicsParticles_Step(PhysicsParticles* p, const b2Vec2& gravity, float seconds)
{
    if (!p)
        return;
    auto dead = std::remove_if(p->particles.begin(), p->particles.end(),
                               [](const PhysicsParticle& q) { return (q.flags & PHYSICS_PARTICLE_ZOMBIE) != 0; });
    p->particles.erase(dead, p->particles.end());
    const b2Vec2 dv = (seconds * p->gravityScale) * gravity;
    for (PhysicsParticle& q : p->particles) {
        if (q.flags & PHYSICS_PARTICLE_WALL)
            continue;
        q.velocity += dv;
        q.position += seconds * q.velocity;
    }
}

int32_t PhysicsParticles_EndGroup(PhysicsParticles* p)
{
    const PhysicsParticleGroupDef& d = p->pending;
    auto* group = new PhysicsParticleGroup;
    group->groupFlags = d.groupFlags;
    group->transform.Set(d.position, d.angle);
    group->strength = d.strength;

    b2CircleShape circle;
    b2PolygonShape polygon;
    const b2Shape* shape = nullptr;
    if (PendingShape(d, &circle, &polygon, &shape)) {
        // Grid points inside the shape, placed by the group's transform, moving with the group.
        const b2Transform identity(b2Vec2(0, 0), b2Rot(0));
        b2AABB box;
        shape->ComputeAABB(&box, identity, 0);
        const float stride = Stride(p);
        for (float y = std::floor(box.lowerBound.y / stride) * stride; y < box.upperBound.y; y += stride) {
            for (float x = std::floor(box.lowerBound.x / stride) * stride; x < box.upperBound.x; x += stride) {
                if (!shape->TestPoint(identity, b2Vec2(x, y)) || Full(p))
                    continue;
                const b2Vec2 at = b2Mul(group->transform, b2Vec2(x, y));
                const b2Vec2 velocity = d.linearVelocity + b2Cross(d.angularVelocity, at - d.position);
                PhysicsParticle particle{d.flags, at, velocity, d.r, d.g, d.b, d.a, d.category, group};
                p->particles.push_back(particle);
            }
        }
    }
    auto slot = std::find(p->groups.begin(), p->groups.end(), nullptr);
    if (slot != p->groups.end()) {
        *slot = group;
        return int32_t(slot - p->groups.begin());
    }
    // Grown the way the group table grows: to (capacity * 3 + 3) / 2 slots.
    const size_t old = p->groups.size();
    p->groups.resize((old * 3 + 3) / 2, nullptr);
    p->groups[old] = group;
    return int32_t(old);
}

PhysicsParticleGroup* PhysicsParticles_Group(const PhysicsParticles* p, int32_t id)
{
    return id >= 0 && size_t(id) < p->groups.size() ? p->groups[size_t(id)] : nullptr;
}

int32_t PhysicsParticles_DeleteInShape(PhysicsParticles* p, const b2Shape& shape, const b2Transform& transform)
{
    int32_t count = 0;
    for (PhysicsParticle& q : p->particles) {
        if (!(q.flags & PHYSICS_PARTICLE_ZOMBIE) && shape.TestPoint(transform, q.position)) {
            q.flags |= PHYSICS_PARTICLE_ZOMBIE;
            ++count;
        }
    }
    return count;
}

int32_t PhysicsParticles_GroupCount(const PhysicsParticles* p, const PhysicsParticleGroup* group)
{
    int32_t count = 0;
    for (const PhysicsParticle& q : p->particles)
        count += q.group == group ? 1 : 0;
    return count;
}

float PhysicsParticles_ParticleMass(const PhysicsParticles* p)
{
    const float stride = Stride(p);
    return p->density * stride * stride;
}

PhysicsGroupStatistics PhysicsParticles_GroupStatistics(const PhysicsParticles* p, const PhysicsParticleGroup* group)
{
    PhysicsGroupStatistics s{0, 0, b2Vec2(0, 0), b2Vec2(0, 0), 0};
    const float m = PhysicsParticles_ParticleMass(p);
    for (const PhysicsParticle& q : p->particles) {
        if (q.group != group)
            continue;
        s.mass += m;
        s.centre += m * q.position;
        s.velocity += m * q.velocity;
    }
    if (s.mass <= 0)
        return s;
    s.centre *= 1 / s.mass;
    s.velocity *= 1 / s.mass;
    float spin = 0;
    for (const PhysicsParticle& q : p->particles) {
        if (q.group != group)
            continue;
        const b2Vec2 r = q.position - s.centre;
        s.inertia += m * b2Dot(r, r);
        spin += m * b2Cross(r, q.velocity - s.velocity);
    }
    s.angularVelocity = s.inertia > 0 ? spin / s.inertia : 0;
    return s;
}

void PhysicsParticles_WriteData(const PhysicsParticles* p, IBuffer* buffer, uint32_t mask, int32_t first,
                                int32_t last, const PhysicsParticleGroup* group, float scale)
{
    const int32_t count = int32_t(p->particles.size());
    if (first < 0 || last > count || first >= last)
        return;
    const int32_t start = buffer->Seek(buffer_seek_relative, 0);
    for (int32_t i = first; i < last; ++i) {
        const PhysicsParticle& q = p->particles[size_t(i)];
        if (group && q.group != group)
            continue;
        if (mask & 1)
            buffer->Write(buffer_u32, DynValue_Real(q.flags));
        if (mask & 2) {
            buffer->Write(buffer_f32, DynValue_Real(q.position.x / scale));
            buffer->Write(buffer_f32, DynValue_Real(q.position.y / scale));
        }
        if (mask & 4) {
            buffer->Write(buffer_f32, DynValue_Real(q.velocity.x / scale));
            buffer->Write(buffer_f32, DynValue_Real(q.velocity.y / scale));
        }
        if (mask & 8) {
            const uint32_t argb = uint32_t(q.a) << 24 | uint32_t(q.r) << 16 | uint32_t(q.g) << 8 | uint32_t(q.b);
            buffer->Write(buffer_u32, DynValue_Real(argb));
        }
        if (mask & 16)
            buffer->Write(buffer_s32, DynValue_Real(q.category));
    }
    buffer->Seek(buffer_seek_start, start);
}
