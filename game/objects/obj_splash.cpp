// obj_splash: the start-up object of the first room. Its create event does the game's first set-up
// (version numbers, platform, extensions, the pre-multiplying shader's uniform handles, the start-up
// globals); its step holds the splash for its time and then enters the controller's room. This build
// keeps no cloud copies of the save files, so the step goes on as it does when the cloud store is not
// in use: nothing to reconcile, no prompt.
#include "game/scripts/Platform.h"
#include "game/scripts/StartUp.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(status);
QXS_VAR(prompt_status);
QXS_VAR(select);
QXS_VAR(accept_selected);
QXS_VAR(splashTime);
QXS_VAR(splashBlackTime);
QXS_VAR(t);
QXS_VAR(splashAlpha);
QXS_VAR(delta_time);
QXS_VAR(languageSetting);
QXS_VAR(h_Luma);
QXS_VAR(h_Bright);
QXS_VAR(h_Luma_val);
QXS_VAR(h_Bright_val);
QXS_VAR(fully_initialized);
QXS_VAR(room_goto_val);
QXS_BUILTIN(event_inherited);
QXS_BUILTIN(shader_get_uniform);
QXS_BUILTIN(clamp);
QXS_BUILTIN(min);
QXS_SCRIPT_REF(InitExtensions);

// Splash time runs at most a 60th of a second a step, so a slow frame rate lengthens the splash in
// wall time rather than cutting it short in steps.
constexpr double kMinFrameTime = 8333.33333333333;
constexpr double kMaxFrameTime = 33333.3333333333;
constexpr double kMaxSplashStep = 16666.6666666667;

} // namespace

QXS_EVENT(obj_splash, PreCreate, 0)
{
    QXS_LINE(); event_inherited();
}

QXS_EVENT(obj_splash, Create, 0)
{
    QXS_LINE(); InitOrrery();
    QXS_LINE(); OSCheck_Setup();
    QXS_LINE(); InitExtensions();
    QXS_LINE(); InitScreen(480, 270, 0);
    // 0 splash, 1 cloud check, 2 reconciliation, 3 leave.
    QXS_LINE(); self[status] = 0;
    QXS_LINE(); self[prompt_status] = 0;
    QXS_LINE(); self[select] = 0;
    QXS_LINE(); self[accept_selected] = 0;
    // Microseconds, as delta_time counts.
    QXS_LINE(); self[splashTime] = 3000000;
    QXS_LINE(); self[splashBlackTime] = 50000;
    QXS_LINE(); self[t] = 0;
    QXS_LINE(); self[splashAlpha] = 1;
    QXS_LINE(); global[languageSetting] = -1;
    QXS_LINE(); global[h_Luma] = shader_get_uniform(shd_PreMultiplyAlpha, "luminosity");
    QXS_LINE(); global[h_Bright] = shader_get_uniform(shd_PreMultiplyAlpha, "brightness");
    // Nothing sent yet: the first value set always goes to the shader.
    QXS_LINE(); global[h_Luma_val] = -999999;
    QXS_LINE(); global[h_Bright_val] = -999999;
    // Room changes wait for the preferences from here on.
    QXS_LINE(); global[fully_initialized] = 0;
    QXS_LINE(); global[room_goto_val] = noone;
}

QXS_EVENT(obj_splash, Step, 0)
{
    QXS_LINE(); const Value dt = clamp(self[delta_time], kMinFrameTime, kMaxFrameTime);
    QXS_LINE(); if (self[status] == 0) {
        QXS_LINE(); self[t] += min(dt, kMaxSplashStep);
        QXS_LINE(); if (self[t] > self[splashTime] + self[splashBlackTime]) {
            QXS_LINE(); self[status] = 1;
        } else if (self[t] > self[splashTime]) {
            QXS_LINE(); self[splashAlpha] = 1 - clamp((self[t] - self[splashTime]) / self[splashBlackTime], 0, 1);
        }
    } else if (self[status] == 1) {
        // No copy in the cloud store to weigh against the local one.
        QXS_LINE(); LogFS("cloud data: NONE / local data: NONE");
        QXS_LINE(); self[status] = 3;
    } else if (self[status] == 3) {
        QXS_LINE(); scr_room_goto(rm__rm_INIT, 1);
    }
}

} // namespace game
