// What the particle module's files share beyond its public header.
#pragma once

#include "engine/Particle/Particle_Main.h"

// The effect systems and types are forgotten with the tables that held them.
void Effect_ForgetTypes();
void Effect_ForgetSystems();
// The shape textures and regions are forgotten with the texture table and the data file.
void Particle_ForgetShapes();
// Draws particles first .. last of the system (either direction).
void Particle_DrawRange(CParticleSystem* system, int32_t first, int32_t last);

// The system table's own steps, which creating, clearing and destroying put together with the layers.
int32_t ParticleSystem_NewSlot();
void ParticleSystem_Reset(CParticleSystem* system);
void ParticleSystem_FreeSlot(int32_t id);
int32_t ParticleSystem_TableSize();
void ParticleSystem_ForgetPendingDepths();

// The engine's own shape images, generated at build time (tools/shapebake): a 16-byte "RAW "
// header (magic, width, height, 0) and 64 x 64 white pixels with the shape in the alpha channel.
constexpr int32_t kParticleShapeSide = 64;
constexpr int32_t kParticleShapeBytes = 16 + kParticleShapeSide * kParticleShapeSide * 4;
extern const uint8_t kParticleShapeImages[kParticleShapeCount][kParticleShapeBytes];
