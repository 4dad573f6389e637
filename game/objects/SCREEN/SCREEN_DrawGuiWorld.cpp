// The GUI pass's world-anchored sections: the aim markers and the mode panels on the game surface;
// after the hand-over, on the back surface in window pixels, the apartment diagram's projection,
// the enemy health ping and bars, and the NPCs' speech bubbles with their tap region.
#include "game/objects/SCREEN/SCREEN_Draw.h"
#include "game/objects/SCREEN/SCREEN_DrawGui.h"
#include "game/scripts/Deactivation.h"
#include "game/scripts/FrameHelpers.h"
#include "game/scripts/Platform.h"
#include "game/scripts/TouchRegions.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

using namespace screen_draw;

QXS_VAR(dt_factor);
QXS_VAR(guiRatio);
QXS_VAR(appPos);
QXS_VAR(appW);
QXS_VAR(vw);
QXS_VAR(vh);
QXS_VAR(XView_0);
QXS_VAR(YView_0);
QXS_VAR(WView_0);
QXS_VAR(HView_0);
QXS_VAR(gamePause);
QXS_VAR(canEdit);
QXS_VAR(room_is_elevator);
QXS_VAR(editorTopMenu);
QXS_VAR(objMenu);
QXS_VAR(editorEyeDropperUse);
QXS_VAR(touchID);
QXS_VAR(touch_input_press);
QXS_VAR(move_start_x);
QXS_VAR(move_start_y);
QXS_VAR(move_axish);
QXS_VAR(move_axisv);
QXS_VAR(touch_motion_rad);
QXS_VAR(hpShowEnemy);
QXS_VAR(hpShowEnemyCounter);
QXS_VAR(twoPlayerMode);
QXS_VAR(mouse_x);
QXS_VAR(mouse_y);
QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(z);
QXS_VAR(t);
QXS_VAR(p);
QXS_VAR(visible);
QXS_VAR(charState);
QXS_VAR(noControl);
QXS_VAR(joystick);
QXS_VAR(ltrigger);
QXS_VAR(noact);
QXS_VAR(reticleSprite);
QXS_VAR(dir);
QXS_VAR(aimAlpha);
QXS_VAR(drawX);
QXS_VAR(drawY);
QXS_VAR(drawZ);
QXS_VAR(xx);
QXS_VAR(yy);
QXS_VAR(showWaves);
QXS_VAR(waveNo);
QXS_VAR(flashingCount);
QXS_VAR(currentKills);
QXS_VAR(timerActive);
QXS_VAR(timeElapsedString);
QXS_VAR(holoT);
QXS_VAR(sprite_yoffset);
QXS_VAR(parent);
QXS_VAR(boss);
QXS_VAR(showHp);
QXS_VAR(hpUIPinged);
QXS_VAR(hpUIPingedCounter);
QXS_VAR(hp);
QXS_VAR(maxhp);
QXS_VAR(enemyState);
QXS_VAR(myBubble);
QXS_VAR(myBubbleFrame);
QXS_VAR(bubbleContinue);
QXS_VAR(myNextGraphic);
QXS_VAR(id);
QXS_BUILTIN(draw_sprite_ext);
QXS_BUILTIN(draw_sprite);
QXS_BUILTIN(draw_rectangle);
QXS_BUILTIN(draw_set_colour);
QXS_BUILTIN(draw_set_halign);
QXS_BUILTIN(draw_set_valign);
QXS_BUILTIN(draw_text);
QXS_BUILTIN(draw_text_transformed);
QXS_BUILTIN(string);
QXS_BUILTIN(string_hash_to_newline);
QXS_BUILTIN(lengthdir_x);
QXS_BUILTIN(lengthdir_y);
QXS_BUILTIN(point_distance);
QXS_BUILTIN(point_direction);
QXS_BUILTIN(instance_exists);
QXS_BUILTIN(event_perform);
QXS_BUILTIN(floor);
QXS_BUILTIN(ceil);
QXS_BUILTIN(min);
QXS_SCRIPT_REF(WorldToWindowX);
QXS_SCRIPT_REF(WorldToWindowY);
QXS_SCRIPT_REF(GetChestPos);
QXS_SCRIPT_REF(DrawPixelGrid);
QXS_SCRIPT_REF(DrawHologram);
QXS_SCRIPT_REF(DrawHologramScanWipeVert);
QXS_SCRIPT_REF(scr_draw_set_font);

constexpr double c_grey = 8421504;
constexpr double c_magenta = 16711935;
constexpr double c_bar = 8259839;   // make_colour_rgb(255, 8, 126)

Instance& Self()
{
    return GameFrame::Current()->self;
}

void AimMarkers(const GuiPass& pass)
{
    WITH (obj_char) {
        Instance& c = Self();
        bool aim = false;
        if (Num(c[t]) > 5 && c[charState] != 19 && c[visible] && !c[noControl] && !Num(global[room_is_elevator])) {
            aim = true;
            const Value reach = 88;
            if (c[joystick] == 1) {
                if (Num(c[ltrigger]) > 0 && c[noact] == 0 && c[reticleSprite] != spr_none) {
                    draw_sprite_ext(c[reticleSprite], 1, WorldToWindowX(c[x] + lengthdir_x(reach, c[dir])),
                                    WorldToWindowY(c[y] + lengthdir_y(reach, c[dir]) - 18), 1, 1, 0, c_white,
                                    c[aimAlpha]);
                    aim = false;
                }
            } else if ((!Num(global[canEdit]) || !Num(of_silent(obj_SCREEN)[editorEyeDropperUse].get())) && OnComputer() &&
                       !Num(global[editorTopMenu]) && !Num(global[objMenu])) {
                const Value mx = c[mouse_x], my = c[mouse_y];
                draw_sprite_ext(spr_AimDiamonds, 0, mx - global[XView_0], my - global[YView_0], 1, 1, 0, c_white, 1);
                GetChestPos(c[drawX], c[drawY] - Num(c[drawZ]));
                const Value cx = c[xx], cy = c[yy];
                const Value d = point_direction(mx, my, cx, cy);
                const Value l = min(point_distance(mx, my, cx, cy), 16);
                draw_sprite_ext(spr_AimDiamonds, 1, mx + lengthdir_x(l, d) - global[XView_0],
                                my + lengthdir_y(l, d) - global[YView_0], 1, 1, 0, c_white, 0.6);
            }
        }
        if (pass.tactile && aim) {
            const Value finger = global[touchID][9];
            if (finger >= 0 && global[touch_input_press][finger]) {
                const Value sx = global[move_start_x], sy = global[move_start_y];
                const Value ax = global[move_axish], ay = global[move_axisv];
                const Value r = global[touch_motion_rad] * 1.5;
                const Value px = ax == 0 ? sx : sx + ax * r;
                const Value py = ay == 0 ? sy : sy + ay * r;
                const Value q = point_distance(sx, sy, px, py);
                draw_sprite_ext(spr_AimDiamonds, 2, c[x] - global[XView_0] - (sx - px),
                                c[y] - global[YView_0] - 16 - (sy - py), 1, 1, 0, c_white, q / r * 0.5);
            }
        }
    }
}

void HordePanel()
{
    WITH (obj_Hoarde) {
        Instance& h = Self();
        if (!h[showWaves] || global[gamePause] == 1)
            continue;
        const Value s = 16, m = 5, bw = (s + 2) * 5;
        Value w = s * 2 + 2;
        Value px = floor(global[WView_0] / 2 - bw / 2), py = floor(global[HView_0] * 0.1);
        draw_set_colour(c_black);
        draw_rectangle(px - m, py - m, px + bw + m, py + w + m, 0);
        DrawPixelGrid(px, py, bw, 5, 2, h[waveNo] + Num(h[flashingCount]), 10);
        if (h[waveNo] > 10) {
            scr_draw_set_font(f_Imagine);
            draw_set_colour(c_white);
            draw_text(px + bw - 6, py + w + m + 5, string_hash_to_newline(Value("+") + string(h[waveNo])));
        }
        py += w;
        w = 32;
        draw_set_colour(c_black);
        draw_rectangle(px - m, py, px + bw + m, py + w, 0);
        py += w / 2;
        px += bw / 2 - 10;
        draw_sprite(spr_BigSkullIcon, 0, px, py);
        scr_draw_set_font(f_Imagine);
        draw_set_colour(c_magenta);
        px += 12;
        draw_set_halign(0);
        draw_set_valign(1);
        draw_text_transformed(px, py, string_hash_to_newline(string(h[currentKills])), 2, 2, 0);
        draw_set_valign(0);
    }
}

void BossRushTimer()
{
    WITH (obj_BossRush) {
        Instance& b = Self();
        scr_draw_set_font(f_Imagine);
        draw_set_colour(b[timerActive] ? c_white : c_grey);
        draw_text_transformed(20, 230, string_hash_to_newline(b[timeElapsedString]), 1, 1, 0);
    }
}

void DiagramProjection(GuiPass& pass)
{
    pass.diagram = 0;
    if (instance_exists(obj_Menus))
        return;
    WITH (obj_ApartmentDiagram) {
        Instance& d = Self();
        const Value holo = d[holoT];
        if (!(holo > 0))
            continue;
        const Value hx = d[x] + 33, hy = d[y] - d[sprite_yoffset] + 19;
        const Value ratio = global[guiRatio];
        DrawHologram(spr_ApartmentDiagramProjector, holo, WorldToWindowX(hx), WorldToWindowY(hy), c_white, holo, ratio,
                     ratio, 0.9, 0.5, 0, 4);
        DrawHologram(spr_ApartmentDiagram, holo, WorldToWindowX(hx), WorldToWindowY(hy - 12), c_white, holo, ratio,
                     ratio, 0.9, 1, 0, 3);
        DrawHologramScanWipeVert(spr_ApartmentDiagram, holo, WorldToWindowX(hx), WorldToWindowY(hy - 12), holo, ratio,
                                 ratio, 30);
        pass.diagram = 1;
    }
}

// The bar of the enemy that is self, drawn in the first player's hologram state.
void EnemyBar(Instance& e)
{
    const Value g = global[guiRatio];
    const Value maxHp = e[maxhp];
    const Value width = 3 * maxHp * g;
    Value bx = WorldToWindowX(e[x]) - width / 2, by = WorldToWindowY(e[y] + 4);
    if (maxHp > 12) {
        const Value pos = global[appPos];
        bx = pos[0] + global[appW] / 2 - width / 2;
        by = pos[3] - 10 * g;
        if (OnMobile())
            by -= 4 * g;
    }
    Value shown = e[hp];
    if (Num(global[twoPlayerMode]) && e[boss])
        shown = e[hp] * 2;
    const Value time = e[hpUIPingedCounter];
    WITH (obj_char) {
        if (Self()[p] != 0)
            continue;
        DrawHologram(spr_WhitePixel, 0, floor(bx - 2 * g), floor(by - 2 * g), c_bar, time, width + 3 * g, 6 * g, 0.3, g);
        DrawHologram(spr_WhitePixel, 0, floor(bx - g), floor(by - g), c_black, time, width + g, 4 * g, 0.5, g);
        Value cx = bx;
        const Value segments = ceil(shown);
        for (Value i = 1; i <= segments; i += 1) {
            const Value s = i > shown ? 1 : 2;
            DrawHologram(spr_WhitePixel, 0, floor(cx), floor(by + (2 - s) * g), i > maxHp ? Value(c_black) : Value(c_bar),
                         time, 2 * g, s * g, 1, g);
            cx += 3 * g;
            if (i == maxHp)
                cx = bx;
        }
    }
}

void EnemyBars()
{
    const Value dt = global[dt_factor];
    Value counter = Num(global[hpShowEnemyCounter]);
    const Value timers = global[hpShowEnemy];
    const Value t0 = Num(timers[0]), t1 = Num(timers[1]);
    counter = t0 > 0 || t1 > 0 ? counter + 1 : Value(0);
    global[hpShowEnemyCounter] = counter;
    global[hpShowEnemy].Set(0, approach(t0, 0, dt));
    global[hpShowEnemy].Set(1, approach(t1, 0, dt));
    Value centre = noone;
    const Value radius = counter * 16;
    if (counter > 0 && radius <= 180) {
        WITH (obj_ghost) {
            const Value owner = Self()[parent];
            if (op_instance_exists(owner)) {
                const Value player = of(owner)[p];
                if ((player == 0 && t0 > t1) || (player == 1 && t1 > t0))
                    centre = Self()[id];
            }
        }
    }
    if (instance_exists(obj_Menus))
        return;
    const Value cx = centre == noone ? Value(0) : Value(of(centre)[x]);
    const Value cy = centre == noone ? Value(0) : of(centre)[y] - Num(of(centre)[z]);
    WITH (obj_enemy) {
        Instance& e = Self();
        if (centre != noone && !e[boss] && Num(e[z]) < 80 && point_distance(e[x], e[y], cx, cy) <= radius)
            e[hpUIPinged] = 60;
        if (!e[showHp])
            continue;
        e[hpUIPinged] = approach(Num(e[hpUIPinged]), 0, dt);
        const bool shown = (e[hpUIPinged] > 0 && e[maxhp] < 101 && e[enemyState] != 9) || (e[maxhp] > 12 && e[hp] < e[maxhp]);
        if (!shown) {
            e[hpUIPingedCounter] = 0;
            continue;
        }
        e[hpUIPingedCounter] = Num(e[hpUIPingedCounter]) + dt;
        EnemyBar(e);
    }
}

// Places the bubble pieces of the NPC that is self above it in window pixels and draws them; answers
// whether a continue indicator is up.
bool Bubble(Instance& npc, const GameVar& continueVar)
{
    const Value bx = npc[x] - 36, by = npc[y] - 140 - npc[sprite_yoffset];
    const Value pieces[3] = {npc[myBubble], npc[myBubbleFrame], npc[continueVar]};
    const double offsets[3][2] = {{0, 0}, {-1, -1}, {215, 116}};
    bool indicator = false;
    for (int32_t k = 0; k < 3; ++k) {
        if (IsMissing(pieces[k]) || pieces[k] == noone || !instance_exists(pieces[k]))
            continue;
        of(pieces[k])[x] = floor(WorldToWindowX(bx + offsets[k][0]));
        of(pieces[k])[y] = floor(WorldToWindowY(by + offsets[k][1]));
        indicator = indicator || k == 2;
    }
    for (const Value& piece : pieces) {
        if (IsMissing(piece) || piece == noone)
            continue;
        WITH (piece) {
            event_perform(8, 0);
        }
    }
    return indicator;
}

void Bubbles(GuiPass& pass)
{
    pass.bubble = 0;
    WITH (obj_NPCGeneric) {
        if (Self()[visible] && Bubble(Self(), bubbleContinue))
            pass.bubble = 1;
    }
    WITH (obj_BadassRover) {
        if (Self()[visible] && Bubble(Self(), myNextGraphic))
            pass.bubble = 1;
    }
    if (pass.bubble == 1 && pass.tactile)
        scr_touch_region_add(0, 0, global[vw], global[vh], 3);
}

} // namespace

void Gui_WorldMarkers(GuiPass& pass)
{
    AimMarkers(pass);
    HordePanel();
    BossRushTimer();
}

void Gui_WorldHolograms(GuiPass& pass)
{
    DiagramProjection(pass);
    EnemyBars();
    Bubbles(pass);
}

} // namespace game
