// Touch regions: six entries a region (x1, y1, x2, y2, action, priority) in the calling instance's
// flat array, rebuilt from an empty list every frame. Border fills: one entry a fill in the global
// border arrays, painted and emptied by the screen border.
#include "game/scripts/TouchRegions.h"
#include "game/scripts/ScreenSurfaces.h"

#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(touch_region_array);
QXS_VAR(touch_region_cnt);
QXS_VAR(touch_controls_active);
QXS_VAR(controlMode);
QXS_VAR(border_sprite);
QXS_VAR(border_color);
QXS_VAR(border_alpha);
QXS_VAR(border_bmode);
QXS_VAR(border_cnt);
QXS_BUILTIN(event_perform);

} // namespace

// (x, y, w, h, action, [priority = 0]): registered only while this instance's touch controls are on.
QXS_SCRIPT(scr_touch_region_add)
{
    QXS_LINE(); if (!self[touch_controls_active])
        return 0;
    QXS_LINE(); Value i = self[touch_region_cnt];
    QXS_LINE(); if (IsMissing(i))
        i = 0;
    QXS_LINE(); Value x = arg(0), y = arg(1);
    QXS_LINE(); self[touch_region_array].Set(i + 5, argument_count() > 5 ? arg(5) : Value(0));
    QXS_LINE(); self[touch_region_array].Set(i + 4, arg(4));
    QXS_LINE(); self[touch_region_array].Set(i + 3, y + arg(3));
    QXS_LINE(); self[touch_region_array].Set(i + 2, x + arg(2));
    QXS_LINE(); self[touch_region_array].Set(i + 1, y);
    QXS_LINE(); self[touch_region_array].Set(i, x);
    QXS_LINE(); self[touch_region_cnt] = i + 6;
    return 0;
}

QXS_SCRIPT(scr_touch_region_reset)
{
    QXS_LINE(); self[touch_region_cnt] = 0;
    QXS_LINE(); self[touch_controls_active] = scr_tactileControlActive();
    return 0;
}

// Whether the on-screen touch controls are player one's control mode (the controller keeps one mode
// per player).
QXS_SCRIPT(scr_tactileControlActive)
{
    QXS_LINE(); const Value modes = of_silent(obj_SCREEN)[controlMode].get();
    QXS_LINE(); return modes.v.Kind() == KIND_ARRAY && modes[0] == 104 ? 1 : 0;
}

// (sprite, colour, alpha, blend mode): one more fill for the border; -4 keeps the current blend.
QXS_SCRIPT(scr_borderAddFill)
{
    QXS_LINE(); Value n = global[border_cnt];
    QXS_LINE(); if (IsMissing(n))
        n = 0;
    QXS_LINE(); global[border_sprite].Set(n, arg(0));
    QXS_LINE(); global[border_color].Set(n, arg(1));
    QXS_LINE(); global[border_alpha].Set(n, arg(2));
    QXS_LINE(); global[border_bmode].Set(n, arg(3));
    QXS_LINE(); global[border_cnt] = n + 1;
    return 0;
}

// The screen border, which the engine does not draw by itself.
QXS_SCRIPT(scr_borderDraw)
{
    QXS_LINE(); WITH (obj_iOSBezel) {
        event_perform(8, 64);
    }
    return 0;
}

} // namespace game
