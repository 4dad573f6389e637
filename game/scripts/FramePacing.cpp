// Frame pacing: the smoothed frame time, the skipping of single late frames' drawing on the handheld
// platforms, the focus watch and the restart after a long stay in the background.
#include "game/scripts/FramePacing.h"

#include "game/scripts/Platform.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(frameskip_enabled);
QXS_VAR(frameskip_frametime);
QXS_VAR(frameskip_frametime_real);
QXS_VAR(frameskip_idlecnt);
QXS_VAR(frameskip_skipped);
QXS_VAR(app_has_focus);
QXS_VAR(app_run_time);
QXS_VAR(frametime_base);
QXS_VAR(dt_factor);
QXS_VAR(os_real);
QXS_VAR(current_time);
QXS_VAR(fps_real);
QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(depth);
QXS_BUILTIN(floor);
QXS_BUILTIN(clamp);
QXS_BUILTIN(os_is_paused);
QXS_BUILTIN(window_has_focus);
QXS_BUILTIN(instance_create_depth);
QXS_BUILTIN(draw_enable_drawevent);

} // namespace

QXS_SCRIPT(op_frameskip_init)
{
    QXS_LINE(); global[frameskip_enabled] = 0;
    QXS_LINE(); global[frameskip_idlecnt] = 0;
    QXS_LINE(); global[frameskip_frametime] = 16666.6666666667;
    QXS_LINE(); global[frameskip_frametime_real] = global[frameskip_frametime];
    QXS_LINE(); global[frameskip_skipped] = 0;
    QXS_LINE(); global[app_has_focus] = 1;
    QXS_LINE(); global[app_run_time] = self[current_time];
    QXS_LINE(); Value os = global[os_real];
    QXS_LINE(); if (os == 3) global[frameskip_enabled] = 1;
    else if (os == 20) global[frameskip_enabled] = 1;
    else if (os == 0) global[frameskip_enabled] = 0;
    else global[frameskip_enabled] = 0;
    return 0;
}

QXS_SCRIPT(op_frameskip_room_start)
{
    QXS_LINE(); global[frameskip_idlecnt] = floor(global[frametime_base] * 0.1);
    QXS_LINE(); global[frameskip_skipped] = 0;
    return 0;
}

// (allow): once per frame from the controller's end step; decides whether this frame is drawn.
QXS_SCRIPT(op_frameskip_step)
{
    QXS_LINE(); Value allow = arg(0);
    QXS_LINE(); if (global[frameskip_idlecnt] > 0) global[frameskip_idlecnt] -= 1;

    QXS_LINE(); Value hadFocus = global[app_has_focus];
    QXS_LINE(); if (os_is_paused() > 0.5) global[app_has_focus] = 0;
    else if (window_has_focus()) global[app_has_focus] = 1;
    else global[app_has_focus] = 0;
    QXS_LINE(); if (global[app_has_focus] != hadFocus) op_frameskip_room_start();

    QXS_LINE(); if (OSReal(OnIOS) || OSReal(OnTvOS)) {
        QXS_LINE(); Value elapsed = (self[current_time] - global[app_run_time]) / 1000;
        QXS_LINE(); if (elapsed > 300) instance_create_depth(self[x], self[y], self[depth], obj_obj_game_restart);
        QXS_LINE(); global[app_run_time] = self[current_time];
    }

    QXS_LINE(); Value target = Value(1000000) / global[frametime_base];
    QXS_LINE(); Value threshold = target * 0.999;
    QXS_LINE(); global[frameskip_frametime] += (clamp(Value(1000000) / self[fps_real], target * 0.75, target / 0.75) -
                                               global[frameskip_frametime]) * (global[dt_factor] * 0.1);
    QXS_LINE(); global[frameskip_frametime_real] += (Value(1000000) / self[fps_real] - global[frameskip_frametime_real]) *
                                                    (global[dt_factor] * 0.1);

    QXS_LINE(); if (global[frameskip_idlecnt] == 0 && global[frameskip_skipped] == 0 && allow == 1 &&
                    global[frameskip_enabled] == 1) {
        QXS_LINE(); if (global[frameskip_frametime] > threshold) global[frameskip_skipped] = 1;
    } else {
        QXS_LINE(); global[frameskip_skipped] = 0;
    }
    QXS_LINE(); draw_enable_drawevent(!global[frameskip_skipped] ? 1 : 0);
    return 0;
}

} // namespace game
