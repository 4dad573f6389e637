// The eight d3d lights and the ambient colour that the draw_light_* built-ins keep and the shaders
// read.
#pragma once

#include <cstdint>

constexpr int kD3DLightCount = 8;

enum { D3DLight_Directional = 0, D3DLight_Point = 1 };

struct D3DLight {
    int type;
    bool enabled;
    float x, y, z;      // direction of a directional light, position of a point light
    float range;
    uint32_t colour;
};

extern D3DLight g_D3DLights[kD3DLightCount];
extern uint32_t g_D3DAmbientColour;

// All lights off and black, no ambient light.
void D3DLights_Reset();
