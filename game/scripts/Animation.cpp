// Animation stepping: the engine's own frame advance off, the object's own speed on.
#include "game/scripts/Animation.h"

namespace game {
namespace {

QXS_VAR(image_speed);
QXS_VAR(imgspd);

} // namespace

// ([speed]): the speed as given, not converted.
QXS_SCRIPT(ImgSpdInit)
{
    QXS_LINE(); self[image_speed] = 0;
    QXS_LINE(); self[imgspd] = 1;
    QXS_LINE(); if (argument_count() > 0) self[imgspd] = arg(0);
    return 0;
}

} // namespace game
