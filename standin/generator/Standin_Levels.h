// The stand-in world's level files: for each level of the manifest, its level text and the floor
// and wall sketch images, at the lower-case relative paths the game opens on iOS.
#pragma once

#include "standin/generator/Standin_Manifest.h"

#include <string>
#include <vector>

// The level file's text: settings with the room's size, then one section per object type.
std::string Standin_LevelText(const StandinManifest& manifest, const StandinLevel& level);
// A PNG of w x h RGBA pixels (bytes R, G, B, A, rows top first).
std::vector<uint8_t> Standin_EncodePNG(const std::vector<uint8_t>& rgba, int32_t w, int32_t h);
// Writes every level's three files below `folder` (made as needed); false with `error` on a failure.
bool Standin_WriteLevels(const StandinManifest& manifest, const std::string& folder, std::string& error);
