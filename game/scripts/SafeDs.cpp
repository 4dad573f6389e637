// The safe data-structure registry: a registry is -999999 while it has no rows, otherwise an array
// of rows [structure, creator id, tag], tag 1 marking a temporary.
#include "game/scripts/SafeDs.h"

#include "game/scripts/Arrays.h"
#include "game/scripts/Deactivation.h"

#include <initializer_list>

namespace game {
namespace {

QXS_VAR(allSafeLists);
QXS_VAR(allSafeMaps);
QXS_VAR(allSafeQueues);
QXS_VAR(allSafeStacks);
QXS_VAR(id);
QXS_BUILTIN(array_length_1d);
QXS_BUILTIN(ds_exists);
QXS_BUILTIN(ds_list_create);
QXS_BUILTIN(ds_map_create);
QXS_BUILTIN(ds_queue_create);
QXS_BUILTIN(ds_stack_create);
QXS_BUILTIN(ds_list_destroy);
QXS_BUILTIN(ds_map_destroy);
QXS_BUILTIN(ds_queue_destroy);
QXS_BUILTIN(ds_stack_destroy);

// One kind of structure: its registry, its engine type code and its create and destroy built-ins.
struct SafeKind {
    const GameVar& registry;
    int32_t type;
    const Builtin& create;
    const Builtin& destroy;
};

const SafeKind kLists{allSafeLists, 2, ds_list_create, ds_list_destroy};
const SafeKind kMaps{allSafeMaps, 1, ds_map_create, ds_map_destroy};
const SafeKind kQueues{allSafeQueues, 4, ds_queue_create, ds_queue_destroy};
const SafeKind kStacks{allSafeStacks, 3, ds_stack_create, ds_stack_destroy};

Value CreateSafe(const SafeKind& kind)
{
    Value tag = 0;
    if (argument_count() > 0)
        tag = arg(0);
    Value made = kind.create();
    Value row;
    row.Set(0, made);
    row.Set(1, GameFrame::Current()->self[id]);
    row.Set(2, tag);
    global[kind.registry].Set(array_length_1d(global[kind.registry]), row);
    return made;
}

void Sweep(const SafeKind& kind)
{
    Value registry = global[kind.registry];
    Value n = array_length_1d(registry);
    Value remove;
    int32_t removed = 0;
    for (Value i = 0; i < n; i += 1) {
        Value row = registry[i];
        if (row[2] == 1) {
            kind.destroy(row[0]);
            remove.Set(removed++, i);
        } else if (op_instance_exists(row[1])) {
            if (!ds_exists(row[0], kind.type))
                remove.Set(removed++, i);
        } else {
            kind.destroy(row[0]);
            remove.Set(removed++, i);
        }
    }
    if (removed > 0)
        global[kind.registry] = array_delete(registry, remove);
}

} // namespace

// ([tag])
QXS_SCRIPT(ds_list_createSafe)
{
    QXS_LINE(); return CreateSafe(kLists);
}

QXS_SCRIPT(ds_map_createSafe)
{
    QXS_LINE(); return CreateSafe(kMaps);
}

QXS_SCRIPT(ds_queue_createSafe)
{
    QXS_LINE(); return CreateSafe(kQueues);
}

QXS_SCRIPT(ds_stack_createSafe)
{
    QXS_LINE(); return CreateSafe(kStacks);
}

void SafeDs_Sweep()
{
    for (const SafeKind* kind : {&kLists, &kMaps, &kQueues, &kStacks})
        Sweep(*kind);
}

} // namespace game
