// The eight d3d lights and the ambient colour, kept twice: the renderer's own records, which the
// default lit programs read, and the shader-side light state that the light built-ins write and
// user shaders read.
#pragma once

#include <cstdint>

constexpr int kD3DLightCount = 8;

enum { D3DLight_Directional = 0, D3DLight_Point = 1 };

// The renderer's record of one light.
struct D3DLight {
    int type;
    uint32_t colour;   // alpha 255 in bits 24-31
    float x, y, z, w;  // direction (dx, dy, dz, 0) of a directional light, position (x, y, z, 1) of a point light
    float range;
};

extern D3DLight g_D3DLights[kD3DLightCount];
extern uint32_t g_D3DLightEnabledMask;
extern float g_D3DAmbient[4];

void Light_DefineAmbient(uint32_t colour);
void Light_DefineDirection(int index, uint32_t colour, float dx, float dy, float dz);
void Light_DefinePoint(int index, uint32_t colour, float x, float y, float z, float range);
void Light_Enable(int index, bool on);
bool Light_IsEnabled(int index);
// The larger of the numbers of enabled directional and enabled point lights.
int Light_EnabledCount();

// What user shaders receive as their light uniforms.
struct ShaderLightState {
    float direction[kD3DLightCount][4];  // negated unit direction and 1; zeros for a point light
    float position[kD3DLightCount][4];   // x, y, z and range; zeros for a directional light
    float colour[kD3DLightCount][4];     // red, green, blue fractions and 1
    int32_t enabled[kD3DLightCount];
    int32_t type[kD3DLightCount];
    int32_t lightingEnabled;
    uint32_t ambientColour;
};

extern ShaderLightState g_ShaderLights;

// All lights off and black, no ambient light, lighting off.
void D3DLights_Reset();
