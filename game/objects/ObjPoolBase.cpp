// ObjPoolBase: the holder of one object pool. It is no child of the root object and gives itself
// the few root fields other code reads.
#include "game/scripts/Layers.h"

namespace game {
namespace {

QXS_VAR(cid);
QXS_VAR(obj_layer);
QXS_VAR(obj_depth);
QXS_VAR(editorType);
QXS_VAR(editorSubType);
QXS_VAR(editorSpawner);
QXS_VAR(objWindow);
QXS_VAR(justcreated);
QXS_VAR(selected);
QXS_VAR(deactTimeout);
QXS_VAR(caseState);
QXS_VAR(linkID);
QXS_VAR(pool_class);
QXS_VAR(pool_size);
QXS_VAR(pool_mode);
QXS_VAR(pool);
QXS_VAR(pool_idx);
QXS_VAR(sprite_index);
QXS_VAR(sprite_index_copy);
QXS_VAR(id);
QXS_BUILTIN(event_inherited);
QXS_BUILTIN(instance_deactivate_object);

} // namespace

QXS_EVENT(ObjPoolBase, PreCreate, 0)
{
    QXS_LINE(); event_inherited();
}

QXS_EVENT(ObjPoolBase, Create, 0)
{
    QXS_LINE(); self[cid] = -1;
    QXS_LINE(); self[obj_layer] = -1;
    // The layer instance_create seats it on, so that a rebuild of the layers finds it a place.
    QXS_LINE(); self[obj_depth] = 151;
    QXS_LINE(); self[editorType] = 0;
    QXS_LINE(); self[editorSubType] = 0;
    QXS_LINE(); self[editorSpawner] = noone;
    QXS_LINE(); self[objWindow] = noone;
    QXS_LINE(); self[justcreated] = 0;
    QXS_LINE(); self[selected] = 0;
    QXS_LINE(); self[deactTimeout] = 0;
    QXS_LINE(); self[caseState] = 0;
    QXS_LINE(); self[linkID] = 0;
    QXS_LINE(); self[pool_class] = noone;
    QXS_LINE(); self[pool_size] = 0;
    QXS_LINE(); self[pool_mode] = Value::Int64(0);
    QXS_LINE(); self[pool] = 0;
    QXS_LINE(); self[pool_idx] = 0;
}

// User event 0: fills the pool, last slot first, with parked and sleeping instances.
QXS_EVENT(ObjPoolBase, Other, 10)
{
    QXS_LINE(); Value i = self[pool_size];
    QXS_LINE(); while (i > 0) {
        QXS_LINE(); i -= 1;
        QXS_LINE(); Value made = instance_create(-1024000, -1024000, self[pool_class]);
        QXS_LINE(); WITH (made) {
            QXS_LINE(); self[sprite_index_copy] = self[sprite_index];
            QXS_LINE(); instance_deactivate_object(self[id]);
        }
        QXS_LINE(); self[pool].Set(i, made);
    }
    QXS_LINE(); self[pool_idx] = self[pool_size];
}

} // namespace game
