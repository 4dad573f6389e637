// The physics built-ins: world, bodies, fixtures, joints and particles.
#pragma once

// Registers the 98 physics_* built-ins.
void Builtins_RegisterPhysics();
// The groups of them, in registration order.
void Builtins_RegisterPhysicsWorld();
void Builtins_RegisterPhysicsJoints();
void Builtins_RegisterPhysicsParticles();
