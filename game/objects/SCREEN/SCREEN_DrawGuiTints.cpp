// Screen-wide feedback on the game surface: the darkness that deepens at low health, the pulsing
// almost-dead tint, the flash gameplay asks for and the cinematic bars; the screen border repeats
// each over the margins.
#include "game/objects/SCREEN/SCREEN_Draw.h"
#include "game/scripts/ScreenSurfaces.h"
#include "game/objects/SCREEN/SCREEN_DrawGui.h"
#include "game/scripts/FrameHelpers.h"
#include "game/scripts/MathHelpers.h"
#include "game/scripts/TouchRegions.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

using namespace screen_draw;

QXS_VAR(dt_factor);
QXS_VAR(roomT);
QXS_VAR(appPos);
QXS_VAR(appW);
QXS_VAR(appH);
QXS_VAR(appScale);
QXS_VAR(viewRatio);
QXS_VAR(patina);
QXS_VAR(patinaAlpha);
QXS_VAR(almostDeadPatinaAlpha);
QXS_VAR(screenFlashT);
QXS_VAR(screenFlashColor);
QXS_VAR(screenFlashAlpha);
QXS_VAR(letterboxT);
QXS_VAR(letterboxCounter);
QXS_VAR(border_letterbox);
QXS_VAR(p);
QXS_VAR(hp);
QXS_VAR(twoHpMod);
QXS_BUILTIN(draw_set_alpha);
QXS_BUILTIN(draw_sprite_stretched);
QXS_BUILTIN(draw_sprite_ext);
QXS_BUILTIN(instance_exists);
QXS_BUILTIN(abs);
QXS_BUILTIN(min);
QXS_BUILTIN(clamp);

} // namespace

void Gui_Tints(GuiPass& pass)
{
    Instance& screen = GameFrame::Current()->self;
    const Value dt = global[dt_factor];
    const Value pos = global[appPos];

    Value target = 0;
    WITH (obj_char) {
        Instance& c = GameFrame::Current()->self;
        if (c[p] == 0) {
            if (c[hp] <= 2 && !c[twoHpMod])
                target = 0.6;
            if (c[hp] <= 1)
                target = 0.8;
        }
    }
    screen[patinaAlpha] = approach(Num(screen[patinaAlpha]), target, dt / 30);
    draw_set_alpha(screen[patinaAlpha]);
    const Value patinaSprite = IsMissing(global[patina].get()) ? Value(spr_darkness) : global[patina].get();
    draw_sprite_stretched(patinaSprite, 0, pos[0], pos[1], global[appW], global[appH]);
    if (screen[patinaAlpha] > 0)
        scr_borderAddFill(spr_BlackPixel, c_white, screen[patinaAlpha] * 0.75, -4);
    draw_set_alpha(1);

    const Value almost = Num(screen[almostDeadPatinaAlpha]);
    if (almost > 0) {
        draw_set_alpha(abs(global[roomT] % 2) == 0 ? almost / 1.4 : almost);
        draw_sprite_stretched(spr_AlmostDeadPatina, 0, pos[0], pos[1], global[appW], global[appH]);
        draw_set_alpha(1);
    }
    if (!instance_exists(obj_masterMuffler))
        screen[almostDeadPatinaAlpha] = approach(almost, 0, 0.2);

    if (Num(global[screenFlashT]) > 0) {
        draw_sprite_ext(spr_WhitePixel, 0, pos[0], pos[1], global[appW], global[appH], 0, global[screenFlashColor],
                        global[screenFlashAlpha]);
        scr_borderAddFill(spr_WhitePixel, global[screenFlashColor], global[screenFlashAlpha], -4);
        if (!ActionIsPaused())
            global[screenFlashT] = global[screenFlashT] - dt;
    }

    pass.letterbox = 0;
    if (instance_exists(obj_Menus))
        return;
    Value counter = Num(screen[letterboxCounter]);
    if (Num(screen[letterboxT]) > 0) {
        counter += dt;
    } else {
        counter = min(counter, 31);
        counter = approach(counter, 0, dt * 1.5);
    }
    screen[letterboxCounter] = counter;
    screen[letterboxT] = approach(Num(screen[letterboxT]), 0, dt);
    if (counter > 0) {
        const Value k = Curve_Hermite(0, 1, clamp(counter / 30, 0, 1));
        const Value h = 44 * global[appScale] * k;
        global[border_letterbox] = h;
        if (!(Num(global[viewRatio]) < 1.64)) {
            draw_sprite_ext(spr_BlackPixel, 0, pos[0], pos[1], global[appW], h, 0, c_white, 1);
            draw_sprite_ext(spr_BlackPixel, 0, pos[0], pos[3] - h, global[appW], h, 0, c_white, 1);
        }
        pass.letterbox = 1;
    }
}

} // namespace game
