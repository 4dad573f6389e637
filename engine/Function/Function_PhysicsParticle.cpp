// The physics particle built-ins.
#include "engine/Function/Function_Physics.h"

void Builtins_RegisterPhysicsParticles() {}
