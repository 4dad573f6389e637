// Bounds, rays and instance utilities.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(GetBounds)
QXS_DECLARE_SCRIPT(GetCollisionBounds)
QXS_DECLARE_SCRIPT(getout)
QXS_DECLARE_SCRIPT(CameraWrap)
QXS_DECLARE_SCRIPT(CollisionLineThick)
QXS_DECLARE_SCRIPT(Raycast)
QXS_DECLARE_SCRIPT(place_meeting_several)
QXS_DECLARE_SCRIPT(sprite_angle)
QXS_DECLARE_SCRIPT(sprite_angle8)
QXS_DECLARE_SCRIPT(StepInit)
QXS_DECLARE_SCRIPT(Destroy)
QXS_DECLARE_SCRIPT(DestroyInstance)
QXS_DECLARE_SCRIPT(KillWithOwner)

} // namespace game
