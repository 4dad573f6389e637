// The developer pack wheel around each player, open while cheats are on: a radial menu of the six
// skills or of the owned weapons; its confirm buttons grant or remove skills and equip weapons.
#include "game/objects/SCREEN/SCREEN_Draw.h"
#include "game/scripts/FrameHelpers.h"
#include "game/scripts/MathHelpers.h"
#include "game/scripts/OnScreen.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

using namespace screen_draw;

QXS_VAR(XView_0);
QXS_VAR(YView_0);
QXS_VAR(WView_0);
QXS_VAR(HView_0);
QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(type);
QXS_VAR(id);
QXS_VAR(packshow);
QXS_VAR(packshowCounter);
QXS_VAR(packWheel);
QXS_VAR(packSelection);
QXS_VAR(packSelectionSlot);
QXS_VAR(secondaryList);
QXS_VAR(itemboxw);
QXS_VAR(ltrigger);
QXS_VAR(rtrigger);
QXS_VAR(buttonY);
QXS_VAR(buttonB);
QXS_VAR(buttonA);
QXS_VAR(skillsUnlocked);
QXS_VAR(scndSlot);
QXS_BUILTIN(sprite_get_width);
QXS_BUILTIN(sprite_get_height);
QXS_BUILTIN(string_width);
QXS_BUILTIN(string_height);
QXS_BUILTIN(string_hash_to_newline);
QXS_BUILTIN(draw_text);
QXS_BUILTIN(instance_number);
QXS_BUILTIN(array_length_1d);
QXS_BUILTIN(lengthdir_x);
QXS_BUILTIN(lengthdir_y);
QXS_BUILTIN(sqrt);
QXS_BUILTIN(max);
QXS_BUILTIN(is_array);
QXS_BUILTIN(ds_list_clear);
QXS_BUILTIN(ds_list_find_index);
QXS_BUILTIN(ds_list_delete);
QXS_SCRIPT_REF(DrawHologram);
QXS_SCRIPT_REF(scr_draw_set_font);
QXS_SCRIPT_REF(Char_HasSkill);
QXS_SCRIPT_REF(Char_AddSkill);
QXS_SCRIPT_REF(FindSecondaryByType);
QXS_SCRIPT_REF(Char_SEquip);
QXS_SCRIPT_REF(Char_SUnequip);
QXS_SCRIPT_REF(S_);

Instance& Self()
{
    return GameFrame::Current()->self;
}

// A confirm on the highlighted slot: skills are granted or removed, weapons equipped on a slot.
void Confirm(Instance& c, const Value& page, int32_t i, const Value& k)
{
    const Value data = obj_DATA;
    if (page == 0) {
        const Value skill = i + 1;
        if (c[buttonY] == 1) {
            if (Char_HasSkill(skill)) {
                ds_list_clear(of(data)[skillsUnlocked].get());
            } else {
                for (int32_t s = 1; s <= 6; ++s)
                    Char_AddSkill(s);
            }
        } else if (Char_HasSkill(skill)) {
            const Value at = ds_list_find_index(of(data)[skillsUnlocked].get(), skill);
            if (at != -1)
                ds_list_delete(of(data)[skillsUnlocked].get(), at);
        } else {
            Char_AddSkill(skill);
        }
        return;
    }
    c[packSelectionSlot] = c[buttonY] == 1 || c[buttonA] == 1 ? 0 : 1;
    const Value w = FindSecondaryByType(k);
    if (!(w > 0) || !(of(w)[type] > 0))
        return;
    const Value chosen = c[packSelectionSlot];
    const Value otherSlot = cycle(chosen, 1, 1);
    Value slots = of(data)[scndSlot];
    if (slots[otherSlot] == w)
        slots.Set(otherSlot, slots[chosen]);
    Char_SUnequip(slots[chosen]);
    slots.Set(chosen, w);
    Char_SEquip(slots[chosen], 0);
    for (int32_t s = 0; s <= 1; ++s)
        if (slots[s] == 0)
            slots.Set(s, -999999);
    of(data)[scndSlot] = slots;
    S_(snd_SwitchWeapons, 50, 0);
}

void Wheel(Instance& c)
{
    if (Num(c[packshow]) > 0)
        c[packshowCounter] = Num(c[packshowCounter]) + 1;
    else
        c[packshowCounter] = 0;
    if (c[packshowCounter] == 1) {
        Value list = -999999;
        WITH (obj_Secondary) {
            list.Set(Self()[type], Self()[id]);
        }
        c[secondaryList] = list;
    }
    if (!(Num(c[packshow]) > 0))
        return;
    const Value time = c[packshowCounter];
    c[itemboxw] = sprite_get_width(spr_WepWheel_BG);
    const Value box = c[itemboxw];
    const Value m = box * 2 + 5;
    Value cx = c[x], cy = c[y] - 12;
    if (onscreen(c[x], c[y], 32)) {
        const Value vx = global[XView_0], vy = global[YView_0];
        if (cx < vx + m)
            cx = vx + m;
        if (cx > vx + global[WView_0] - m)
            cx = vx + global[WView_0] - m;
        if (cy < vy + m)
            cy = vy + m;
        if (cy > vy + global[HView_0] - m)
            cy = vy + global[HView_0] - m;
    }
    const Value page = c[packWheel];
    const Value n = page == 0 ? Value(6) : max(instance_number(obj_Secondary), 4);
    const Value radius = sqrt(box * box + box * box) * n / 6.28318530717959;

    scr_draw_set_font(f_Imagine);
    const Value title = string_hash_to_newline(page == 0 ? "Skills" : "Weapons");
    draw_text(cx - string_width(title) / 2, cy - radius - box / 2 - string_height(title) - 2, title);
    DrawHologram(spr_WepWheel_L, Num(c[ltrigger]) == 0 ? 0 : 1, cx - radius - box / 2, cy, c_white, time);
    DrawHologram(spr_WepWheel_R, Num(c[rtrigger]) == 0 ? 0 : 1, cx + radius + box / 2, cy, c_white, time);

    Value triX = -999999, triY = -999999, cirX = -999999, cirY = -999999;
    bool triOn = false, cirOn = false;
    const Value list = c[secondaryList];
    const Value length = array_length_1d(list);
    const Value slots = of_silent(obj_DATA)[scndSlot];
    Value k = 0;
    for (int32_t i = 0; i < n; ++i) {
        Value icon = -1, iconFrame = -1;
        bool mark0 = false, mark1 = false;
        if (page == 0) {
            icon = spr_InvSkillIcons;
            iconFrame = i;
            mark0 = bool(Char_HasSkill(i + 1));
        } else {
            while (k < length && list[k] == 0)
                k += 1;
            if (!(k < length))
                break;
            const Value w = list[k];
            icon = spr_itemsGUI;
            iconFrame = of(w)[type];
            mark0 = is_array(slots) && slots[0] == w;
            mark1 = is_array(slots) && slots[1] == w;
        }
        const Value a = ClockDir(360 / n * i);
        const Value sx = cx + lengthdir_x(radius, a), sy = cy + lengthdir_y(radius, a);
        Value colour = c_white;
        if (page == 1) {
            if (k >= 21 && k <= 40)
                colour = Rgb(255, 8, 126);
            else if (k >= 41 && k <= 60)
                colour = Rgb(58, 201, 205);
        }
        const bool selected = c[packSelection] == i;
        DrawHologram(selected ? spr_WepWheel_Rollover : spr_WepWheel_BG, 0, sx, sy, colour, time);
        if (iconFrame != -1) {
            DrawHologram(icon, iconFrame, sx - sprite_get_width(icon) / 2, sy - sprite_get_height(icon) / 2, c_white,
                         time);
            if (mark0)
                DrawHologram(spr_WepWheel_SelectTri_Sony, 0, sx + box / 2, sy + box / 2, c_white, time);
            else if (mark1)
                DrawHologram(spr_WepWheel_SelectCir_Sony, 0, sx + box / 2, sy + box / 2, c_white, time);
        }
        if (selected) {
            cirX = sx + box / 2;
            cirY = sy - box / 2 - 2;
            triX = sx + box / 2;
            triY = sy - box / 2;
            triOn = Num(c[buttonY]) != 0;
            cirOn = Num(c[buttonB]) != 0;
            if (c[buttonY] == 1 || c[buttonB] == 1 || c[buttonA] == 1)
                Confirm(c, page, i, k);
        }
        k += 1;
    }
    if (triX != -999999)
        DrawHologram(triOn ? spr_WepWheel_TriOn_Sony : spr_WepWheel_TriOff_Sony, 0, triX, triY, c_white, time);
    if (cirX != -999999)
        DrawHologram(cirOn ? spr_WepWheel_CirOn_Sony : spr_WepWheel_CirOff_Sony, 0, cirX, cirY, c_white, time);
}

} // namespace

void World_PackWheel()
{
    WITH (obj_char) {
        Wheel(Self());
    }
}

} // namespace game
