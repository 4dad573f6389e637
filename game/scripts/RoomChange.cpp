// The room-change request: it stores where the player goes and how the screen gets there, and hands
// the rest to the controller's step, which fades out (or cross-fades), changes room and fades in.
#include "game/scripts/RoomChange.h"

#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(transroom);
QXS_VAR(transtype);
QXS_VAR(transobj);
QXS_VAR(transcid);
QXS_VAR(transX);
QXS_VAR(transY);
QXS_VAR(transManualDir);
QXS_VAR(globalphase);
QXS_VAR(t);
QXS_VAR(fade);
QXS_BUILTIN(is_array);

} // namespace

// (room, transition type, target, kind): kind "obj" enters at an object or instance, "cid" at the
// level instance of that cid, "xy" at the point held in a two-element array. Type 2 cross-fades;
// type 0 starts from a covered screen.
QXS_SCRIPT(GoToRoom)
{
    QXS_LINE(); global[transroom] = arg(0);
    QXS_LINE(); global[transtype] = arg(1);
    QXS_LINE(); global[transobj] = noone;
    QXS_LINE(); global[transcid] = -999999;
    QXS_LINE(); global[transX] = -999999;
    QXS_LINE(); global[transY] = -999999;
    QXS_LINE(); global[transManualDir] = -999999;
    QXS_LINE(); Value kind = arg(3);
    QXS_LINE(); if (kind == "obj") {
        QXS_LINE(); global[transobj] = arg(2);
    } else if (kind == "cid") {
        QXS_LINE(); global[transcid] = arg(2);
    } else if (kind == "xy" && is_array(arg(2))) {
        QXS_LINE(); global[transX] = arg(2)[0];
        QXS_LINE(); global[transY] = arg(2)[1];
    }
    QXS_LINE(); of(obj_SCREEN)[t] = 0;
    QXS_LINE(); if (arg(1) == 0) of(obj_SCREEN)[fade] = 1.1;
    QXS_LINE(); global[globalphase] = arg(1) == 2 ? Value(6) : Value(3);
    return 0;
}

} // namespace game
