// What the layer, layer-element and tilemap built-ins share: the argument-count report, the layer
// argument (a name or an id), element lookup by kind and real-array results.
#pragma once

#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Common.h"
#include "engine/Room/Room_Layer.h"

#include <cstdint>

// True when argc is as wanted; otherwise "<name>() - wrong number of arguments" goes to the error
// box (the game may continue) and the built-in returns.
bool LayerArgs_Count(int32_t argc, int32_t wanted, const char* name);
// The same with a text of the built-in's own.
bool LayerArgs_CountText(int32_t argc, int32_t wanted, const char* text);
// A string is a layer name (first in depth order, any letter case), anything else a layer id.
CLayer* LayerArgs_Layer(CGameRoom* room, const DynValue* args, int32_t n);
// The element of the id in argument n when it is of the kind, else null (the room's lookup cache
// is updated either way).
CLayerElement* LayerArgs_Element(CGameRoom* room, const DynValue* args, int32_t n, int32_t type);
// A new one-row array of reals (an empty array for n = 0).
void LayerArgs_SetRealArray(DynValue* result, const double* values, int32_t n);

// Sets the built-in's initial result, then returns from it when the argument count is wrong.
#define LAYER_COUNTED(n, name, initial)                                                                    \
    Result_SetReal(result, initial);                                                                       \
    if (!LayerArgs_Count(argc, n, name))                                                                   \
    return

// A setter (record, value) and a getter (record) of one field of the record that `lookup` (args)
// finds; the getter gives `missing` when there is none, `initial` after a wrong count.
#define LAYER_FIELD_SETTER(fn, name, lookup, field, read)                                                  \
    BUILTIN(fn)                                                                                            \
    {                                                                                                      \
        LAYER_COUNTED(2, name, -1);                                                                        \
        if (auto* record = lookup(args))                                                                   \
            record->field = read(args, 1);                                                                 \
    }
#define LAYER_FIELD_GETTER(fn, name, lookup, field, initial, missing)                                      \
    BUILTIN(fn)                                                                                            \
    {                                                                                                      \
        LAYER_COUNTED(1, name, initial);                                                                   \
        const auto* record = lookup(args);                                                                 \
        Result_SetReal(result, record ? double(record->field) : double(missing));                          \
    }

// One built-in of the layer families under its name, for the registrar's ordered table.
struct LayerBuiltin {
    const char* name;
    BuiltinFunction function;
};
// The implementations of each family, terminated by a null name.
extern const LayerBuiltin Layer_BuiltinsLayers[];
extern const LayerBuiltin Layer_BuiltinsElements[];
extern const LayerBuiltin Layer_BuiltinsTilemaps[];
