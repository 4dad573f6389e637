// The weapon cards: the equipped gun's card in front of the other slot's; under touch controls the
// weapon-switch button under them and the fire button with the equipped gun's icon.
#include "game/scripts/Hud.h"

#include "game/scripts/ScreenSurfaces.h"

#include "game/scripts/Deactivation.h"
#include "game/scripts/FrameHelpers.h"
#include "game/scripts/MathHelpers.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(dt_factor);
QXS_VAR(guiRatio);
QXS_VAR(touch_X);
QXS_VAR(touch_Y);
QXS_VAR(touchFX);
QXS_VAR(touch_Visible);
QXS_VAR(p);
QXS_VAR(scnd);
QXS_VAR(type);
QXS_VAR(equipped);
QXS_VAR(scndSlot);
QXS_VAR(hudWeaponT);
QXS_VAR(hudWeaponCounter);
QXS_VAR(hudWeaponButtonT);
QXS_VAR(hudWeaponButtonCounter);
QXS_VAR(hudTactileT);
QXS_SCRIPT_REF(DrawHologram);
QXS_SCRIPT_REF(DrawHologramCentered);
QXS_SCRIPT_REF(UpdateUICounter);
QXS_SCRIPT_REF(GetTouchFXColor);
QXS_SCRIPT_REF(DrawTouchFXCentered);

constexpr double c_white = 16777215;
constexpr double c_black = 0;

} // namespace

void Hud_Weapon(GuiPass& pass)
{
    Instance& c = GameFrame::Current()->self;
    const Value dt = global[dt_factor];
    c[hudWeaponT] = approach(c[hudWeaponT], 0, dt);
    if (pass.tactile)
        c[hudWeaponT] = c[hudTactileT];
    c[hudWeaponCounter] = UpdateUICounter(c[hudWeaponT], c[hudWeaponCounter]);
    Hud_Fade(hudWeaponButtonT, hudWeaponButtonCounter, dt);

    const Value counter = c[hudWeaponCounter];
    const Value weapon = c[scnd];
    if (!(counter > 0) || weapon == -999999 || !op_instance_exists(weapon))
        return;
    const Value data = obj_DATA;
    const Value otherWeapon = of_silent(data)[scndSlot].get()[cycle(of_silent(data)[equipped].get()[c[p]], 1, 1)];
    const Value ratio = global[guiRatio];
    Value wx = pass.hudX + 74 * ratio, wy = pass.hudY + 2 * ratio;
    Value card = spr_HudWeaponBG, ox = 0, oy = 0;
    if (pass.tactile) {
        global[touch_Visible].Set(5, 1);
        wx = global[touch_X][5] - 15;
        wy = global[touch_Y][5] - 7;
        card = spr_HudWeaponBG_iOS;
        ox = -2;
        oy = -3;
    } else if (c[p] == 1) {
        wx -= 107 * ratio;
    }
    const Value frontType = of(weapon)[type];
    if (otherWeapon != -999999) {
        if (pass.tactile)
            DrawHologramCentered(spr_ButtonWeapon, 0, global[touch_X][5], global[touch_Y][5], c_white, counter, ratio,
                                 ratio, pass.hudButtonAlpha, pass.hudJitter);
        DrawHologram(card, 1, wx + ox, wy - 2 * ratio + oy, c_white, counter, ratio, ratio, pass.hudBarAlpha, pass.hudJitter);
        DrawHologram(spr_itemsGUI, of(otherWeapon)[type], wx + 2 * ratio, wy, c_white, counter - 1, ratio, ratio,
                     pass.hudBarAlpha, pass.hudJitter);
        DrawHologram(card, 0, wx + 2 * ratio + ox, wy + oy, c_white, counter - 2, ratio, ratio, pass.hudFullAlpha,
                     pass.hudJitter);
        DrawHologram(spr_itemsGUI, frontType, wx + 4 * ratio, wy + 2 * ratio,
                     GetTouchFXColor(c_white, c_black, global[touchFX][5]), counter - 3, ratio, ratio, pass.hudFullAlpha,
                     pass.hudJitter);
        if (pass.tactile)
            DrawTouchFXCentered(spr_itemsGUI, frontType, wx + 2 * ratio + 12, wy + 7, global[touchFX][5]);
    }
    if (pass.tactile && c[hudWeaponButtonCounter] > 0) {
        global[touch_Visible].Set(3, 1);
        const Value fx = global[touch_X][3], fy = global[touch_Y][3];
        DrawHologramCentered(spr_ButtonShoot, 0, fx, fy, c_white, counter - 3, ratio, ratio, pass.hudButtonAlpha,
                             pass.hudJitter);
        DrawHologramCentered(spr_itemsGUI, frontType, fx + 1, fy, GetTouchFXColor(c_white, c_black, global[touchFX][3]),
                             counter - 3, ratio, ratio, pass.hudIconAlpha, pass.hudJitter);
        DrawTouchFXCentered(spr_itemsGUI, frontType, fx + 1, fy, global[touchFX][3]);
    }
}

} // namespace game
