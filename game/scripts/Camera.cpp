// Camera placement requests of the game: where the camera centre stands.
#include "game/api/Game_Api.h"

namespace game {
namespace {

QXS_VAR(camx);
QXS_VAR(camy);

} // namespace

// (x, y): the camera centre, as a room start puts it on the player's entry.
QXS_SCRIPT(set_camera_pos)
{
    QXS_LINE(); global[camx] = arg(0);
    QXS_LINE(); global[camy] = arg(1);
    return 0;
}

} // namespace game
