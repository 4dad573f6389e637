// SCREEN's post-draw: the world composited into the back surface (or, while a cut-scene plays, its
// frame on the game surface, with the skip hint and the player frozen), the per-frame brightness
// override lifted, the light effects stepped, deferred surfaces freed, and the developer's room print.
#include "game/objects/SCREEN/SCREEN_Draw.h"
#include "game/scripts/Platform.h"
#include "game/scripts/ScreenSurfaces.h"
#include "game/scripts/Surfaces.h"
#include "game/scripts/TouchRegions.h"
#include "game/scripts/Touch.h"
#include "game/scripts/Views.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

using namespace screen_draw;

QXS_VAR(roomPrinting);
QXS_VAR(video_started);
QXS_VAR(video_render_cnt);
QXS_VAR(video_render_alpha);
QXS_VAR(video_render_input);
QXS_VAR(dt_factor);
QXS_VAR(inputP1);
QXS_VAR(controlMode);
QXS_VAR(gamepadSlot);
QXS_VAR(frameskip_idlecnt);
QXS_VAR(overlayBrightnessOverride);
QXS_VAR(canEdit);
QXS_VAR(roomWid);
QXS_VAR(roomHei);
QXS_VAR(floorSprite);
QXS_VAR(wallSprite);
QXS_VAR(nowalk);
QXS_VAR(noface);
QXS_VAR(noact);
QXS_VAR(noControl);
QXS_VAR(t);
QXS_VAR(i);
QXS_VAR(roomPrintSurf);
QXS_VAR(room);
QXS_VAR(bg);
QXS_VAR(flr);
QXS_VAR(fg);
QXS_BUILTIN(draw_clear);
QXS_BUILTIN(draw_sprite);
QXS_BUILTIN(event_perform);
QXS_BUILTIN(surface_exists);
QXS_BUILTIN(surface_save);
QXS_BUILTIN(sprite_exists);
QXS_BUILTIN(room_get_name);
QXS_SCRIPT_REF(fgr_video_draw);
QXS_SCRIPT_REF(fgr_video_stop);
QXS_SCRIPT_REF(scr_touch_check_any);
QXS_SCRIPT_REF(scr_gamepad_check_any);
QXS_SCRIPT_REF(gamepad_rumble_off);
QXS_SCRIPT_REF(SimpleEffect_Step);
QXS_SCRIPT_REF(S2d_);

constexpr double gp_face1 = 32769;
constexpr double gp_face2 = 32770;
constexpr double gp_face3 = 32771;
constexpr double gp_face4 = 32772;

Instance& Self()
{
    return GameFrame::Current()->self;
}

// The hint that a new input can skip the video fades in, stays and fades out; a new input while it
// shows stops the video.
void SkipHint()
{
    const Value input = InstanceOrNone(global[inputP1]);
    const bool touch = of_silent(input)[controlMode].get() == 104;
    const Value anyInput = touch ? scr_touch_check_any() : scr_gamepad_check_any();
    const Value dt = global[dt_factor];
    if (anyInput && !Num(global[video_render_input])) {
        if (Num(global[video_render_cnt]) == 0) {
            global[video_render_cnt] = dt;
            global[video_render_alpha] = 0;
        } else if (Num(global[video_render_alpha]) > 0.75) {
            const bool skip = touch || bool(scr_gamepad_button_check(of_silent(input)[gamepadSlot].get(), gp_face4));
            if (skip)
                fgr_video_stop();
        }
    }
    if (Num(global[video_render_cnt]) > 0) {
        global[video_render_cnt] += dt;
        const Value cnt = global[video_render_cnt];
        if (cnt < 45) {
            global[video_render_alpha] = cnt / 15;
        } else {
            global[video_render_alpha] = (90 - cnt) / 15;
            if (global[video_render_alpha] <= 0) {
                global[video_render_alpha] = 0;
                global[video_render_cnt] = 0;
            }
        }
    }
    global[video_render_input] = anyInput;
}

void Video()
{
    WITH (obj_char) {
        Instance& c = Self();
        c[nowalk] = 2;
        c[noface] = 2;
        c[noact] = 2;
        c[noControl] = 1;
    }
    gamepad_rumble_off();
    if (OnMobile() || OnTvOS()) {
        SkipHint();
    } else {
        const Value slot = of_silent(InstanceOrNone(global[inputP1]))[gamepadSlot];
        if (!IsMissing(slot) && slot >= 0 && scr_gamepad_button_check(slot, gp_face1) &&
            scr_gamepad_button_check(slot, gp_face2) && scr_gamepad_button_check(slot, gp_face3) &&
            scr_gamepad_button_check(slot, gp_face4))
            fgr_video_stop();
    }
}

void DrawSceneryWhere(const GameVar* flag)
{
    WITH (obj_Scenery) {
        Instance& s = Self();
        const bool draw = flag ? bool(s[*flag]) : !s[flr] && !s[bg] && !s[fg];
        if (draw)
            event_perform(8, 0);
    }
}

void RoomPrint(Instance& screen)
{
    if (Num(screen[t]) <= 1) {
        global[canEdit] = 0;
        screen[i] = 1;
        FGR_view_set(10, 1, 1);
        FGR_view_set(2, 1, global[roomWid]);
        FGR_view_set(13, 1, global[roomWid]);
        FGR_view_set(3, 1, global[roomHei]);
        FGR_view_set(14, 1, global[roomHei]);
        const Value surface = screen[roomPrintSurf];
        if (IsMissing(surface) || !surface_exists(surface)) {
            screen[roomPrintSurf] = SurfaceCreate(global[roomWid], global[roomHei]);
            FGR_view_set(16, 1, screen[roomPrintSurf]);
        }
    }
    if (screen[t] == 10) {
        S2d_(snd_CompanionPing, 0, 0, 1.5);
        surface_set_target_dbg(screen[roomPrintSurf]);
        DrawSceneryWhere(&bg);
        const Value floorImage = global[floorSprite];
        if (!IsMissing(floorImage) && sprite_exists(floorImage))
            draw_sprite(floorImage, 0, 0, 0);
        DrawSceneryWhere(&flr);
        DrawSceneryWhere(nullptr);
        DrawSceneryWhere(&fg);
        const Value wallImage = global[wallSprite];
        if (!IsMissing(wallImage) && sprite_exists(wallImage))
            draw_sprite(wallImage, 0, 0, 0);
        surface_reset_target_dbg();
        // The name is the room's resource name; surface_save writes inside the save area.
        surface_save(screen[roomPrintSurf], room_get_name(screen[room]) + "_RoomPrint.png");
        FGR_view_set(16, 1, -1);
        FGR_view_set(10, 1, 0);
        global[roomPrinting] = 0;
        global[canEdit] = 1;
    }
}

} // namespace

QXS_EVENT(SCREEN, Draw, 77)
{
    QXS_LINE(); if (Num(global[roomPrinting]) == 0) {
        QXS_LINE(); const bool wasPlaying = bool(Num(global[video_started]));
        QXS_LINE(); if (Num(global[video_started]))
            Video();
        QXS_LINE(); draw_clear(c_black);
        QXS_LINE(); if (Num(global[video_started])) {
            QXS_LINE(); SwitchToGameSurface();
            QXS_LINE(); const Value drawn = fgr_video_draw();
            QXS_LINE(); scr_borderAddFill(spr_BlackPixel, c_black, 1, -4);
            QXS_LINE(); if (!drawn) {
                QXS_LINE(); surface_reset_target_dbg();
                QXS_LINE(); SwitchToBackSurface();
                QXS_LINE(); ScreenSurfDraw();
            }
            QXS_LINE(); global[frameskip_idlecnt] = 3;
        } else {
            QXS_LINE(); SwitchToBackSurface();
            QXS_LINE(); ScreenSurfDraw();
        }
        QXS_LINE(); surface_reset_target_dbg();
        QXS_LINE(); if (wasPlaying && !Num(global[video_started])) {
            WITH (obj_char) {
                Self()[noControl] = 0;
            }
        }
    }
    QXS_LINE(); global[overlayBrightnessOverride] = -999999;
    QXS_LINE(); if (global[roomPrinting] == 1)
        RoomPrint(self);
    QXS_LINE(); WITH (obj_SimpleEffect) {
        SimpleEffect_Step();
    }
    QXS_LINE(); SurfaceFreeList();
}

} // namespace game
