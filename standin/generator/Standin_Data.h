// Builds the stand-in game data file from the manifest: the same manifest and tones give the same
// bytes.
#pragma once

#include "standin/generator/Standin_Manifest.h"

#include <cstdint>
#include <vector>

// One tone of the shared set the sounds play, as the tone writer's arguments. Sounds of a kind share
// the tones of that kind (chosen by name), which keeps the file small.
struct StandinTone {
    StandinSoundKind kind;
    int channels;
    long rate;
    long frames;
    double frequency;
};
const std::vector<StandinTone>& Standin_Tones();

// The data file. `oggs` holds the encoded tones, one per entry of Standin_Tones().
std::vector<uint8_t> Standin_BuildDataFile(const StandinManifest& manifest, const std::vector<std::vector<uint8_t>>& oggs);

// The placeholder sprite frames are drawn at most this many pixels wide or high on the texture
// pages and stretched to the sprite's size when drawn.
constexpr int kStandinThumbnail = 16;
