// The engine's own particle layer of the physics world.
#include "engine/Physics/Physics_Particles.h"

struct PhysicsParticles {
};

PhysicsParticles* PhysicsParticles_Create()
{
    return new PhysicsParticles;
}

void PhysicsParticles_Free(PhysicsParticles* particles)
{
    delete particles;
}

void PhysicsParticles_Step(PhysicsParticles*, const b2Vec2&, float) {}
