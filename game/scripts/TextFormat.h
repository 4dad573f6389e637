// Text, colour and time formatting.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(StringGridInput)
QXS_DECLARE_SCRIPT(string_copy_after)
QXS_DECLARE_SCRIPT(StringCharAtLoop)
QXS_DECLARE_SCRIPT(GetColorSequence)
QXS_DECLARE_SCRIPT(Color_ShiftHue)
QXS_DECLARE_SCRIPT(ElapsedTimeString)
QXS_DECLARE_SCRIPT(BossRushLeaderboardTimeString)

} // namespace game
