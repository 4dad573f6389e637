// The d3d light table.
#include "engine/Graphics/Graphics_Lights.h"

D3DLight g_D3DLights[kD3DLightCount];
uint32_t g_D3DAmbientColour;

void D3DLights_Reset()
{
    for (D3DLight& light : g_D3DLights)
        light = D3DLight{};
    g_D3DAmbientColour = 0;
}
