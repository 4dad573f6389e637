// Depth layers: building the room's stack and the game's own instance_create on its first y-sorted layer.
#include "game/scripts/Layers.h"

namespace game {
namespace {

QXS_VAR(layers);
QXS_VAR(obj_depth);
QXS_BUILTIN(array_create);
QXS_BUILTIN(layer_create);
QXS_BUILTIN(instance_create_layer);

} // namespace

// Builds the stack for the current room and moves every instance onto the new layer of its index.
QXS_SCRIPT(initialize_layers)
{
    QXS_LINE(); global[layers] = array_create(2252);
    QXS_LINE(); global[layers].Set(0, layer_create(15000));
    QXS_LINE(); for (int32_t i = 1; i <= 150; ++i) global[layers].Set(i, layer_create(14990 - (i - 1) * 10));
    QXS_LINE(); for (int32_t i = 151; i <= 2200; ++i) global[layers].Set(i, layer_create(13490 - (i - 151) * 10));
    QXS_LINE(); for (int32_t i = 2201; i <= 2250; ++i) global[layers].Set(i, layer_create(-7010 - (i - 2201) * 10));
    QXS_LINE(); global[layers].Set(2251, layer_create(-7510));
    QXS_LINE(); WITH (all) {
        QXS_LINE(); layer_set_direct(self[obj_depth]);
    }
    return 0;
}

QXS_SCRIPT(instance_create)
{
    QXS_LINE(); return instance_create_layer(arg(0), arg(1), global[layers][151], arg(2));
}

} // namespace game
