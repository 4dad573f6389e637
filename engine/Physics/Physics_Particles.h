// The world's particles and particle groups. This library has no particle system: the engine
// keeps its own least one. Particles carry flags, a colour, a category and their group, and move
// freely under the world's gravity (no pressure, no contacts with each other or with bodies);
// groups are filled with particles on a grid from a shape, as the particle library did; the
// system's settings are kept for scripts to read back. Units are metres and radians.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

class CSprite;
class IBuffer;

// Flag bits the layer acts on.
constexpr uint32_t PHYSICS_PARTICLE_ZOMBIE = 1u << 1;   // removed at the next step
constexpr uint32_t PHYSICS_PARTICLE_WALL = 1u << 2;     // never moves

struct PhysicsParticleGroup;

struct PhysicsParticle {
    uint32_t flags;
    b2Vec2 position;
    b2Vec2 velocity;
    uint8_t r, g, b, a;
    int32_t category;
    PhysicsParticleGroup* group;
};

struct PhysicsParticleGroup {
    uint32_t groupFlags = 0;
    b2Transform transform;
    float strength = 1;
};

// The group being assembled step by step by the group built-ins.
struct PhysicsParticleGroupDef {
    uint32_t flags = 0;
    uint32_t groupFlags = 0;
    b2Vec2 position{0, 0};
    float angle = 0;
    b2Vec2 linearVelocity{0, 0};
    float angularVelocity = 0;
    uint8_t r = 0, g = 0, b = 0, a = 0;
    float strength = 1;
    bool destroyAutomatically = true;
    int32_t category = 0;
    // The shape: none, a circle, a box, or a polygon of up to 8 points.
    enum Shape { SHAPE_NONE, SHAPE_CIRCLE, SHAPE_BOX, SHAPE_POLYGON } shape = SHAPE_NONE;
    float radius = 0;
    float halfWidth = 0, halfHeight = 0;
    std::vector<b2Vec2> points;
};

struct PhysicsParticles {
    std::vector<PhysicsParticle> particles;
    std::vector<PhysicsParticleGroup*> groups;   // a group's id is its slot; empty slots are null
    PhysicsParticleGroupDef pending;
    int32_t maxCount = 0;                         // 0: no limit
    float radius = 1;
    float density = 1;
    float damping = 1;
    float gravityScale = 1;
};

PhysicsParticles* PhysicsParticles_Create();
void PhysicsParticles_Free(PhysicsParticles* particles);
// Moves every particle one step under the gravity and removes the zombies.
void PhysicsParticles_Step(PhysicsParticles* particles, const b2Vec2& gravity, float seconds);

// A particle's index, or -1 when the system is full.
int32_t PhysicsParticles_Create(PhysicsParticles* p, uint32_t flags, const b2Vec2& position, const b2Vec2& velocity,
                                uint32_t colour, float alpha, int32_t category);
// Colour bytes of a script colour (red in the low byte) and an alpha of 0 to 1.
void PhysicsParticles_SetColour(uint8_t* rgba, uint32_t colour, float alpha);
// Creates the pending group; its slot.
int32_t PhysicsParticles_EndGroup(PhysicsParticles* p);
PhysicsParticleGroup* PhysicsParticles_Group(const PhysicsParticles* p, int32_t id);
// Particles inside the shape placed by the transform become zombies; how many.
int32_t PhysicsParticles_DeleteInShape(PhysicsParticles* p, const b2Shape& shape, const b2Transform& transform);
// Group statistics over its live particles.
int32_t PhysicsParticles_GroupCount(const PhysicsParticles* p, const PhysicsParticleGroup* group);
float PhysicsParticles_ParticleMass(const PhysicsParticles* p);
struct PhysicsGroupStatistics {
    float mass, inertia;
    b2Vec2 centre, velocity;
    float angularVelocity;
};
PhysicsGroupStatistics PhysicsParticles_GroupStatistics(const PhysicsParticles* p, const PhysicsParticleGroup* group);
// Records of the particles [first, last) whose group is the given one (any when null), fields by
// the mask, from the buffer's position, which is then put back.
void PhysicsParticles_WriteData(const PhysicsParticles* p, IBuffer* buffer, uint32_t mask, int32_t first,
                                int32_t last, const PhysicsParticleGroup* group, float scale);
