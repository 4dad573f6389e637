// The drag-and-drop action built-ins (action_*): one ready-made step each for the calling instance,
// over the same engine operations as the script built-ins, with the relative mode.
#pragma once

#include "engine/Function/Function_Common.h"

#include <cstdint>

// Empties the action particle state, then registers the action names in their fixed order.
void Builtins_RegisterAction();

// One action built-in: its name, body and argument count.
struct ActionBuiltin {
    const char* name;
    BuiltinFunction function;
    int32_t argCount;
};

// The action families, each closed by an entry with a null name: motion, paths, instances,
// sprites, sounds, rooms and timing; tests, scripts, score, lives, health, messages and resources;
// particles, drawing and platform actions.
extern const ActionBuiltin g_ActionMotion[];
extern const ActionBuiltin g_ActionTests[];
extern const ActionBuiltin g_ActionDrawing[];

// In relative mode a position is an offset from the calling instance.
void Action_RelativePosition(const CGameInstance* self, float* x, float* y);
// In relative mode the value is added to the current one.
double Action_RelativeValue(double value, double current);

// A value's text with '#' as a line break (MEM_FREE it).
char* Action_HashText(const DynValue& value);
// The actions that do nothing on this platform.
BUILTIN(F_ActionNothing);

// The action particle system and its type and emitter slots, all empty.
void Action_ResetParticles();
