// The inventory's loadout page: the two weapon slots, the skill, health-pack, special and gearbit
// panels, and while a slot is being filled (or at the weapon vendor) the grid of the eight pack
// weapons; the vendors' pictures behind the page in their modes.
#include "game/objects/SCREEN/SCREEN_Draw.h"
#include "game/objects/SCREEN/SCREEN_DrawGui.h"
#include "game/scripts/MathHelpers.h"
#include "game/scripts/TouchRegions.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

using namespace screen_draw;

QXS_VAR(guiRatio);
QXS_VAR(guiW);
QXS_VAR(appPos);
QXS_VAR(inventoryLoadoutMode);
QXS_VAR(inventoryLoadoutSlot);
QXS_VAR(inventoryLoadoutSelection);
QXS_VAR(lastInventoryLoadoutSlot);
QXS_VAR(inventoryLoadoutCenter);
QXS_VAR(loadoutGearbitShowCounter);
QXS_VAR(inventoryWeaponFlash1T);
QXS_VAR(inventoryWeaponFlash2T);
QXS_VAR(scndSlot);
QXS_VAR(type);
QXS_VAR(upgraded);
QXS_BUILTIN(draw_sprite_ext);
QXS_BUILTIN(sprite_get_width);
QXS_BUILTIN(sprite_get_height);
QXS_BUILTIN(merge_colour);
QXS_BUILTIN(clamp);
QXS_BUILTIN(abs);
QXS_BUILTIN(min);
QXS_SCRIPT_REF(DrawHologram);
QXS_SCRIPT_REF(DrawInvWeapon);
QXS_SCRIPT_REF(DrawInvSkill);
QXS_SCRIPT_REF(DrawInvHealthPacks);
QXS_SCRIPT_REF(DrawInvSpecial);
QXS_SCRIPT_REF(DrawInvGearbits);
QXS_SCRIPT_REF(DrawInvPreviewGIF);
QXS_SCRIPT_REF(DrawInvPurchaseFlourish);
QXS_SCRIPT_REF(GetContiguousPackWeapon);
QXS_SCRIPT_REF(scr_touch_flash_draw);

constexpr double c_yellow = 65535;

const int32_t kVendorPictures[6] = {-1, spr_InvVendorSword, spr_InvVendorDash, spr_InvVendorHealth,
                                    spr_InvVendorSpecial, spr_InvVendorWeapon};

// The weapon vendor's preview of a weapon type.
Value Preview(const Value& weapon)
{
    if (weapon == -999999 || IsMissing(weapon))
        return spr_none;
    const double previews[][2] = {{1, spr_InvPreviewWeapon_Pistol},       {41, spr_InvPreviewWeapon_Shotgun},
                                  {21, spr_InvPreviewWeapon_Railgun},     {2, spr_InvPreviewWeapon_Dedirer},
                                  {43, spr_InvPreviewWeapon_Blunderbuss}, {23, spr_InvPreviewWeapon_RailgunBlast},
                                  {7, spr_InvPreviewWeapon_ZodSword},     {8, spr_InvPreviewWeapon_CrystalGun}};
    const Value kind = of(weapon)[type];
    for (const auto& p : previews)
        if (kind == p[0])
            return p[1];
    return spr_none;
}

} // namespace

void Gui_LoadoutPage(GuiPass& pass)
{
    Instance& screen = GameFrame::Current()->self;
    const Value r = global[guiRatio];
    const Value pos = global[appPos];
    const Value mode = Num(screen[inventoryLoadoutMode]);
    const Value slot = Num(screen[inventoryLoadoutSlot]);
    const Value selection = Num(screen[inventoryLoadoutSelection]);
    const Value center = Num(screen[inventoryLoadoutCenter]);
    Value slots = of_silent(obj_DATA)[scndSlot];
    if (IsMissing(slots)) {
        slots = Value();
        slots.Set(1, -999999);
        slots.Set(0, -999999);
    }
    const Value pageT = pass.pageT;

    Value shift = 0, c = clamp(center / 12, 0, 1);
    if (mode == 0) {
        c = clamp(center / 6, 0, 1);
        shift = -48;
    } else {
        c = 1;
        shift = mode == 5 ? 34 : 48;
    }
    const Value lx = pos[0] + Curve_Coserp(global[guiW] / 2, global[guiW] / 2 + shift * r, c);
    const Value ly = pos[1] + 56 * r;
    if (mode > 0) {
        DrawHologram(spr_InvVendorBG, 0, lx - 128 * r, ly - 16 * r, c_white, pageT - 2, r, r, 1, r);
        const int32_t picture = mode.i32() >= 1 && mode.i32() <= 5 ? kVendorPictures[mode.i32()] : -1;
        if (picture >= 0)
            draw_sprite_ext(picture, 0, pos[0], pos[1], r, r, 0, c_white, clamp(pageT / 5, 0, 1));
    }
    Value sx = lx + 32 * r;
    if (mode == 5)
        sx -= 56 * r;
    const Value sy = ly;
    if (mode == 0)
        DrawHologram(spr_InvBG_line_Weapon, 0, sx + 8 * r, sy + 21 * r, c_white, pageT - 6, r, r, 1, r);

    // The two slots: the equipped weapons, or the one under the grid's cursor while a slot is filled.
    Value weapon = slots[0];
    bool highlight = (mode == 0 && slot == -1 && selection == 0) || slot == 0 || mode == 5;
    if (slot == 0 || mode == 5)
        weapon = GetContiguousPackWeapon(selection);
    if (pass.tactile && slot == -1 && mode == 0)
        highlight = false;
    DrawInvWeapon(sx, sy, weapon, pageT - 2, highlight ? 1 : 0);
    if (mode == 0) {
        if (pageT > 5)
            scr_touch_region_add(sx, sy, 80, 40, 22);
        screen[inventoryWeaponFlash1T] = scr_touch_flash_draw(Num(screen[inventoryWeaponFlash1T]), sx, sy, 80, 40);
    }
    weapon = slots[1];
    highlight = false;
    if (mode == 0 && ((slot == -1 && selection == 1) || slot == 1)) {
        highlight = true;
        if (slot == 1)
            weapon = GetContiguousPackWeapon(selection);
    }
    if (pass.tactile && slot == -1 && mode == 0)
        highlight = false;
    DrawInvWeapon(sx, sy + 48 * r, weapon, pageT - 4, highlight ? 1 : 0);
    if (mode == 0) {
        if (pageT > 5)
            scr_touch_region_add(sx, sy + 48, 80, 40, 23);
        screen[inventoryWeaponFlash2T] = scr_touch_flash_draw(Num(screen[inventoryWeaponFlash2T]), sx, sy + 48, 80, 40);
    }

    DrawInvSkill(lx - 160 * r, ly, pageT);
    DrawInvHealthPacks(lx - 120 * r, ly + 144 * r, pageT - 6);
    DrawInvSpecial(lx - 72 * r, ly + 144 * r, pageT - 7);
    DrawInvGearbits(lx + 24 * r, ly + 144 * r, min(pageT - 8, Num(screen[loadoutGearbitShowCounter])));

    const Value last = Num(screen[lastInventoryLoadoutSlot]);
    Value gridT = -1;
    if (slot == 0 || slot == 1 || (slot == -1 && last < 2) || mode == 5)
        gridT = abs(center);
    if (gridT > 0 && (mode == 0 || mode == 5)) {
        DrawHologram(spr_InvWepLines, slot == 1 || last == 1 ? 1 : 0, sx + 80 * r, sy, c_white, gridT, r, r, 0.24, r);
        const bool choosing = slot == 0 || slot == 1 || mode == 5;
        for (int32_t i = 0; i < 8; ++i) {
            const int32_t row = i < 4 ? 0 : 1, column = i % 4;
            const Value cx = sx + 96 * r + column * 32 * r, cy = sy + row * 32 * r;
            const Value t = gridT - 2 * (row + column);
            DrawHologram(spr_WhitePixel, 0, cx + r, cy + r, c_black, t, 30 * r, 30 * r, 0.74, r);
            if (selection == i && choosing)
                DrawHologram(spr_InvLoadoutGridFrames, 0, cx, cy, c_white, t - 10, r, r, 1, r);
            const Value cell = GetContiguousPackWeapon(i);
            if (cell == -999999)
                continue;
            Value colour = c_yellow;
            if (mode == 0 && ((slot == 0 && cell == slots[1]) || (slot == 1 && cell == slots[0])))
                colour = merge_colour(c_yellow, c_black, 0.5);
            DrawHologram(spr_itemsGUI, of(cell)[type], cx + 5 * r, cy + 8 * r, colour, t, r, r, 1, r);
            scr_touch_region_add(cx, cy, sprite_get_width(spr_InvLoadoutGridFrames),
                                 sprite_get_height(spr_InvLoadoutGridFrames), 14 + i);
            if (i <= 5) {
                Value pip = 2;
                if (mode == 5 && selection == i)
                    pip = 1;
                if (Num(of(cell)[upgraded].get()))
                    pip = 0;
                DrawHologram(spr_InvWeapon_Pip, pip, cx + r, cy + r, c_white, t - 1, r, r, 1, r);
            }
        }
        if (mode == 5)
            DrawInvPreviewGIF(Preview(GetContiguousPackWeapon(selection)), sx + 96 * r, sy + 72 * r, gridT, r);
    }
    if (mode == 5)
        DrawInvPurchaseFlourish(spr_InvWepBox, 0, sx, sy, r);
}

} // namespace game
