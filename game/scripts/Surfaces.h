// Counted surface targets: expanded wherever they are used. The count is of the targets set here
// and not yet reset; a reset with no surface as the target does nothing.
#pragma once

#include "game/api/Game_Api.h"

namespace game {
namespace surfaces {

QXS_VAR(surface_set_cnt);
QXS_BUILTIN(surface_set_target);
QXS_BUILTIN(surface_reset_target);
QXS_BUILTIN(surface_get_target);

inline Value surface_set_target_dbg(const Value& surface)
{
    if (surface_set_target(surface))
        global[surface_set_cnt] += 1;
    return 0;
}

inline Value surface_reset_target_dbg()
{
    if (surface_get_target() != -1) {
        surface_reset_target();
        global[surface_set_cnt] -= 1;
    }
    return 0;
}

} // namespace surfaces

using surfaces::surface_reset_target_dbg;
using surfaces::surface_set_target_dbg;

} // namespace game
