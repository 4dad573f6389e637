// Line, oval and ground tests.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(CollisionLine)
QXS_DECLARE_SCRIPT(CollisionLineCircles)
QXS_DECLARE_SCRIPT(RayBlocked)
QXS_DECLARE_SCRIPT(FindSafeLandingDir)
QXS_DECLARE_SCRIPT(FindSafeDodgeDir)
QXS_DECLARE_SCRIPT(OnGround)
QXS_DECLARE_SCRIPT(CharLookingAtMe)
QXS_DECLARE_SCRIPT(GetHangTime)
QXS_DECLARE_SCRIPT(GetHangTimeSpecial)
QXS_DECLARE_SCRIPT(CollisionTest)
QXS_DECLARE_SCRIPT(InOval)
QXS_DECLARE_SCRIPT(PointInOval)

} // namespace game
