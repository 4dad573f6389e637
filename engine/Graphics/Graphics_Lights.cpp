// The d3d light records and the shader-side light state.
#include "engine/Graphics/Graphics_Lights.h"

#include "engine/Graphics/Graphics_Draw.h"

D3DLight g_D3DLights[kD3DLightCount];
uint32_t g_D3DLightEnabledMask;
float g_D3DAmbient[4];
ShaderLightState g_ShaderLights;

void D3DLights_Reset()
{
    for (D3DLight& light : g_D3DLights)
        light = D3DLight{};
    g_D3DLightEnabledMask = 0;
    for (float& c : g_D3DAmbient)
        c = 0.0f;
    g_ShaderLights = ShaderLightState{};
}

void Light_DefineAmbient(uint32_t colour)
{
    Colour_ToFloats(colour, g_D3DAmbient);
    g_D3DAmbient[3] = 1.0f;
}

void Light_DefineDirection(int index, uint32_t colour, float dx, float dy, float dz)
{
    D3DLight& light = g_D3DLights[index & 7];
    light.colour = colour;
    light.x = dx;
    light.y = dy;
    light.z = dz;
    light.w = 0.0f;
    // Directional lights reach everything.
    light.range = 1000000.0f;
    light.type = D3DLight_Directional;
}

void Light_DefinePoint(int index, uint32_t colour, float x, float y, float z, float range)
{
    D3DLight& light = g_D3DLights[index & 7];
    light.colour = colour;
    light.x = x;
    light.y = y;
    light.z = z;
    light.w = 1.0f;
    // A point light keeps a positive reach.
    light.range = range > 0.0f ? range : 0.001f;
    light.type = D3DLight_Point;
}

void Light_Enable(int index, bool on)
{
    const uint32_t bit = 1u << (index & 7);
    g_D3DLightEnabledMask = on ? g_D3DLightEnabledMask | bit : g_D3DLightEnabledMask & ~bit;
}

bool Light_IsEnabled(int index)
{
    return (g_D3DLightEnabledMask >> (index & 7) & 1u) != 0;
}

int Light_EnabledCount()
{
    int directional = 0, point = 0;
    for (int i = 0; i < kD3DLightCount; ++i) {
        if (!Light_IsEnabled(i))
            continue;
        if (g_D3DLights[i].type == D3DLight_Directional)
            ++directional;
        else if (g_D3DLights[i].type == D3DLight_Point)
            ++point;
    }
    return directional > point ? directional : point;
}
