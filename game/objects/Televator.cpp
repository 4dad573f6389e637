// The elevator between rooms: so far only the field that chooses how a ride leaves the room.
#include "game/api/Game_Api.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(transitionMode);
QXS_BUILTIN(event_inherited);

} // namespace

// 0 leaves the way to the two rooms (see TelevatorTransitionMode), 1 short, 2 long.
QXS_EVENT(Televator, Create, 0)
{
    QXS_LINE(); event_inherited();
    QXS_LINE(); self[transitionMode] = 0;
}

} // namespace game
