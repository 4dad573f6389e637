// The inventory's map page: the map content drawn into the map surface (warp pads, wells, the abyss
// tower with the regions' module pips and well pillars, the rooms' module markers, the player, the
// tower's ping and the reveal rings), then the surface composed on the game surface with its backing,
// frame, module and key panels and touch target.
#include "game/objects/SCREEN/SCREEN_Draw.h"
#include "game/objects/SCREEN/SCREEN_DrawGui.h"
#include "game/scripts/FrameHelpers.h"
#include "game/scripts/MathHelpers.h"
#include "game/scripts/ScreenSurfaces.h"
#include "game/scripts/Surfaces.h"
#include "game/scripts/TouchRegions.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

using namespace screen_draw;

QXS_VAR(guiRatio);
QXS_VAR(mapSequenceState);
QXS_VAR(mapSequenceType);
QXS_VAR(mapSequenceT);
QXS_VAR(mapSequenceRegion);
QXS_VAR(mapSequenceX);
QXS_VAR(mapSequenceY);
QXS_VAR(mapSequenceAbyssOpening);
QXS_VAR(mapFocusX);
QXS_VAR(mapFocusY);
QXS_VAR(mapWindowWid);
QXS_VAR(mapWindowHei);
QXS_VAR(fullWorldMap);
QXS_VAR(canControlMap);
QXS_VAR(canMapWarp);
QXS_VAR(mapLongPressT);
QXS_VAR(inventoryShow);
QXS_VAR(inventoryMapSurface);
QXS_VAR(mapModuleType);
QXS_VAR(mapModuleShowCounter);
QXS_VAR(roomMapModuleStates);
QXS_VAR(wellsActivated);
QXS_VAR(character);
QXS_BUILTIN(draw_sprite_ext);
QXS_BUILTIN(draw_surface_ext);
QXS_BUILTIN(draw_set_colour);
QXS_BUILTIN(draw_set_alpha);
QXS_BUILTIN(draw_rectangle);
QXS_BUILTIN(sprite_get_width);
QXS_BUILTIN(sprite_get_height);
QXS_BUILTIN(sprite_get_xoffset);
QXS_BUILTIN(point_direction);
QXS_BUILTIN(merge_colour);
QXS_BUILTIN(random);
QXS_BUILTIN(clamp);
QXS_BUILTIN(abs);
QXS_BUILTIN(min);
QXS_BUILTIN(array_height_2d);
QXS_BUILTIN(array_length_1d);
QXS_BUILTIN(is_undefined);
QXS_BUILTIN(is_array);
QXS_BUILTIN(ds_map_create);
QXS_BUILTIN(ds_map_destroy);
QXS_BUILTIN(ds_map_replace);
QXS_BUILTIN(ds_map_find_value);
QXS_BUILTIN(ds_map_find_first);
QXS_BUILTIN(ds_map_find_next);
QXS_BUILTIN(ds_map_size);
QXS_BUILTIN(ds_list_find_index);
QXS_BUILTIN(ds_exists);
QXS_SCRIPT_REF(DrawHologram);
QXS_SCRIPT_REF(DrawInteractPanel);
QXS_SCRIPT_REF(DrawInvModules);
QXS_SCRIPT_REF(DrawInvRoverKeys);
QXS_SCRIPT_REF(GetMapWarpPads);
QXS_SCRIPT_REF(GetMapWells);
QXS_SCRIPT_REF(GetMapRoomCoordinates);
QXS_SCRIPT_REF(GetCollectibleCount);
QXS_SCRIPT_REF(draw_rectangle_cheap);
QXS_SCRIPT_REF(S2d_);

constexpr double c_grey = 8421504;
constexpr double ds_type_map = 1;
constexpr double ds_type_list = 2;

// Per region (0 east, 1 north, 2 west, 3 south): its module kind, pip anchor and pillar offsets.
struct Region {
    int32_t kind;
    double pipX, pipY, pillarX, pillarY;
};
const Region kRegions[4] = {{7, 5, 0, 17, 0}, {6, 0, -4, 0, -17}, {9, -5, 0, -17, 0}, {8, 0, 5, 0, 17}};

Value Data(const GameVar& field)
{
    return of_silent(obj_DATA)[field];
}

bool WellActivated(const Value& region)
{
    const Value list = Data(wellsActivated);
    return !IsMissing(list) && ds_exists(list, ds_type_list) && ds_list_find_index(list, region) != -1;
}

// One more icon in the room; answers how many it held before (undefined: none).
Value CountIcon(const Value& counts, const Value& room)
{
    const Value n = ds_map_find_value(counts, room);
    ds_map_replace(counts, room, is_undefined(n) ? Value(1) : n + 1);
    return n;
}

void WarpPads(Instance& screen, const GuiPass& pass, const Value& counts)
{
    const Value pads = GetMapWarpPads();
    const Value rows = is_array(pads) ? array_height_2d(pads) : Value(0);
    const bool whole = bool(Num(screen[fullWorldMap]));
    for (Value k = 0; k < rows; k += 1) {
        const Value room = pads[at(k, 0)], x = pads[at(k, 1)], y = pads[at(k, 2)];
        const Value px = pass.mapScrollX + x, py = pass.mapScrollY + y;
        ds_map_replace(counts, room, 1);
        Value alpha = 1;
        if (pads[at(k, 3)] == 1 && Num(global[mapSequenceState]) < 4)
            alpha = 0;
        const Value colour = screen[canMapWarp] == 0 ? Value(c_grey) : pass.mapPulseColour;
        DrawHologram(spr_MapWarpPillar, 0, px, py, colour, pass.pageT - 4, 1, 1, alpha);
        const Value fx = screen[mapFocusX], fy = screen[mapFocusY];
        if (!whole && screen[canMapWarp] && screen[canControlMap] && x - 12 < fx && fx < x + 12 && y - 12 < fy &&
            fy < y + 12) {
            draw_set_colour(c_white);
            draw_set_alpha(pass.mapPageAlpha);
            draw_rectangle_cheap(px - 12, py - 12, px + 12, py + 12, 1, 1);
            draw_set_colour(c_white);
            draw_set_alpha(1);
            DrawInteractPanel(px + 16, py - 4, Num(screen[mapLongPressT]), pass.pageT - 4, 1);
        }
    }
}

void Wells(const GuiPass& pass, const Value& counts)
{
    const Value wells = GetMapWells();
    const Value rows = is_array(wells) ? array_height_2d(wells) : Value(0);
    for (Value k = 0; k < rows; k += 1) {
        const Value state = wells[at(k, 0)];
        if (!(state > 0))
            continue;
        CountIcon(counts, wells[at(k, 3)]);
        const Value alpha = state == 3 && Num(global[mapSequenceState]) < 4 ? 0 : 1;
        DrawHologram(spr_MapTowerLock, state == 2 ? 1 : 0, pass.mapScrollX + wells[at(k, 1)], pass.mapScrollY + wells[at(k, 2)],
                     pass.mapPulseColour, pass.pageT - 6, 1, 1, alpha);
    }
}

void ModuleMarkers(const GuiPass& pass, const Value& counts)
{
    const Value states = Data(roomMapModuleStates);
    if (IsMissing(states) || !ds_exists(states, ds_type_map))
        return;
    const Value rooms = ds_map_size(states);
    Value room = ds_map_find_first(states);
    const bool revealing = global[mapSequenceType] == 4 && Num(global[mapSequenceState]) > 0;
    for (Value i = 0; i < rooms; i += 1) {
        const Value entries = ds_map_find_value(states, room);
        const Value where = GetMapRoomCoordinates(room);
        const Value n = array_length_1d(entries);
        for (Value j = 0; j < n; j += 1) {
            Value x = pass.mapScrollX + where[0], y = pass.mapScrollY + where[1];
            const Value before = CountIcon(counts, room);
            if (!is_undefined(before))
                y += 13 * before;
            const Value offset = 16 * j - 4 * (i % 8);
            Value t = pass.pageT + offset;
            if (revealing) {
                if (global[mapSequenceState] < 4) {
                    t = 0;
                } else {
                    t = global[mapSequenceT] + offset;
                    if (t == 1)
                        S2d_(snd_MapModuleAppear, 150, 0);
                }
            }
            DrawHologram(spr_MapModuleMarker, clamp(entries[j], 0, 1), x, y, pass.mapPulseColour, t, 1, 1, 1);
        }
        room = ds_map_find_next(states, room);
    }
}

void Rings(Instance& screen, const GuiPass& pass)
{
    Value sx = pass.mapScrollX + Num(global[mapSequenceX]), sy = pass.mapScrollY + Num(global[mapSequenceY]);
    if (Num(global[mapSequenceX]) < 0) {
        sx = pass.mapScrollX + screen[mapFocusX];
        sy = pass.mapScrollY + screen[mapFocusY];
    }
    const Value state = Num(global[mapSequenceState]);
    const Value time = Num(global[mapSequenceT]);
    if (state == 3) {
        for (int32_t i = 0; i < 4; ++i) {
            const Value start = 8 + 4 * i;
            const Value u = clamp((time - start) / 26, 0, 1);
            const Value size = 4 + 4 * i + 200 * Curve_Coserp(1, 0, u);
            if (time == start + 26)
                S2d_(snd_MenuLoading, 80, 0, Lerp(2, 2.4, i / 4.0), 0.1);
            if (time >= start) {
                draw_set_alpha(clamp((time - start) / 6, 0, 1));
                draw_rectangle_cheap(sx - size / 2, sy - size / 2, sx + size / 2, sy + size / 2, 1, 2);
                draw_set_alpha(1);
            }
        }
        if (time > 8 + 26 + 4 * 3 + 19) {
            S2d_(snd_Autosave, 70, 0, 3, 0.4);
            global[mapSequenceState] = 4;
            global[mapSequenceT] = 0;
        }
    } else if (state == 4) {
        const Value a = Lerp(0.75, 0, clamp((time - 1) / 8, 0, 1));
        if (a > 0) {
            draw_set_alpha(a);
            const Value size = 4 + 4 * 4 + clamp(time, 1, 4);
            draw_rectangle(sx - size / 2, sy - size / 2, sx + size / 2, sy + size / 2, 0);
            draw_set_alpha(1);
        }
    }
}

void MapContent(Instance& screen, const GuiPass& pass)
{
    const Value counts = ds_map_create();
    WarpPads(screen, pass, counts);
    Wells(pass, counts);

    const bool whole = bool(Num(screen[fullWorldMap]));
    const Value state = Num(global[mapSequenceState]), type = global[mapSequenceType];
    Value complete = 1;
    for (int32_t region = 0; region < 4; ++region) {
        if (!WellActivated(region) || GetCollectibleCount(kRegions[region].kind) < 4)
            complete = 0;
    }
    const bool opening = bool(Num(global[mapSequenceAbyssOpening]));
    if (opening && (state < 5 || (global[mapSequenceT] < 30 && abs(pass.pageT % 2) == 0)))
        complete = 0;
    const Value colour = complete == 1 ? merge_colour(c_black, c_white, 0.9 + random(0.1)) : pass.mapPulseColour;
    const Value ax = whole ? 157 : 809, ay = whole ? 127 : 618;
    DrawHologram(spr_MapAbyssBase, complete, pass.mapScrollX + ax, pass.mapScrollY + ay, colour, pass.pageT - 4, 1, 1, 1);
    if (opening && (state < 5 || global[mapSequenceT] < 30))
        complete = 0;

    for (int32_t i = 0; i < 4; ++i) {
        const Region& r = kRegions[i];
        Value n = GetCollectibleCount(r.kind);
        if (state > 1 && state < 4 && type == 3 && global[mapSequenceRegion] == i)
            n = approach(n, 0, 1);
        const double steps[4][2] = {{2, 0}, {0, 2}, {-2, 0}, {0, -2}};
        for (int32_t j = 0; j < 4; ++j)
            DrawHologram(spr_MapAbyssModule, n > j ? 1 : 0, pass.mapScrollX + ax + r.pipX + steps[j][0],
                         pass.mapScrollY + ay + r.pipY + steps[j][1], pass.mapPulseColour, pass.pageT - 4 - i, 1, 1, 1);
    }
    for (int32_t i = 0; i < 4; ++i) {
        const Region& r = kRegions[i];
        Value lit = WellActivated(i) ? 1 : 0;
        if (state > 1 && state < 4 && type == 2 && global[mapSequenceRegion] == i)
            lit = 0;
        DrawHologram(spr_MapAbyssPillar, lit, pass.mapScrollX + ax + r.pillarX, pass.mapScrollY + ay + r.pillarY,
                     pass.mapPulseColour, pass.pageT - 5, 1, 1, 1);
    }
    if (!whole)
        ModuleMarkers(pass, counts);
    ds_map_destroy(counts);

    const Value base = Data(character) == 1 ? 2 : 0;
    const Value px = pass.mapScrollX + pass.mapPlayerPos[0], py = pass.mapScrollY + pass.mapPlayerPos[1];
    DrawHologram(spr_MapRover, base, px, py, c_white, pass.pageT - 4);
    DrawHologram(spr_MapRover, base + 1, px, py - 8 * pass.mapPulse, c_white, pass.pageT - 5);

    if (complete == 1 && !whole && Num(screen[inventoryShow]) > 0) {
        Value s = pass.pageT;
        if (state == 5)
            s = global[mapSequenceT] - 30;
        const Value h = Lerp(4, sprite_get_width(spr_Map) + 4, (s % 180) / 180);
        draw_set_colour(Rgb(236, 55, 0));
        draw_set_alpha(pass.mapPageAlpha * 0.5);
        draw_rectangle_cheap(pass.mapScrollX + ax - h, pass.mapScrollY + ay - h, pass.mapScrollX + ax + h,
                             pass.mapScrollY + ay + h, 1, 4);
        draw_set_alpha(1);
        draw_set_colour(c_white);
    }
    Rings(screen, pass);
}

void ModulePanel(Instance& screen, const GuiPass& pass)
{
    const Value r = global[guiRatio];
    const Value hw = sprite_get_width(spr_Map) / 2, hh = sprite_get_height(spr_Map) / 2;
    const Value fx = screen[mapFocusX], fy = screen[mapFocusY];
    const Value d = rchunk(point_direction(hw, hh, fx, fy), 90);
    Value page = 7;
    if (d == 90)
        page = 6;
    else if (d == 180)
        page = 9;
    else if (d == 270)
        page = 8;
    if ((abs(fx - hw) < 96 && abs(fy - hh) < 96) || Num(screen[fullWorldMap]))
        page = Value::Int64(999999999999999);
    if (page != screen[mapModuleType])
        screen[mapModuleShowCounter] = 0;
    else
        screen[mapModuleShowCounter] = Num(screen[mapModuleShowCounter]) + 1;
    DrawInvModules(pass.mapSurfaceX - 72 * r, pass.mapSurfaceY, min(pass.pageT - 6, screen[mapModuleShowCounter]), page);
    screen[mapModuleType] = page;

    Value kx = pass.mapSurfaceX + (sprite_get_width(spr_MapOutline) - sprite_get_xoffset(spr_MapOutline) + 8) * r;
    Value ky = pass.mapSurfaceY;
    if (pass.tactile) {
        ky += 74;
        kx = 12;
    }
    DrawInvRoverKeys(kx, ky, pass.pageT - 6);
}

} // namespace

void Gui_MapPage(GuiPass& pass)
{
    Instance& screen = GameFrame::Current()->self;
    MapContent(screen, pass);
    surface_reset_target_dbg();
    SwitchToGameSurface();
    const Value r = global[guiRatio];
    draw_sprite_ext(spr_WhitePixel, 0, pass.mapSurfaceX, pass.mapSurfaceY, screen[mapWindowWid] * r,
                    screen[mapWindowHei] * r, 0, c_black, pass.mapPageAlpha);
    draw_surface_ext(screen[inventoryMapSurface], pass.mapSurfaceX, pass.mapSurfaceY, r, r, 0, c_white, 1);
    const bool control = bool(Num(screen[canControlMap]));
    if (control)
        ModulePanel(screen, pass);
    DrawHologram(spr_MapOutline, 0, pass.mapSurfaceX, pass.mapSurfaceY, c_white, pass.pageT, r, r, 1, r);
    if (pass.tactile && pass.pageT > 5)
        scr_touch_region_add(pass.mapSurfaceX, pass.mapSurfaceY, 320, 240, 28);
    Gui_MapControls(pass);
}

} // namespace game
