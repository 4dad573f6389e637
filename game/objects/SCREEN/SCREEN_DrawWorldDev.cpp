// The level editor's and the developer's drawing in the world pass, behind flags that are off in
// play: the wall layer's survey colouring and sketch canvas, the room outline, the brush cursor, the
// direction gizmo, the clock and the path-finding grid.
#include "game/objects/SCREEN/SCREEN_Draw.h"
#include "game/scripts/MathHelpers.h"
#include "game/scripts/Shaders.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

using namespace screen_draw;

QXS_VAR(canEdit);
QXS_VAR(sketching);
QXS_VAR(sketchLayer);
QXS_VAR(sketchShape);
QXS_VAR(levelCanvas);
QXS_VAR(sketchLayerAlpha);
QXS_VAR(pathFindingGrid);
QXS_VAR(showTimer);
QXS_VAR(wallSprite);
QXS_VAR(roomWid);
QXS_VAR(roomHei);
QXS_VAR(XView_0);
QXS_VAR(YView_0);
QXS_VAR(WView_0);
QXS_VAR(MouseX);
QXS_VAR(MouseY);
QXS_VAR(current_time);
QXS_VAR(mEditx);
QXS_VAR(mEdity);
QXS_VAR(sketchSize);
QXS_VAR(surveryWalls);
QXS_VAR(showPathfindingGrid);
QXS_VAR(oldMouseXD);
QXS_VAR(oldMouseYD);
QXS_VAR(mouseDir);
QXS_VAR(drawWallsOnTop);
QXS_VAR(wallSketchOffset);
QXS_BUILTIN(draw_sprite_ext);
QXS_BUILTIN(draw_surface_ext);
QXS_BUILTIN(draw_rectangle);
QXS_BUILTIN(draw_set_colour);
QXS_BUILTIN(draw_set_alpha);
QXS_BUILTIN(surface_exists);
QXS_BUILTIN(sprite_exists);
QXS_BUILTIN(is_array);
QXS_BUILTIN(keyboard_check);
QXS_BUILTIN(point_distance);
QXS_BUILTIN(point_direction);
QXS_BUILTIN(lengthdir_x);
QXS_BUILTIN(lengthdir_y);
QXS_BUILTIN(gpu_set_blendmode);
QXS_BUILTIN(mp_grid_draw);
QXS_BUILTIN(floor);
QXS_SCRIPT_REF(shader_set_paletteSwap);
QXS_SCRIPT_REF(DrawTriangleInSquare);
QXS_SCRIPT_REF(DrawTimer);

constexpr double c_grey = 8421504;

} // namespace

void World_WallLayer(Instance& screen)
{
    const bool editing = bool(Num(global[canEdit]));
    const bool survey = bool(Num(screen[surveryWalls])) || (editing && global[sketchLayer] == 2);
    if (!Num(screen[drawWallsOnTop]) && !survey)
        return;
    if (survey)
        shader_set_paletteSwap(2, Rgb(128, 128, 128), Rgb(255, 0, 0));
    const Value alphas = global[sketchLayerAlpha];
    const Value alpha = is_array(alphas) ? alphas[2] : Value(1);
    if (editing) {
        const Value canvases = global[levelCanvas];
        const Value canvas = is_array(canvases) ? canvases[2] : Value(-1);
        if (!IsMissing(canvas) && surface_exists(canvas)) {
            draw_surface_ext(canvas, 0, 0, 1, 1, 0, c_white, alpha);
            if (Num(global[sketching]) && global[sketchLayer] == 2)
                draw_surface_ext(canvas, 0, 16, 1, 1, 0, c_grey, alpha / 4);
        }
    } else {
        const Value walls = global[wallSprite];
        if (!IsMissing(walls) && sprite_exists(walls))
            draw_sprite_ext(walls, 0, 0, Num(screen[wallSketchOffset]), 1, 1, 0, c_white, alpha);
    }
    if (survey)
        shader_reset_FGR();
}

void World_RoomOutline()
{
    if (!Num(global[canEdit]))
        return;
    draw_set_colour(c_white);
    draw_rectangle(0, 0, global[roomWid], global[roomHei], 1);
    draw_set_colour(c_black);
    draw_rectangle(-1, -1, global[roomWid] + 2, global[roomHei] + 2, 1);
}

void World_SketchCursor(Instance& screen)
{
    if (!Num(global[canEdit]) || !Num(global[sketching]))
        return;
    const Value mx = screen[mEditx], my = screen[mEdity], size = screen[sketchSize];
    draw_set_colour(c_white);
    draw_set_alpha(0.8);
    draw_rectangle(floor(mx - 1) + 0.01, floor(my - 1) + 0.01, mx + size - 1, my + size - 1, 1);
    if (global[sketchShape] == 1) {
        draw_set_alpha(0.4);
        DrawTriangleInSquare(mx, my, size, global[MouseX], global[MouseY], 0);
    }
    draw_set_alpha(1);
}

// While editing, the direction of a Control-drag snapped to 45 degrees, shown with Q held.
void World_DirectionGizmo(Instance& screen)
{
    const Value mx = screen[mEditx], my = screen[mEdity];
    const Value ox = Num(screen[oldMouseXD]), oy = Num(screen[oldMouseYD]);
    if (keyboard_check(17) && point_distance(ox, oy, mx, my) > 16)
        screen[mouseDir] = rchunk(point_direction(ox, oy, mx, my), 45);
    if (keyboard_check(81)) {
        const Value dir = Num(screen[mouseDir]);
        const double lines[3][3] = {{96, 1, 255}, {80, 2, Rgb(128, 128, 0)}, {64, 3, 65280}};
        for (const auto& line : lines)
            draw_sprite_ext(spr_WhitePixel, 0, mx, my, line[0], line[1], dir, line[2], 1);
    }
    screen[oldMouseXD] = mx;
    screen[oldMouseYD] = my;
}

void World_Timer()
{
    if (Num(global[showTimer]))
        DrawTimer(global[XView_0] + global[WView_0] / 2, global[YView_0] + 5, GameFrame::Current()->self[current_time]);
}

void World_PathGrid(Instance& screen)
{
    if (!Num(screen[showPathfindingGrid]))
        return;
    draw_set_alpha(0.2);
    shader_reset_default();
    gpu_set_blendmode(0);
    mp_grid_draw(global[pathFindingGrid]);
    draw_set_alpha(1);
    draw_set_blend_mode_FGR();
    shader_reset_FGR();
}

} // namespace game
