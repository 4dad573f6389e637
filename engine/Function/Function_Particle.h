// The particle and effect built-ins.
#pragma once

// Registers the 64 names with their argument counts in their fixed order; the three layer
// built-ins of systems only while the layer-game flag is set (61 names otherwise).
void Particles_RegisterFunctions();
