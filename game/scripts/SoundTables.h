// Per-sound mixing: volume percentages and the few sounds with a pitch of their own.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(SetSoundVolumes)
QXS_DECLARE_SCRIPT(SetSoundPitches)
QXS_DECLARE_SCRIPT(GetSoundVolume)

} // namespace game
