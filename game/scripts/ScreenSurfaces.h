// The frame's surfaces and the target switches that keep the geometry of the current target
// (appScale, appPos, appW, appH, guiW, guiH, guiRatio); the game's blend and clear; the gamma set-up.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

// A value nothing has given yet: undefined, or a variable never assigned.
inline bool IsMissing(const Value& v)
{
    const uint32_t kind = v.v.Kind();
    return kind == KIND_UNDEFINED || kind == KIND_UNSET;
}

// An instance or object reference, or noone when nothing has been given.
inline Value InstanceOrNone(const Value& v)
{
    return IsMissing(v) ? Value(noone) : v;
}

// A value another part of the game keeps that may not have been given yet reads 0.
inline Value Num(const Value& v)
{
    return IsMissing(v) ? Value(0) : v;
}

QXS_DECLARE_SCRIPT(SurfaceControlInit)
QXS_DECLARE_SCRIPT(SurfaceCreate)
QXS_DECLARE_SCRIPT(SurfaceFree)
QXS_DECLARE_SCRIPT(SurfaceFreeList)
QXS_DECLARE_SCRIPT(ValidateSurface)
QXS_DECLARE_SCRIPT(SwitchToGameSurface)
QXS_DECLARE_SCRIPT(SwitchToGameSurface_prepare)
QXS_DECLARE_SCRIPT(SwitchToBackSurface)
QXS_DECLARE_SCRIPT(SwitchToBackSurface_prepare)
QXS_DECLARE_SCRIPT(SwitchToScreenSurface)
QXS_DECLARE_SCRIPT(RefreshBackSurface)
QXS_DECLARE_SCRIPT(RefreshBackSurface_switch)
QXS_DECLARE_SCRIPT(RefreshScreenSurface)
QXS_DECLARE_SCRIPT(ScreenSurfDraw)
QXS_DECLARE_SCRIPT(GammaSetup)
QXS_DECLARE_SCRIPT(scr_check_menu_fx)
QXS_DECLARE_SCRIPT(draw_set_blend_mode_FGR)
QXS_DECLARE_SCRIPT(draw_clear_alt)

} // namespace game
