// The on-screen buttons of the HUD under touch controls (dash, interact, attack, pause, map) and the
// virtual move stick. Drawing a button marks it present for the touch input mapping.
#include "game/scripts/Hud.h"

#include "game/scripts/ScreenSurfaces.h"

#include "game/scripts/TouchRegions.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(dt_factor);
QXS_VAR(id);
QXS_VAR(guiRatio);
QXS_VAR(vw);
QXS_VAR(touch_X);
QXS_VAR(touch_Y);
QXS_VAR(touchFX);
QXS_VAR(touch_Visible);
QXS_VAR(interactActivated);
QXS_VAR(interactActivated_old);
QXS_VAR(developerMode);
QXS_VAR(brkDeveloperMode);
QXS_VAR(bezel_editor_enabled);
QXS_VAR(roomSelect);
QXS_VAR(bezeledOpen);
QXS_VAR(companionShell);
QXS_VAR(playerHasMap);
QXS_VAR(hudTactileCounter);
QXS_VAR(hudInteractT);
QXS_VAR(hudInteractCounter);
QXS_VAR(hudDashCounter);
QXS_VAR(hudAttackCounter);
QXS_SCRIPT_REF(scr_drawMoveControl);
QXS_SCRIPT_REF(DrawHologramCentered);
QXS_SCRIPT_REF(GetTouchFXColor);
QXS_SCRIPT_REF(DrawTouchFXCentered);

constexpr double c_white = 16777215;
constexpr double c_black = 0;

void Button(const GuiPass& pass, int32_t i, int32_t base, const Value& icon, const Value& frame, const Value& iconTime,
            double ox, double oy, double ex, double ey, const Value& echoFrame, const Value& fade)
{
    const Value ratio = global[guiRatio];
    const Value bx = global[touch_X][i], by = global[touch_Y][i], fx = global[touchFX][i];
    global[touch_Visible].Set(i, 1);
    DrawHologramCentered(base, 0, bx, by, c_white, fade, ratio, ratio, pass.hudButtonAlpha, pass.hudJitter);
    DrawHologramCentered(icon, frame, bx + ox, by + oy, GetTouchFXColor(c_white, c_black, fx), iconTime, ratio, ratio,
                         pass.hudIconAlpha, pass.hudJitter);
    DrawTouchFXCentered(icon, echoFrame, bx + ex, by + ey, fx);
}

} // namespace

void Hud_TouchButtons(GuiPass& pass)
{
    Instance& c = GameFrame::Current()->self;
    Instance& screen = GameFrame::Current()->other;
    const Value fade = c[hudTactileCounter];
    if (!(fade > 0) || !pass.tactile)
        return;
    const Value ratio = global[guiRatio];
    // Developer buttons, drawn and registered by the controller.
    if (Num(global[developerMode]) || Num(global[brkDeveloperMode])) {
        WITH (screen[id]) {
            DrawHologramCentered(spr_HudTeleport, 0, global[vw] / 2 - 20, 20, c_white, fade, ratio, ratio,
                                 screen[roomSelect] ? 1 : 0.7, pass.hudJitter);
            scr_touch_region_add(global[vw] / 2 - 36, 4, 32, 32, 2, 2);
        }
    }
    if (Num(global[bezel_editor_enabled])) {
        WITH (screen[id]) {
            DrawHologramCentered(spr_HudBezeled, 0, global[vw] / 2 + 20, 20, c_white, fade, ratio, ratio,
                                 screen[bezeledOpen] ? 1 : 0.7, pass.hudJitter);
            scr_touch_region_add(global[vw] / 2 + 4, 4, 32, 32, 1, 2);
        }
    }
    if (c[hudDashCounter] > 0)
        Button(pass, 0, spr_ButtonDash, spr_HudDash, 0, fade, 0, 0, -0.5, 0, 0, fade);
    if (c[hudInteractCounter] > 0) {
        Value icon = spr_HudGhosts;
        Value frame = of_silent(obj_DATA)[companionShell];
        if (global[interactActivated] > 0) {
            icon = spr_HudInteract;
            frame = c[hudInteractCounter] / (10 / (global[dt_factor] * 2));
        }
        if (global[interactActivated] != global[interactActivated_old]) {
            global[interactActivated_old] = global[interactActivated];
            c[hudInteractCounter] = 0;
            c[hudInteractT] = 0;
        }
        if (c[hudInteractCounter] > 0)
            Button(pass, 2, spr_ButtonSpecial, icon, frame, c[hudInteractCounter], 0, -2, -0.5, -3, 0, fade);
    }
    if (c[hudAttackCounter] > 0)
        Button(pass, 1, spr_ButtonSword, spr_HudSword, 0, fade, 0, 0, 0.5, 0, 0, fade);
    Button(pass, 8, spr_ButtonPause, spr_HudPause, 0, fade, 0, 0, 0, 0, 0, fade);
    if (of_silent(obj_DATA)[playerHasMap])
        Button(pass, 7, spr_ButtonPause, spr_HudMap, 0, fade, 0, 0, 0, 0, 0, fade);
    if (pass.hudShown == 1)
        scr_drawMoveControl();
}

} // namespace game
