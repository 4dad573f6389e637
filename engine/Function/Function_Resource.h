// The resource built-ins: queries and edits of sprites, backgrounds, fonts, sounds, scripts, paths,
// time lines, objects and rooms, texture residency and asset lookup, with their registrar.
#pragma once

#include "engine/Function/Function_Common.h"

#include <cstdint>

// Registers every resource built-in in its fixed order. The names and argument counts depend on the
// data file's header generation (800 or 700) and on the layer-game flag.
void Resource_RegisterFunctions();

// The families of the registrar, each in its own order; `generation` is 800 or 700.
void Resource_RegisterSpriteQueries();
void Resource_RegisterSpriteCreation(uint32_t generation);
void Resource_RegisterSpritePrefetch();
void Resource_RegisterSpriteSpeed();
void Resource_RegisterBackgrounds(uint32_t generation);
void Resource_RegisterBackgroundPrefetch();
void Resource_RegisterTextures();
void Resource_RegisterSounds();
void Resource_RegisterFonts();
void Resource_RegisterScripts();
void Resource_RegisterPaths();
void Resource_RegisterTimeLines();
void Resource_RegisterObjects(bool layerGame);
void Resource_RegisterRooms(bool layerGame);
void Resource_RegisterAssets();
