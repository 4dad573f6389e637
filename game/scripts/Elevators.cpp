// Which way an elevator ride leaves the room: 1 straight to the target door, 2 through the shaft.
#include "game/scripts/Elevators.h"

#include "game/scripts/Platform.h"

namespace game {
namespace {

QXS_VAR(transitionMode);
QXS_VAR(roomgoto);
QXS_VAR(roomIsLab);
QXS_SCRIPT_REF(FindRoomIsLab);

} // namespace

// (Televator instance or object): the first selected elevator with a mode of 0, 1 or 2 decides;
// mode 0 rides short between two labs or two rooms that are not labs, long otherwise.
QXS_SCRIPT(TelevatorTransitionMode)
{
    QXS_LINE(); WITH (arg(0)) {
        QXS_LINE(); Value mode = self[transitionMode];
        QXS_LINE(); if (mode == 2) return 2;
        QXS_LINE(); if (mode == 1) return 1;
        QXS_LINE(); if (mode == 0) return global[roomIsLab] == FindRoomIsLab(self[roomgoto]) ? 1 : 2;
    }
    QXS_LINE(); Log("WARNING: GetTelevatorTransitionMode missed its return");
    QXS_LINE(); return 1;
}

} // namespace game
