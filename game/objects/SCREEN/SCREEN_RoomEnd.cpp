// SCREEN's room end: the per-room visual state goes back, the hallucination noise and vibration stop,
// the map and warp-pad prompts end with the room, and the texture cache may flush.
#include "game/objects/SCREEN/SCREEN_Shared.h"

#include "game/scripts/Input.h"

namespace game {
namespace {

QXS_VAR(vscale);
QXS_VAR(distortion);
QXS_VAR(tutState);
QXS_VAR(tutTextState);
QXS_VAR(TS_NONE);
QXS_VAR(TS_MAP);
QXS_VAR(TS_WARPPAD);
QXS_VAR(TT_HIDE);
QXS_VAR(halFuzzLoop);
QXS_BUILTIN(audio_stop_sound);
QXS_SCRIPT_REF(FlushTextureCacheRegion);

} // namespace

QXS_EVENT(SCREEN, Other, 5)
{
    QXS_LINE(); global[vscale] = 1;
    QXS_LINE(); self[distortion] = 0;
    QXS_LINE(); if (self[tutState] == self[TS_MAP] || self[tutState] == self[TS_WARPPAD]) {
        QXS_LINE(); self[tutState] = self[TS_NONE];
        QXS_LINE(); self[tutTextState] = self[TT_HIDE];
    }
    QXS_LINE(); if (self[halFuzzLoop] != -999999) {
        QXS_LINE(); audio_stop_sound(self[halFuzzLoop]);
        QXS_LINE(); self[halFuzzLoop] = -999999;
    }
    QXS_LINE(); gamepad_rumble_off();
    QXS_LINE(); FlushTextureCacheRegion();
}

} // namespace game
