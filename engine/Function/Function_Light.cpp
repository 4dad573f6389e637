// Light definition built-ins: directional and point lights, switching lights and lighting, the
// ambient colour. Each writes the shader-side light state and tells the renderer's light records.
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Graphics.h"
#include "engine/Graphics/Graphics_GpuState.h"
#include "engine/Graphics/Graphics_Lights.h"

#include <cmath>

namespace {

// 1/255 in single precision.
constexpr float kByteToFraction = 0.003921569f;

// False (with the report) when the index names no light; negatives fail the unsigned compare.
bool LightIndexValid(int32_t index)
{
    if (uint32_t(index) < uint32_t(kD3DLightCount))
        return true;
    Error_ShowRuntime("Light index out of range - must be between 0 and 7 (inclusive)", false);
    return false;
}

void SetShaderColour(int index, uint32_t colour)
{
    float* c = g_ShaderLights.colour[index];
    c[0] = float(colour & 0xFF) * kByteToFraction;
    c[1] = float(colour >> 8 & 0xFF) * kByteToFraction;
    c[2] = float(colour >> 16 & 0xFF) * kByteToFraction;
    c[3] = 1.0f;
}

void Set4(float* out, float a, float b, float c, float d)
{
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out[3] = d;
}

} // namespace

BUILTIN(F_DrawLightDefineAmbient)
{
    const uint32_t colour = uint32_t(QVGI32(args, 0));
    g_ShaderLights.ambientColour = colour;
    Light_DefineAmbient(colour);
}

BUILTIN(F_DrawLightDefineDirection)
{
    const int32_t index = QVGI32(args, 0);
    if (!LightIndexValid(index))
        return;
    float nx = QVGF(args, 1), ny = QVGF(args, 2), nz = QVGF(args, 3);
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= length;
    ny /= length;
    nz /= length;
    const uint32_t colour = uint32_t(QVGI32(args, 4));
    Set4(g_ShaderLights.direction[index], -nx, -ny, -nz, 1.0f);
    SetShaderColour(index, colour);
    Set4(g_ShaderLights.position[index], 0.0f, 0.0f, 0.0f, 0.0f);
    g_ShaderLights.type[index] = D3DLight_Directional;
    Light_DefineDirection(index, colour | 0xFF000000u, nx, ny, nz);
}

BUILTIN(F_DrawLightDefinePoint)
{
    const int32_t index = QVGI32(args, 0);
    if (!LightIndexValid(index))
        return;
    const float x = QVGF(args, 1), y = QVGF(args, 2), z = QVGF(args, 3), range = QVGF(args, 4);
    const uint32_t colour = uint32_t(QVGI32(args, 5));
    Set4(g_ShaderLights.position[index], x, y, z, range);
    Set4(g_ShaderLights.direction[index], 0.0f, 0.0f, 0.0f, 0.0f);
    SetShaderColour(index, colour);
    g_ShaderLights.type[index] = D3DLight_Point;
    Light_DefinePoint(index, colour | 0xFF000000u, x, y, z, range);
}

BUILTIN(F_DrawLightEnable)
{
    const int32_t index = QVGI32(args, 0);
    if (!LightIndexValid(index))
        return;
    const bool on = QVGB(args, 1);
    g_ShaderLights.enabled[index] = on ? 1 : 0;
    Light_Enable(index, on);
}

BUILTIN(F_DrawSetLighting)
{
    const bool on = QVGB(args, 0);
    g_ShaderLights.lightingEnabled = on ? 1 : 0;
    Gfx_SetLighting(on);
}

void Light_RegisterFunctions()
{
    Code_Function_Add("draw_light_define_ambient", F_DrawLightDefineAmbient, 1);
    Code_Function_Add("draw_light_define_direction", F_DrawLightDefineDirection, 5);
    Code_Function_Add("draw_light_define_point", F_DrawLightDefinePoint, 6);
    Code_Function_Add("draw_light_enable", F_DrawLightEnable, 2);
    Code_Function_Add("draw_set_lighting", F_DrawSetLighting, 1);
}
