// The world's particles and particle groups. This library has no particle system: the engine
// keeps its own least one: particles with flags, colour, category and group that move freely
// under the world's gravity (no pressure, no contacts), groups built from a pending definition,
// and the settings scripts read back.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

struct PhysicsParticles;

PhysicsParticles* PhysicsParticles_Create();
void PhysicsParticles_Free(PhysicsParticles* particles);
// Moves every particle one step under the gravity (metres per second squared).
void PhysicsParticles_Step(PhysicsParticles* particles, const b2Vec2& gravity, float seconds);
