// Line, oval and ground tests.
#include "game/scripts/GroundTests.h"

#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(z);
QXS_VAR(floorZ);
QXS_VAR(object_index);
QXS_BUILTIN(object_get_parent);
QXS_BUILTIN(position_meeting);

} // namespace

// [x [, y]]: whether the instance stands on ground there: at or below its floor over a SafePlatform.
// The player and the direct children of enemy keep their own floor height.
QXS_SCRIPT(OnGround)
{
    QXS_LINE(); Value px = self[x];
    QXS_LINE(); Value py = self[y];
    QXS_LINE(); if (argument_count() > 0) px = arg(0);
    QXS_LINE(); if (argument_count() > 1) py = arg(1);
    QXS_LINE(); Value ground = 0;
    QXS_LINE(); if (self[object_index] == obj_char || object_get_parent(self[object_index]) == obj_enemy) ground = self[floorZ];
    QXS_LINE(); return (self[z] <= ground && position_meeting(px, py, obj_SafePlatform)) ? 1 : 0;
}

} // namespace game
