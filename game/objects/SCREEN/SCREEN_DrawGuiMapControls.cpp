// The controls around the map window (view and layer toggles, the cursor with its arrows, the touch
// warp button), the inventory's page tabs with their prompts, and the warp prompt text that follows
// the warp button.
#include "game/objects/SCREEN/SCREEN_Draw.h"
#include "game/objects/SCREEN/SCREEN_DrawGui.h"
#include "game/scripts/Platform.h"
#include "game/scripts/TouchRegions.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

using namespace screen_draw;

QXS_VAR(guiRatio);
QXS_VAR(vw);
QXS_VAR(vh);
QXS_VAR(appPos);
QXS_VAR(appW);
QXS_VAR(languageSetting);
QXS_VAR(canControlMap);
QXS_VAR(canMapWarp);
QXS_VAR(fullWorldMap);
QXS_VAR(mapLabMap);
QXS_VAR(touchMapWarpAvailable);
QXS_VAR(inventoryPage);
QXS_VAR(inventoryLoadoutMode);
QXS_VAR(controlMode);
QXS_VAR(joystick);
QXS_VAR(lbumper);
QXS_VAR(rbumper);
QXS_VAR(buttonY);
QXS_VAR(TS_WARP);
QXS_VAR(TT_APPEAR);
QXS_VAR(TT_DISAPPEAR);
QXS_VAR(TT_HIDE);
QXS_VAR(mapCursorT);
QXS_VAR(mapZoomFlashT);
QXS_VAR(mapLayerFlashT);
QXS_VAR(inventoryButtonFlashT);
QXS_VAR(mapButtonFlashT);
QXS_VAR(showWarpPadText);
QXS_VAR(warpPadPhrase);
QXS_VAR(warpPadPhraseLang);
QXS_VAR(goalTutPhrase);
QXS_BUILTIN(draw_sprite_ext);
QXS_BUILTIN(sprite_get_width);
QXS_BUILTIN(sprite_get_height);
QXS_BUILTIN(sprite_get_xoffset);
QXS_BUILTIN(sprite_get_yoffset);
QXS_BUILTIN(is_array);
QXS_BUILTIN(clamp);
QXS_BUILTIN(floor);
QXS_BUILTIN(min);
QXS_SCRIPT_REF(DrawHologram);
QXS_SCRIPT_REF(DrawButtonIcon);
QXS_SCRIPT_REF(scr_touch_flash_draw);
QXS_SCRIPT_REF(ReadPhrase);
QXS_SCRIPT_REF(TutTextStateChange);

// The prompt button of a control by platform and control scheme: {default, Joy-Con, mode 100}.
Value Prompt(Instance& screen, double normal, double joyCon, double mode100)
{
    if (OnSwitchUsingJoyCon())
        return joyCon;
    const Value modes = screen[controlMode];
    if (is_array(modes) && modes[0] == 100)
        return mode100;
    return normal;
}


void Toggles(Instance& screen, GuiPass& pass)
{
    const Value r = global[guiRatio];
    const bool touch = pass.tactile;
    const Value zoom = touch ? spr_MapZoom_Big : spr_MapZoom;
    const Value lab = touch ? spr_MapLabIcon_Big : spr_MapLabIcon;
    const Value right = pass.mapSurfaceX + (sprite_get_width(spr_MapOutline) - sprite_get_xoffset(spr_MapOutline) - 1) * r;
    const Value bottom = pass.mapSurfaceY + (sprite_get_height(spr_MapOutline) - sprite_get_yoffset(spr_MapOutline) - 1) * r;
    const bool whole = bool(Num(screen[fullWorldMap]));

    Value bx = pass.mapSurfaceX + r, by = bottom;
    if (touch)
        by = pass.mapSurfaceY + 1 + (sprite_get_height(zoom) - sprite_get_yoffset(zoom)) * r;
    DrawHologram(zoom, whole ? 1 : 0, bx, by - sprite_get_height(zoom) * r, c_white, pass.pageT, r, r, 1, r);
    if (touch) {
        if (pass.pageT > 5)
            scr_touch_region_add(bx - 8, by - sprite_get_height(zoom) - 8, sprite_get_width(zoom) + 16,
                                 sprite_get_height(zoom) + 16, 26, 1);
        screen[mapZoomFlashT] = scr_touch_flash_draw(Num(screen[mapZoomFlashT]), bx, by - 24, 24, 24);
    } else {
        bx += sprite_get_width(spr_MapZoom) * r;
        DrawButtonIcon(Prompt(screen, 6, 0, 15), bx, by, pass.pageT - 2, r, 1, 1, -1);
    }
    if (whole)
        return;

    const Value lx = right - sprite_get_width(lab) * r;
    Value ly = bottom;
    if (touch)
        ly = pass.mapSurfaceY + 1 + (sprite_get_height(lab) - sprite_get_yoffset(lab)) * r;
    DrawHologram(lab, Num(screen[mapLabMap]) ? 1 : 0, lx, ly - sprite_get_height(lab) * r, c_white, pass.pageT, r, r, 1, r);
    if (touch) {
        if (pass.pageT > 5)
            scr_touch_region_add(lx - 8, ly - sprite_get_height(lab) - 8, sprite_get_width(lab) + 16,
                                 sprite_get_height(lab) + 16, 27, 1);
        screen[mapLayerFlashT] = scr_touch_flash_draw(Num(screen[mapLayerFlashT]), lx, ly - 24, 24, 24);
    } else {
        DrawButtonIcon(Prompt(screen, 7, 4, 1), lx, ly, pass.pageT - 2, r, 1, -1, -1);
    }

    const Value c = min(pass.pageT - 8, Num(screen[mapCursorT]));
    screen[mapCursorT] = Num(screen[mapCursorT]) + 1;
    DrawHologram(spr_MapReticule, 0, pass.mapCentreX, pass.mapCentreY, c_white, c, r, r, 0.9, r);
    const Value ax = floor((sprite_get_width(spr_MapOutline) - sprite_get_xoffset(spr_MapOutline)) / 2) - 16;
    const Value ay = floor((sprite_get_height(spr_MapOutline) - sprite_get_yoffset(spr_MapOutline)) / 2) - 16;
    const Value a = clamp(0.3 + 0.3 * pass.mapPulse, 0, 0.5);
    const Value arrows[4][2] = {{pass.mapCentreX, pass.mapCentreY - ay},
                                {pass.mapCentreX + ax, pass.mapCentreY},
                                {pass.mapCentreX, pass.mapCentreY + ay},
                                {pass.mapCentreX - ax, pass.mapCentreY}};
    for (int32_t i = 0; i < 4; ++i)
        DrawHologram(spr_MapArrows, i, arrows[i][0], arrows[i][1], c_white, c + 1, r, r, a, r);
}

void WarpButton(Instance& screen, GuiPass& pass)
{
    if (!pass.tactile || !Num(screen[touchMapWarpAvailable]) || !screen[canMapWarp] || !screen[canControlMap] ||
        Num(screen[fullWorldMap]))
        return;
    const Value r = global[guiRatio];
    DrawHologram(spr_HudInteract, (pass.pageT - 4) / 4, global[vw] - 58, global[vh] - 110, c_white, pass.pageT, r, r, 1, r);
    if (pass.pageT > 5)
        scr_touch_region_add(global[vw] - 59, global[vh] - 109, 38, 38, 7);
    pass.warpButtonShown = 1;
}

} // namespace

void Gui_MapControls(GuiPass& pass)
{
    Instance& screen = GameFrame::Current()->self;
    if (Num(screen[canControlMap]))
        Toggles(screen, pass);
    WarpButton(screen, pass);
}

void Gui_PageTabs(GuiPass& pass)
{
    Instance& screen = GameFrame::Current()->self;
    if (Num(screen[inventoryLoadoutMode]) != 0 || !Num(screen[canControlMap]))
        return;
    const Value r = global[guiRatio];
    const Value pos = global[appPos];
    const Value tx = pos[0] + global[appW] / 2, ty = pos[1] + 5 * r;
    const bool onLoadout = screen[inventoryPage] == 0, onMap = screen[inventoryPage] == 1;
    if (pass.tactile) {
        const struct {
            double side;
            int32_t icon;
            bool shown;
            int32_t action;
            double regionX;
            const GameVar* flash;
        } tabs[2] = {{-18, spr_InvNavLoadout_Big, onLoadout, 24, -18 - 25, &inventoryButtonFlashT},
                     {18, spr_InvNavMap_Big, onMap, 25, 18 - 15, &mapButtonFlashT}};
        for (const auto& tab : tabs) {
            const Value x = tx + tab.side * r;
            if (pass.pageT > 5)
                draw_sprite_ext(spr_InvNavFrameTactile, 0, x, ty, 1, 1, 0, c_black, 1);
            DrawHologram(spr_InvNavFrameTactile, 0, x, ty, c_white, pass.pageT, r, r, 0.32);
            if (pass.pageT > 5)
                draw_sprite_ext(tab.icon, tab.shown ? 1 : 0, x, ty, 1, 1, 0, c_black, 1);
            DrawHologram(tab.icon, tab.shown ? 1 : 0, x, ty, c_white, pass.pageT - 2, r, r, 0.84);
            if (pass.pageT > 5)
                scr_touch_region_add(tx + tab.regionX, ty - 5, 40, 36, tab.action, 1);
            screen[*tab.flash] = scr_touch_flash_draw(Num(screen[*tab.flash]), (tx + tab.side - 9) * r, ty, 18, 18);
        }
        return;
    }
    DrawHologram(OnSwitchUsingJoyCon() ? spr_InvNavFrameJoyCon : spr_InvNavFrame, 0, tx, ty - 2 * r, c_white, pass.pageT,
                 r, r, 0.32);
    DrawHologram(spr_InvNavLoadout, onLoadout ? 1 : 0, tx - 12 * r, ty, c_white, pass.pageT - 2, r, r, 0.84);
    DrawHologram(spr_InvNavMap, onMap ? 1 : 0, tx + 12 * r, ty, c_white, pass.pageT - 2, r, r, 0.84);
    if (OnSwitchUsingJoyCon()) {
        DrawButtonIcon(2, tx + 42 * r, Num(screen[buttonY]) > 0 ? ty + 11 * r : ty + 9 * r, pass.pageT - 2, r, 0.84, 1,
                       -1);
        return;
    }
    const bool pad = screen[joystick] != 0;
    const Value previous = pad ? 4 : 5;
    const GameVar& held = pad ? lbumper : rbumper;
    DrawButtonIcon(previous, tx - 40 * r, Num(screen[held]) > 0 ? ty + 14 * r : ty + 12 * r, pass.pageT - 2, r, 0.84,
                   -1, -1);
    DrawButtonIcon(5, tx + 40 * r, Num(screen[rbumper]) > 0 ? ty + 14 * r : ty + 12 * r, pass.pageT - 2, r, 0.84, 1,
                   -1);
}

void Gui_WarpPrompt(GuiPass& pass)
{
    Instance& screen = GameFrame::Current()->self;
    if (Num(screen[showWarpPadText]) == pass.warpButtonShown)
        return;
    screen[showWarpPadText] = pass.warpButtonShown;
    const Value phrase = screen[warpPadPhrase];
    if ((!IsMissing(phrase) && phrase == "") || screen[warpPadPhraseLang] != global[languageSetting]) {
        screen[warpPadPhraseLang] = global[languageSetting];
        screen[warpPadPhrase] = ReadPhrase(screen[TS_WARP], screen[warpPadPhraseLang]);
    }
    if (pass.warpButtonShown == 1) {
        TutTextStateChange(screen[TT_APPEAR]);
        screen[goalTutPhrase] = screen[warpPadPhrase];
    } else {
        TutTextStateChange(pass.tactile ? screen[TT_DISAPPEAR] : screen[TT_HIDE]);
    }
}

} // namespace game
