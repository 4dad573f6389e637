// The motion primitives, the collision-aware mover, the simple mover and platform riding.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(SetMotion)
QXS_DECLARE_SCRIPT(AddMotion)
QXS_DECLARE_SCRIPT(GetDir)
QXS_DECLARE_SCRIPT(SpdDir)
QXS_DECLARE_SCRIPT(Shift)
QXS_DECLARE_SCRIPT(DisFromSpdFric)
QXS_DECLARE_SCRIPT(ApplyZMotion)
QXS_DECLARE_SCRIPT(MantleMovementReturn)
QXS_DECLARE_SCRIPT(mantlemovement)
QXS_DECLARE_SCRIPT(movement)
QXS_DECLARE_SCRIPT(MoveWithPlatform)

// The movers' carry on the running instance: the request, scaled by the frame-rate factor, joins the
// sub-pixel remainders xc and yc, and the whole pixels (rounded half to even) leave them.
struct MotionPixels {
    Value sx;
    Value sy;
};
MotionPixels Motion_Carry(const Value& dx, const Value& dy);

} // namespace game
