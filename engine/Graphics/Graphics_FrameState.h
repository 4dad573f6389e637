// What the renderer keeps from frame to frame that scripts read: the application surface's id,
// the measured frame rate, and whether the room-space culling rectangle is out of date.
#pragma once

#include <cstdint>

// 0xFEEEDEAD until the surface is made.
extern int32_t Gfx_ApplicationSurfaceId;
// Updated once per frame by the frame-end overlay.
extern double Gfx_FpsReal;
// The renderer's frame counter, advanced once per frame end (glyph caches stamp cells with it).
extern int32_t Gfx_FrameNumber;
// Set by every view rectangle, port or angle change; the renderer recomputes and clears it.
extern bool Gfx_CullRectDirty;

inline void Gfx_MarkCullRectDirty()
{
    Gfx_CullRectDirty = true;
}
