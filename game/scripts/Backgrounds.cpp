// Backgrounds as layers: the retired background built-ins kept alive on room layers.
#include "game/scripts/Backgrounds.h"

namespace game {

// The backgrounds need no start-up of their own.
QXS_SCRIPT(__init_background)
{
    return 0;
}

} // namespace game
