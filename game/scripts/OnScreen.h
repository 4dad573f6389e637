// On-screen tests: points, boxes and sprites against the cached rectangle of view 0; expanded
// wherever they are used.
#pragma once

#include "game/api/Game_Api.h"

namespace game {
namespace on_screen {

QXS_VAR(XView_0);
QXS_VAR(YView_0);
QXS_VAR(WView_0);
QXS_VAR(HView_0);
QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(x1);
QXS_VAR(x2);
QXS_VAR(y1);
QXS_VAR(y2);
QXS_BUILTIN(sprite_get_xoffset);
QXS_BUILTIN(sprite_get_yoffset);
QXS_BUILTIN(sprite_get_width);
QXS_BUILTIN(sprite_get_height);

inline Value ViewRight() { return global[XView_0] + global[WView_0]; }
inline Value ViewBottom() { return global[YView_0] + global[HView_0]; }

// The point within the view grown by m, edges included.
inline Value onscreen(const Value& px, const Value& py, const Value& m)
{
    if (px > ViewRight() + m)
        return 0;
    if (px < global[XView_0] - m)
        return 0;
    if (py < global[YView_0] - m)
        return 0;
    if (py > ViewBottom() + m)
        return 0;
    return 1;
}

// The instance's box (x1, y1)-(x2, y2) overlaps the view grown by m; touching is off screen.
inline Value onscreen_bounds(const Value& m)
{
    Instance& self = GameFrame::Current()->self;
    if (self[x2] > global[XView_0] - m && self[x1] < ViewRight() + m && self[y2] > global[YView_0] - m &&
        self[y1] < ViewBottom() + m)
        return 1;
    return 0;
}

inline Value onscreen_bounds_fast()
{
    return onscreen_bounds(0);
}

// The sprite drawn at (px, py) at one scale on both axes, unturned, overlaps the view.
inline Value onscreen_sprite(const Value& px, const Value& py, const Value& sprite, const Value& scale = 1)
{
    Value left = px - sprite_get_xoffset(sprite) * scale;
    Value top = py - sprite_get_yoffset(sprite) * scale;
    Value right = left + sprite_get_width(sprite) * scale;
    Value bottom = top + sprite_get_height(sprite) * scale;
    if (!(left < ViewRight()) || !(right > global[XView_0]) || !(bottom > global[YView_0]))
        return 0;
    return top < ViewBottom() ? 1 : 0;
}

// Off screen only when outside on both axes.
inline Value onscreenWid(const Value& px, const Value& py, const Value& w, const Value& h, const Value& m)
{
    int32_t c = 0;
    if (px > ViewRight() + m)
        c += 1;
    else if (px + w + m < global[XView_0])
        c += 1;
    if (py > ViewBottom() + m)
        c += 1;
    else if (py + h + m < global[YView_0])
        c += 1;
    return c == 2 ? 0 : 1;
}

// Pulls the instance into the view grown by m.
inline Value GetOnScreen(const Value& m)
{
    Instance& self = GameFrame::Current()->self;
    if (self[x] > ViewRight() + m)
        self[x] = ViewRight() + m;
    if (self[x] < global[XView_0] - m)
        self[x] = global[XView_0] - m;
    if (self[y] > ViewBottom() + m)
        self[y] = ViewBottom() + m;
    if (self[y] < global[YView_0] - m)
        self[y] = global[YView_0] - m;
    return 0;
}

} // namespace on_screen

using on_screen::GetOnScreen;
using on_screen::onscreen;
using on_screen::onscreen_bounds;
using on_screen::onscreen_bounds_fast;
using on_screen::onscreen_sprite;
using on_screen::onscreenWid;

} // namespace game
