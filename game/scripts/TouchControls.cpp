// The on-screen touch controls: their layout from the view size, the finger table refreshed once per
// step from the touch devices, and fingers handed to the nine buttons and the virtual stick. Also
// the desktop pointer in room coordinates and the optional virtual mouse.
#include "game/scripts/Input.h"

#include "game/scripts/FrameHelpers.h"
#include "game/scripts/Platform.h"
#include "game/scripts/Shaders.h"
#include "game/scripts/Touch.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(touch_points_max);
QXS_VAR(touch_points_active);
QXS_VAR(touch_updated_frame);
QXS_VAR(touch_input_x);
QXS_VAR(touch_input_y);
QXS_VAR(touch_input_x_start);
QXS_VAR(touch_input_y_start);
QXS_VAR(touch_input_press);
QXS_VAR(touch_input_pressed);
QXS_VAR(touch_X);
QXS_VAR(touch_Y);
QXS_VAR(touch_X_t);
QXS_VAR(touch_Y_t);
QXS_VAR(touch_R);
QXS_VAR(touch_W);
QXS_VAR(touch_H);
QXS_VAR(touchID);
QXS_VAR(touchFX);
QXS_VAR(touch_Visible);
QXS_VAR(touch_motion_rad);
QXS_VAR(touch_motion_scale);
QXS_VAR(touch_motion_limit_y);
QXS_VAR(touch_motion_limit_actions);
QXS_VAR(move_start_x);
QXS_VAR(move_start_y);
QXS_VAR(move_axish);
QXS_VAR(move_axisv);
QXS_VAR(gun_trigger);
QXS_VAR(touchFX_time);
QXS_VAR(interactActivated);
QXS_VAR(interactActivated_old);
QXS_VAR(move_tutorial_active);
QXS_VAR(vw);
QXS_VAR(vh);
QXS_VAR(viewRatio);
QXS_VAR(appT);
QXS_VAR(dt_factor);
QXS_VAR(WView_0);
QXS_VAR(HView_0);
QXS_VAR(room);
QXS_VAR(bezeledOpen);
QXS_VAR(inventoryShow);
QXS_VAR(letterboxCounter);
QXS_VAR(menuOn);
QXS_VAR(char0);
QXS_VAR(noControl);
QXS_VAR(hudWeaponCounter);
QXS_VAR(scnd);
QXS_VAR(mouseClamp);
QXS_VAR(vMouseX);
QXS_VAR(vMouseY);
QXS_VAR(guiW);
QXS_VAR(guiH);
QXS_BUILTIN(device_mouse_dbclick_enable);
QXS_BUILTIN(device_mouse_check_button);
QXS_BUILTIN(device_mouse_x_to_gui);
QXS_BUILTIN(device_mouse_y_to_gui);
QXS_BUILTIN(application_get_position);
QXS_BUILTIN(instance_exists);
QXS_BUILTIN(keyboard_check);
QXS_BUILTIN(draw_rectangle);
QXS_BUILTIN(draw_circle);
QXS_BUILTIN(sqrt);
QXS_BUILTIN(floor);
QXS_BUILTIN(point_distance);
QXS_BUILTIN(clamp);
QXS_BUILTIN(window_has_focus);
QXS_BUILTIN(window_get_x);
QXS_BUILTIN(window_get_y);
QXS_BUILTIN(window_get_width);
QXS_BUILTIN(window_get_height);
QXS_BUILTIN(window_mouse_get_x);
QXS_BUILTIN(window_mouse_get_y);
QXS_BUILTIN(display_mouse_get_x);
QXS_BUILTIN(display_mouse_get_y);
QXS_BUILTIN(display_mouse_set);
QXS_SCRIPT_REF(WindowToWorldX);
QXS_SCRIPT_REF(WindowToWorldY);

bool IsBox(int32_t c)
{
    return c == 4 || c == 5 || c == 7 || c == 8;
}

// A control's place: circles sit in the lower right corner and move with the aspect shifts; boxes
// sit along the top edge.
struct ControlLayout {
    int32_t control;
    double x, y;        // offsets from the view's right and bottom edges (circles), or from its left
                        // (boxes at fixed x) or right edge (boxes with fromRight)
    bool fromRight;
    double tx, ty;      // the touch centre's offset from the drawing position
    double r, w, h;
};
const ControlLayout kLayout[9] = {
    {0, -41, -41, true, -1, 4, 38, 0, 0},   {1, -104, -36, true, -10, 4, 35, 0, 0},
    {6, -41, -145, true, 0, -1, 25, 0, 0},  {2, -41, -99, true, 0, 0, 25, 0, 0},
    {3, -86, -85, true, -4, -3, 27, 0, 0},  {5, -122, 30, true, 0, 0, 0, 39, 38},
    {8, -30, 30, true, 0, 0, 0, 39, 38},    {7, -76, 30, true, 0, 0, 0, 39, 38},
    {4, 31, 30, false, 0, 0, 0, 39, 38}};

void SetGlobalAt(const GameVar& var, const Value& index, const Value& value)
{
    global[var].Set(index, value);
}

bool Lifted(const Value& c)
{
    return global[touchID][c] >= 0 && global[touch_input_press][global[touchID][c]] == 0;
}

void StartFlash(const Value& c)
{
    if (global[touchFX][c] <= 0)
        SetGlobalAt(touchFX, c, global[touchFX_time]);
}

} // namespace

QXS_SCRIPT(touch_initialize)
{
    QXS_LINE(); global[touch_points_active] = 0;
    QXS_LINE(); global[touch_points_max] = 5;
    QXS_LINE(); global[touch_updated_frame] = -1;
    QXS_LINE(); for (Value i = 0; i < global[touch_points_max]; i += 1) {
        for (const GameVar* v : {&touch_input_x_start, &touch_input_y_start, &touch_input_x, &touch_input_y})
            SetGlobalAt(*v, i, -1);
        SetGlobalAt(touch_input_pressed, i, 0);
        SetGlobalAt(touch_input_press, i, 0);
    }
    QXS_LINE(); device_mouse_dbclick_enable(0);
    QXS_LINE(); global[touch_motion_rad] = 25;
    QXS_LINE(); global[touch_motion_scale] = Value(1) / global[touch_motion_rad];
    QXS_LINE(); global[touch_motion_limit_y] = 48;
    QXS_LINE(); global[touch_motion_limit_actions] = 150;
    QXS_LINE(); global[move_axish] = 0;
    QXS_LINE(); global[move_axisv] = 0;
    QXS_LINE(); global[move_start_x] = -1;
    QXS_LINE(); global[move_start_y] = -1;
    QXS_LINE(); global[interactActivated] = 0;
    QXS_LINE(); global[interactActivated_old] = 0;
    QXS_LINE(); global[gun_trigger] = 0;
    QXS_LINE(); global[touchFX_time] = 7.5;
    QXS_LINE(); for (int32_t c = 0; c <= 9; ++c) {
        SetGlobalAt(touchID, c, -1);
        for (const GameVar* v : {&touchFX, &touch_Visible, &touch_X, &touch_Y, &touch_X_t, &touch_Y_t, &touch_R,
                                 &touch_W, &touch_H})
            SetGlobalAt(*v, c, 0);
    }
    QXS_LINE(); Value sx = 0, sy = 0;
    QXS_LINE(); if (global[viewRatio] > 1.78) sx = 11;
    else if (global[viewRatio] < 1.35) sy = 11;
    for (const ControlLayout& l : kLayout) {
        QXS_LINE(); Value x, y;
        QXS_LINE(); if (IsBox(l.control)) {
            x = l.fromRight ? global[vw] + l.x : Value(l.x);
            y = l.y;
        } else {
            x = global[vw] + l.x + sx;
            y = global[vh] + l.y + sy;
        }
        QXS_LINE(); SetGlobalAt(touch_X, l.control, x);
        QXS_LINE(); SetGlobalAt(touch_Y, l.control, y);
        QXS_LINE(); SetGlobalAt(touch_X_t, l.control, x + l.tx);
        QXS_LINE(); SetGlobalAt(touch_Y_t, l.control, y + l.ty);
        QXS_LINE(); if (IsBox(l.control)) {
            SetGlobalAt(touch_W, l.control, l.w);
            SetGlobalAt(touch_H, l.control, l.h);
        } else {
            SetGlobalAt(touch_R, l.control, l.r);
        }
    }
    return 0;
}

// Outlines of the touch areas while Shift is held.
QXS_SCRIPT(touch_debug_draw)
{
    QXS_LINE(); if (!keyboard_check(16)) return 0;
    QXS_LINE(); shader_reset_default();
    for (int32_t c = 0; c <= 9; ++c) {
        QXS_LINE(); if (IsBox(c)) {
            QXS_LINE(); Value hw = global[touch_W][c] * 0.5, hh = global[touch_H][c] * 0.5;
            QXS_LINE(); draw_rectangle(floor(global[touch_X_t][c] - hw), floor(global[touch_Y_t][c] - hh),
                                       floor(global[touch_X_t][c] + hw), floor(global[touch_Y_t][c] + hh), 1);
        } else if (c == 9) {
            QXS_LINE(); if (global[touchID][9] >= 0)
                draw_circle(floor(global[move_start_x]), floor(global[move_start_y]), floor(global[touch_motion_rad]), 1);
        } else {
            QXS_LINE(); draw_circle(floor(global[touch_X_t][c]), floor(global[touch_Y_t][c]), floor(global[touch_R][c]), 1);
        }
    }
    QXS_LINE(); shader_reset_FGR();
    return 0;
}

// The touch devices into the finger table, once per value of the application clock.
QXS_SCRIPT(touch_update_frame)
{
    QXS_LINE(); if (global[touch_updated_frame] == global[appT]) return 0;
    QXS_LINE(); global[touch_updated_frame] = global[appT];
    QXS_LINE(); global[touch_points_active] = 0;
    QXS_LINE(); Value pos = application_get_position();
    QXS_LINE(); Value left = pos[0], top = pos[1];
    QXS_LINE(); Value aw = pos[2] - left, ah = pos[3] - top;
    QXS_LINE(); auto viewX = [&](const Value& i) { return (device_mouse_x_to_gui(i) - left) * (global[WView_0] / aw); };
    QXS_LINE(); auto viewY = [&](const Value& i) { return (device_mouse_y_to_gui(i) - top) * (global[HView_0] / ah); };
    QXS_LINE(); for (Value i = 0; i < global[touch_points_max]; i += 1) {
        QXS_LINE(); if (device_mouse_check_button(i, 1)) {
            QXS_LINE(); SetGlobalAt(touch_input_x, i, viewX(i));
            QXS_LINE(); SetGlobalAt(touch_input_y, i, viewY(i));
            QXS_LINE(); SetGlobalAt(touch_input_pressed, i, 0);
            QXS_LINE(); if (global[touch_input_press][i] == 0) {
                SetGlobalAt(touch_input_x_start, i, global[touch_input_x][i]);
                SetGlobalAt(touch_input_y_start, i, global[touch_input_y][i]);
                SetGlobalAt(touch_input_pressed, i, 1);
            }
            QXS_LINE(); SetGlobalAt(touch_input_press, i, 1);
            QXS_LINE(); global[touch_points_active] += 1;
        } else {
            for (const GameVar* v : {&touch_input_x_start, &touch_input_y_start, &touch_input_x, &touch_input_y})
                SetGlobalAt(*v, i, -1);
            QXS_LINE(); SetGlobalAt(touch_input_pressed, i, 0);
            QXS_LINE(); SetGlobalAt(touch_input_press, i, 0);
            // On a desktop the first finger follows the pointer while no button is held.
            QXS_LINE(); if (i == 0 && OSReal(OnComputer)) {
                SetGlobalAt(touch_input_x, 0, viewX(0));
                SetGlobalAt(touch_input_y, 0, viewY(0));
            }
        }
    }
    return 0;
}

// Fingers that came down this step go to the shown buttons they fall in, else perhaps to the
// stick; controls whose finger lifted are released.
QXS_SCRIPT(touch_map_to_input)
{
    QXS_LINE(); Value screen = obj_SCREEN;
    QXS_LINE(); const bool menuBlock = bool(instance_exists(obj_Menus)) || bool(of(screen)[bezeledOpen]) ||
                                       (self[room] >= 1 && self[room] < 12) || bool(of(screen)[inventoryShow]);
    QXS_LINE(); bool controlBlock = Value(of(screen)[letterboxCounter]) > 0;
    WITH (obj_CapeChooser) {
        QXS_LINE(); if (self[menuOn]) controlBlock = true;
    }
    WITH (global[char0]) {
        QXS_LINE(); if (self[noControl]) controlBlock = true;
    }
    for (int32_t c = 0; c <= 8; ++c) {
        QXS_LINE(); bool shown = !menuBlock && (IsBox(c) || !controlBlock);
        QXS_LINE(); if (global[touchFX][c] > 0) SetGlobalAt(touchFX, c, global[touchFX][c] - global[dt_factor]);
        QXS_LINE(); if (global[touch_Visible][c] == 0) shown = false;
        QXS_LINE(); if (c == 3) {
            QXS_LINE(); global[gun_trigger] = 0;
            QXS_LINE(); bool armed = false;
            WITH (global[char0]) {
                QXS_LINE(); armed = self[hudWeaponCounter] > 0 && self[scnd] != -999999;
            }
            QXS_LINE(); if (!armed) shown = false;
        }
        QXS_LINE(); if (!shown) {
            QXS_LINE(); if (Lifted(c)) SetGlobalAt(touchID, c, -1);
            continue;
        }
        QXS_LINE(); if (Lifted(c)) {
            QXS_LINE(); SetGlobalAt(touchID, c, -1);
            QXS_LINE(); if (c == 3) {
                QXS_LINE(); global[gun_trigger] = 1;
                QXS_LINE(); StartFlash(c);
            }
        }
        QXS_LINE(); if (global[touchID][c] == -1) {
            QXS_LINE(); Value f = IsBox(c) ? touch_get_free_box(global[touch_X_t][c], global[touch_Y_t][c], global[touch_W][c],
                                                                global[touch_H][c])
                                           : touch_get_free_circle(global[touch_X_t][c], global[touch_Y_t][c], global[touch_R][c]);
            QXS_LINE(); SetGlobalAt(touchID, c, f);
            QXS_LINE(); if (f >= 0) {
                QXS_LINE(); StartFlash(c);
                QXS_LINE(); iOS_set_vibration(0);
            }
        }
    }
    // The stick: its centre stays where its finger came down for the whole drag.
    QXS_LINE(); if (global[touchID][9] >= 0) {
        QXS_LINE(); Value f = global[touchID][9];
        QXS_LINE(); if (global[touch_input_press][f] == 1) {
            QXS_LINE(); if (global[move_tutorial_active] == 1 || menuBlock || controlBlock) {
                QXS_LINE(); global[move_axish] = 0;
                QXS_LINE(); global[move_axisv] = 0;
            } else {
                QXS_LINE(); Value dx = (global[touch_input_x][f] - global[move_start_x]) * global[touch_motion_scale];
                QXS_LINE(); Value dy = (global[touch_input_y][f] - global[move_start_y]) * global[touch_motion_scale];
                QXS_LINE(); Value sq = dx * dx + dy * dy;
                QXS_LINE(); Value len = sq > 0 ? sqrt(sq) : Value(0);
                QXS_LINE(); if (len > 1) {
                    QXS_LINE(); global[move_axish] = dx == 0 ? Value(0) : dx / len;
                    QXS_LINE(); global[move_axisv] = dy == 0 ? Value(0) : dy / len;
                } else {
                    QXS_LINE(); global[move_axish] = dx;
                    QXS_LINE(); global[move_axisv] = dy;
                }
            }
        } else {
            QXS_LINE(); SetGlobalAt(touchID, 9, -1);
            QXS_LINE(); global[move_axish] = 0;
            QXS_LINE(); global[move_axisv] = 0;
        }
    } else {
        QXS_LINE(); global[move_axish] = 0;
        QXS_LINE(); global[move_axisv] = 0;
        QXS_LINE(); for (Value f = touch_get_free(0); f >= 0; f = touch_get_free(f + 1)) {
            QXS_LINE(); Value sx = global[touch_input_x_start][f], sy = global[touch_input_y_start][f];
            QXS_LINE(); if (sy > global[touch_motion_limit_y] &&
                            point_distance(sx, sy, global[WView_0], global[HView_0]) > global[touch_motion_limit_actions]) {
                QXS_LINE(); SetGlobalAt(touchID, 9, f);
                QXS_LINE(); global[move_start_x] = sx;
                QXS_LINE(); global[move_start_y] = sy;
                break;
            }
        }
    }
    QXS_LINE(); if (global[interactActivated] > 0) global[interactActivated] -= 1;
    return 0;
}

QXS_SCRIPT(MouseX)
{
    QXS_LINE(); if (!OSReal(OnComputer)) return 0;
    QXS_LINE(); if (global[mouseClamp]) return WindowToWorldX(global[vMouseX]);
    QXS_LINE(); return WindowToWorldX(window_mouse_get_x());
}

QXS_SCRIPT(MouseY)
{
    QXS_LINE(); if (!OSReal(OnComputer)) return 0;
    QXS_LINE(); if (global[mouseClamp]) return WindowToWorldY(global[vMouseY]);
    QXS_LINE(); return WindowToWorldY(window_mouse_get_y());
}

// The cursor held at the window centre, its movement gathered at half speed within the GUI.
QXS_SCRIPT(VirtualMouseUpdate)
{
    QXS_LINE(); if (!(window_has_focus() && global[mouseClamp] && OSReal(OnComputer))) return 0;
    QXS_LINE(); const double margin = 4;
    QXS_LINE(); Value cx = window_get_x() + window_get_width() / 2;
    QXS_LINE(); Value cy = window_get_y() + window_get_height() / 2;
    QXS_LINE(); global[vMouseX] += (display_mouse_get_x() - cx) / 2;
    QXS_LINE(); global[vMouseY] += (display_mouse_get_y() - cy) / 2;
    QXS_LINE(); global[vMouseX] = clamp(global[vMouseX], margin, global[guiW] / 2 - margin);
    QXS_LINE(); global[vMouseY] = clamp(global[vMouseY], margin, global[guiH] / 2 - margin);
    QXS_LINE(); display_mouse_set(cx, cy);
    return 0;
}

} // namespace game
