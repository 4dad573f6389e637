// SCREEN's end step: it closes the frame's game logic (virtual mouse, idling of far-off enemies,
// scenery in view, the players' surface, frame pacing) and last performs the room change asked for
// during the frame.
#include "game/objects/SCREEN/SCREEN_Shared.h"

#include "game/scripts/FramePacing.h"
#include "game/scripts/Input.h"
#include "game/scripts/OnScreen.h"
#include "game/scripts/Platform.h"
#include "game/scripts/StartUp.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(fully_initialized);
QXS_VAR(prefsAskedAt);
QXS_VAR(t);
QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(deactivateInstance);
QXS_VAR(caseScript);
QXS_VAR(linkID);
QXS_VAR(enemyState);
QXS_VAR(crystalizedByGun);
QXS_VAR(boss);
QXS_VAR(spriteSize);
QXS_VAR(charSurface);
QXS_VAR(vw);
QXS_VAR(vh);
QXS_VAR(video_started);
QXS_VAR(room);
QXS_BUILTIN(get_timer);
QXS_BUILTIN(instance_exists);
QXS_BUILTIN(is_array);
QXS_BUILTIN(surface_exists);
QXS_SCRIPT_REF(tune_opt_screen_scenery);
QXS_SCRIPT_REF(SurfaceCreate);

// How long the first room waits for the preferences, in microseconds.
constexpr double kPreferencesWait = 5000000;

} // namespace

QXS_EVENT(SCREEN, Step, 2)
{
    QXS_LINE(); if (OSReal(OnComputer)) VirtualMouseUpdate();

    // Enemies far off screen idle; every fourth frame they are looked at again.
    QXS_LINE(); if (!instance_exists(obj_Hoarde) && self[t] % 4 == 0) {
        QXS_LINE(); WITH (obj_enemy) {
            Instance& enemy = qxsFrame.self;
            QXS_LINE(); enemy[deactivateInstance] = 1;
            QXS_LINE(); if (enemy[caseScript] != 0 || is_array(enemy[linkID]) ||
                            (enemy[enemyState] == 20 && enemy[crystalizedByGun] == 1) || enemy[boss] ||
                            onscreen(enemy[x], enemy[y], enemy[spriteSize] + 30))
                enemy[deactivateInstance] = 0;
        }
    }
    QXS_LINE(); tune_opt_screen_scenery();
    QXS_LINE(); if (!surface_exists(global[charSurface])) global[charSurface] = SurfaceCreate(global[vw], global[vh]);

    // Frames may be skipped only in the game world, and never under a cutscene.
    QXS_LINE(); Value allowSkip = 0;
    QXS_LINE(); if (!global[video_started]) allowSkip = self[room] > FOLDER_INTRO && self[room] < FOLDER_ENDaby ? 1 : 0;
    QXS_LINE(); op_frameskip_step(allowSkip);

    // Preferences that never arrive leave their defaults in place rather than holding the game in
    // the start-up room.
    QXS_LINE(); if (!global[fully_initialized] && get_timer() - global[prefsAskedAt] >= kPreferencesWait)
        global[fully_initialized] = 1;
    QXS_LINE(); scr_do_room_goto();
}

} // namespace game
