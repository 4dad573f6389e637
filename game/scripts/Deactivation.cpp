// Off-view deactivation: the constants of the scheme and the controller's re-activation around view 0.
#include "game/scripts/Deactivation.h"

namespace game {
namespace {

QXS_VAR(deactTime);
QXS_VAR(deactTimeStart);
QXS_VAR(deactBounds);
QXS_VAR(deactBoundsExt);
QXS_VAR(XView_0);
QXS_VAR(YView_0);
QXS_VAR(WView_0);
QXS_VAR(HView_0);
QXS_BUILTIN(instance_activate_region);

} // namespace

QXS_SCRIPT(op_init_bounds)
{
    QXS_LINE(); global[deactTime] = 3;
    QXS_LINE(); global[deactTimeStart] = 5;
    QXS_LINE(); global[deactBounds] = 96;
    QXS_LINE(); global[deactBoundsExt] = 4;
    return 0;
}

// Wakes every sleeping instance that reaches into view 0 grown by the margin.
QXS_SCRIPT(op_step)
{
    QXS_LINE(); Value b = global[deactBounds];
    QXS_LINE(); instance_activate_region(global[XView_0] - b, global[YView_0] - b, global[WView_0] + b * 2,
                                         global[HView_0] + b * 2, 1);
    return 0;
}

} // namespace game
