// The game and room set-up of the optimisation scripts: deactivation constants, frame pacing, and
// the per-room random tables and target colours the screen-distortion effects read.
#include "game/scripts/Arrays.h"
#include "game/scripts/Deactivation.h"
#include "game/scripts/FramePacing.h"

namespace game {
namespace {

QXS_VAR(randBleedCache);
QXS_VAR(randDistortCache);
QXS_VAR(targetColorA);
QXS_VAR(targetColorB);
QXS_BUILTIN(array_create);
QXS_BUILTIN(irandom);
QXS_SCRIPT_REF(shader_set_paletteSwap);

} // namespace

QXS_SCRIPT(op_init)
{
    QXS_LINE(); op_init_bounds();
    QXS_LINE(); op_frameskip_init();
    QXS_LINE(); global[randBleedCache] = 0;
    return 0;
}

QXS_SCRIPT(op_room_start)
{
    QXS_LINE(); op_frameskip_room_start();
    QXS_LINE(); op_init_bounds();
    QXS_LINE(); shader_set_paletteSwap(0, 0, 0);
    QXS_LINE(); const int32_t n = 2000;
    QXS_LINE(); global[randBleedCache] = array_create(n);
    QXS_LINE(); global[randDistortCache] = array_create(n);
    QXS_LINE(); for (int32_t i = 0; i < n; ++i) {
        QXS_LINE(); global[randBleedCache].Set(i, irandom(16));
        QXS_LINE(); global[randDistortCache].Set(i, irandom(32));
    }
    QXS_LINE(); global[targetColorA] = Array(1, 0.1804, 0.4118);
    QXS_LINE(); global[targetColorB] = Array(0.1216, 0.0588, 0.0745);
    return 0;
}

} // namespace game
