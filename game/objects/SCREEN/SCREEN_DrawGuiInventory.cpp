// The inventory overlay of the GUI pass: its opening and closing counters, the surface the map page
// draws into, the dimmed background both pages share, and the map page's set-up (the map picture in
// its surface, scrolled to the focus point).
#include "game/objects/SCREEN/SCREEN_Draw.h"
#include "game/objects/SCREEN/SCREEN_DrawGui.h"
#include "game/scripts/FrameHelpers.h"
#include "game/scripts/MathHelpers.h"
#include "game/scripts/ScreenSurfaces.h"
#include "game/scripts/Shaders.h"
#include "game/scripts/Surfaces.h"
#include "game/scripts/TouchRegions.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

using namespace screen_draw;

QXS_VAR(dt_factor);
QXS_VAR(gameT);
QXS_VAR(roomT);
QXS_VAR(currentWorldRegion);
QXS_VAR(appPos);
QXS_VAR(appW);
QXS_VAR(appH);
QXS_VAR(guiW);
QXS_VAR(guiH);
QXS_VAR(guiRatio);
QXS_VAR(inventoryShow);
QXS_VAR(inventoryShowCounter);
QXS_VAR(inventoryPage);
QXS_VAR(inventoryLoadoutMode);
QXS_VAR(inventoryLoadoutSlot);
QXS_VAR(inventoryLoadoutCenter);
QXS_VAR(loadoutGearbitShowCounter);
QXS_VAR(loadoutPreviewT);
QXS_VAR(inventoryMapSurface);
QXS_VAR(mapFocusX);
QXS_VAR(mapFocusY);
QXS_VAR(mapWindowWid);
QXS_VAR(mapWindowHei);
QXS_VAR(fullWorldMap);
QXS_VAR(mapLabMap);
QXS_VAR(canControlMap);
QXS_BUILTIN(draw_sprite_ext);
QXS_BUILTIN(surface_exists);
QXS_BUILTIN(surface_get_width);
QXS_BUILTIN(surface_get_height);
QXS_BUILTIN(merge_colour);
QXS_BUILTIN(clamp);
QXS_BUILTIN(min);
QXS_BUILTIN(round);
QXS_SCRIPT_REF(GetMapRoomCoordinates);

bool MapSurfaceThere(const Value& surface)
{
    return !IsMissing(surface) && surface_exists(surface);
}

// The fixed point of a region the whole-world map marks the player at.
Value RegionPoint(const Value& region)
{
    const double points[][3] = {{0, 257, 120}, {1, 161, 19}, {2, 67, 138}, {3, 151, 193}, {6, 112, 87}, {7, 157, 127}};
    Value at;
    at.Set(1, 120);
    at.Set(0, 147);
    for (const auto& p : points) {
        if (region == p[0]) {
            at.Set(1, p[2]);
            at.Set(0, p[1]);
        }
    }
    return at;
}

void MapPageSetUp(Instance& screen, GuiPass& pass)
{
    const Value r = global[guiRatio];
    const Value pos = global[appPos];
    const Value surface = screen[inventoryMapSurface];
    pass.mapCentreX = pos[0] + global[appW] / 2;
    pass.mapCentreY = pos[1] + global[appH] / 2 + 5 * r;
    pass.mapSurfaceX = pass.mapCentreX - surface_get_width(surface) / 2 * r;
    pass.mapSurfaceY = pass.mapCentreY - surface_get_height(surface) / 2 * r;
    pass.mapPulse = sin01(global[roomT] / 8);
    const bool whole = bool(Num(screen[fullWorldMap]));
    pass.mapScrollX = whole ? Value(0) : round(-screen[mapFocusX] + screen[mapWindowWid] / 2);
    pass.mapScrollY = whole ? Value(0) : round(-screen[mapFocusY] + screen[mapWindowHei] / 2);
    pass.mapPageAlpha = clamp(Lerp(0, 1, pass.pageT / 6), 0, 1);
    pass.mapPlayerPos = whole ? RegionPoint(Num(global[currentWorldRegion])) : GetMapRoomCoordinates();
    surface_reset_target_dbg();
    surface_set_target_dbg(surface);
    draw_clear_alt(c_black, 0, 1);
    if (whole)
        draw_sprite_ext(spr_Map_Fullscreen, 0, 0, 0, 1, 1, 0, c_white, pass.mapPageAlpha);
    else
        draw_sprite_ext(Num(screen[mapLabMap]) ? spr_Map_Lab : spr_Map, 0, pass.mapScrollX, pass.mapScrollY, 1, 1, 0,
                        c_white, pass.mapPageAlpha);
    pass.mapPulseColour = merge_colour(c_black, c_white, clamp(pass.mapPulse * 0.6 + 0.6, 0, 1));
}

// The background and the page shown, then the page tabs.
void Pages(Instance& screen, GuiPass& pass)
{
    const Value counter = screen[inventoryShowCounter];
    const Value pos = global[appPos];
    const Value ratio = global[guiRatio];
    const Value a = clamp(counter / 5, 0, 1);
    draw_sprite_ext(spr_InvBG, 0, pos[0], pos[1], (global[guiW] / global[guiH]) / 1.77777777777778 * ratio, ratio, 0,
                    c_white, a);
    scr_borderAddFill(spr_BlackPixel, c_black, a * 0.77, -4);
    pass.pageT = counter - 5;
    if (screen[inventoryPage] == 0) {
        Gui_LoadoutPage(pass);
    } else if (screen[inventoryPage] == 1) {
        MapPageSetUp(screen, pass);
        Gui_MapPage(pass);
    }
    Gui_PageTabs(pass);
    if (Num(screen[canControlMap]))
        pass.cancelSelectT = pass.pageT - 6;
}

} // namespace

void Gui_Inventory(GuiPass& pass)
{
    Instance& screen = GameFrame::Current()->self;
    const Value dt = global[dt_factor];
    const bool open = Num(screen[inventoryShow]) > 0;
    Value counter = Num(screen[inventoryShowCounter]);
    if (open) {
        counter += dt;
        screen[loadoutGearbitShowCounter] = Num(screen[loadoutGearbitShowCounter]) + dt;
    } else {
        counter = approach(min(counter, 17), 0, dt);
        screen[loadoutGearbitShowCounter] = counter;
    }
    screen[inventoryShowCounter] = counter;
    if (counter == 0)
        screen[loadoutPreviewT] = 0;
    if (counter <= 1 || screen[inventoryPage] != 0)
        screen[inventoryLoadoutCenter] = 0;
    if (open && (Num(screen[inventoryLoadoutSlot]) >= 0 || screen[inventoryLoadoutMode] == 5))
        screen[inventoryLoadoutCenter] = Num(screen[inventoryLoadoutCenter]) + dt;
    else
        screen[inventoryLoadoutCenter] = approach(clamp(Num(screen[inventoryLoadoutCenter]), 0, 12), 0, dt);

    const Value surface = screen[inventoryMapSurface];
    if (counter > 0 && !MapSurfaceThere(surface))
        screen[inventoryMapSurface] = SurfaceCreate(320, 240);
    else if (counter == 0 && Num(global[gameT]) % 91 == 0 && MapSurfaceThere(surface))
        SurfaceFree(surface);

    if (counter > 0)
        Pages(screen, pass);
    Gui_WarpPrompt(pass);
}

} // namespace game
