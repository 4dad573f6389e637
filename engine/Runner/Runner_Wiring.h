// Where every module meets the engine's life: what runs at module start, what registers the
// built-ins (in the order that fixes their indices), what prepares the game, and what frees each
// module at the end. Each list is one table in Runner_Wiring.cpp; a module adds its line there.
#pragma once

#include <span>

// One named call of a sequence. A null `run` marks a module this program does not have yet: its
// place is kept so the order (and the built-in indices) stay right when it comes.
struct RunnerModuleCall {
    const char* name;
    void (*run)();
};

// Runner_InitModules, in order.
std::span<const RunnerModuleCall> Runner_InitSequence();
// Runner_ShutdownIO, in order.
std::span<const RunnerModuleCall> Runner_ShutdownIOSequence();
// Runner_FreeAll, in exactly this order.
std::span<const RunnerModuleCall> Runner_FreeSequence();

// Builtins_RegisterAll: each registrar with the line printed before it ("" prints none).
struct BuiltinRegistrar {
    const char* line;
    const char* name;
    void (*run)();
};
std::span<const BuiltinRegistrar> Runner_BuiltinRegistrars();
void Builtins_RegisterAll();

// Installs the modules' preparation steps, the graphics start and the main loop (engine start).
void Runner_InstallModules();
