// A room door: a level object; for now the fields the arrival reads from the door it enters through
// (it was just used, the facing it sends the player off in, whether the player walks in).
#include "game/api/Game_Api.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(editorType);
QXS_VAR(justExited);
QXS_VAR(exitDir);
QXS_VAR(walkOut);
QXS_BUILTIN(event_inherited);

} // namespace

QXS_EVENT(door, Create, 0)
{
    QXS_LINE(); event_inherited();
    QXS_LINE(); self[editorType] = 1;
    QXS_LINE(); self[justExited] = 0;
    QXS_LINE(); self[exitDir] = 270;
    QXS_LINE(); self[walkOut] = 0;
}

} // namespace game
