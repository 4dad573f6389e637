// The renderer's frame-to-frame values that scripts read.
#include "engine/Graphics/Graphics_FrameState.h"

int32_t Gfx_ApplicationSurfaceId = int32_t(0xFEEEDEADu);
double Gfx_FpsReal = 0.0;
bool Gfx_CullRectDirty = true;
int32_t Gfx_FrameNumber = 0;
