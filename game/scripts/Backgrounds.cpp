// Backgrounds as layers. Layer names: "Compatibility_Background_<slot>", "Compatibility_Foreground_<slot>"
// and "Compatibility_Colour"; element info is [element, layer, foreground flag], -1 for none.
// Property kinds: 0 visible, 1 foreground, 2 image, 3-4 layer offset, 5-6 image size (read only),
// 7-8 tiling, 9-10 scale, 11-12 layer speeds, 13 blend colour, 14 alpha.
#include "game/scripts/Backgrounds.h"

#include "game/scripts/Arrays.h"
#include "game/scripts/TextToNumber.h"

namespace game {
namespace {

QXS_BUILTIN(string);
QXS_BUILTIN(string_pos);
QXS_BUILTIN(string_length);
QXS_BUILTIN(string_char_at);
QXS_BUILTIN(array_length_1d);
QXS_BUILTIN(round);
QXS_BUILTIN(max);
QXS_BUILTIN(min);
QXS_BUILTIN(sprite_get_width);
QXS_BUILTIN(sprite_get_height);
QXS_BUILTIN(layer_get_all);
QXS_BUILTIN(layer_get_name);
QXS_BUILTIN(layer_get_depth);
QXS_BUILTIN(layer_depth);
QXS_BUILTIN(layer_create);
QXS_BUILTIN(layer_destroy);
QXS_BUILTIN(layer_x);
QXS_BUILTIN(layer_y);
QXS_BUILTIN(layer_hspeed);
QXS_BUILTIN(layer_vspeed);
QXS_BUILTIN(layer_get_x);
QXS_BUILTIN(layer_get_y);
QXS_BUILTIN(layer_get_hspeed);
QXS_BUILTIN(layer_get_vspeed);
QXS_BUILTIN(layer_get_all_elements);
QXS_BUILTIN(layer_get_element_type);
QXS_BUILTIN(layer_background_create);
QXS_BUILTIN(layer_background_exists);
QXS_BUILTIN(layer_background_visible);
QXS_BUILTIN(layer_background_change);
QXS_BUILTIN(layer_background_htiled);
QXS_BUILTIN(layer_background_vtiled);
QXS_BUILTIN(layer_background_xscale);
QXS_BUILTIN(layer_background_yscale);
QXS_BUILTIN(layer_background_stretch);
QXS_BUILTIN(layer_background_blend);
QXS_BUILTIN(layer_background_alpha);
QXS_BUILTIN(layer_background_get_visible);
QXS_BUILTIN(layer_background_get_sprite);
QXS_BUILTIN(layer_background_get_index);
QXS_BUILTIN(layer_background_get_htiled);
QXS_BUILTIN(layer_background_get_vtiled);
QXS_BUILTIN(layer_background_get_xscale);
QXS_BUILTIN(layer_background_get_yscale);
QXS_BUILTIN(layer_background_get_stretch);
QXS_BUILTIN(layer_background_get_blend);
QXS_BUILTIN(layer_background_get_alpha);

const char kForeground[] = "Compatibility_Foreground_";
const char kBackground[] = "Compatibility_Background_";
const char kColour[] = "Compatibility_Colour";

// The slot digit after the prefix in a name that contains the prefix; "" when there is none.
Value SlotCharacter(const Value& name, const char* prefix)
{
    return string_char_at(name, string_length(prefix) + 1);
}

// The last background element of a layer, -1 when it has none.
Value LastBackgroundElement(const Value& layer)
{
    Value found = -1;
    Value elements = layer_get_all_elements(layer);
    Value n = array_length_1d(elements);
    for (Value i = 0; i < n; i += 1)
        if (layer_get_element_type(elements[i]) == 1)
            found = elements[i];
    return found;
}

} // namespace

// (kind, slot)
QXS_SCRIPT(__background_get)
{
    QXS_LINE(); return __background_get_internal(arg(0), arg(1), __background_get_element(arg(1)));
}

// (kind, slot, value): the value as it now reads back.
QXS_SCRIPT(__background_set)
{
    QXS_LINE(); Value kind = arg(0), slot = arg(1);
    QXS_LINE(); Value info = __background_get_element(slot);
    QXS_LINE(); __background_set_internal(kind, slot, arg(2), info);
    QXS_LINE(); return __background_get_internal(kind, slot, info);
}

// (slot): the slot's element info; its layer is built with the defaults when it has none.
QXS_SCRIPT(__background_get_element)
{
    QXS_LINE(); Value slot = arg(0);
    QXS_LINE(); Value layers = layer_get_all();
    QXS_LINE(); Value n = array_length_1d(layers);
    QXS_LINE(); Value found = -1, flag = 0;
    QXS_LINE(); for (Value i = 0; i < n && found == -1; i += 1) {
        QXS_LINE(); Value name = layer_get_name(layers[i]);
        QXS_LINE(); const char* prefix = nullptr;
        QXS_LINE(); if (string_pos(kForeground, name) > 0) prefix = kForeground;
        else if (string_pos(kBackground, name) > 0) prefix = kBackground;
        QXS_LINE(); if (!prefix) continue;
        QXS_LINE(); Value c = SlotCharacter(name, prefix);
        QXS_LINE(); if (c == "") continue;
        QXS_LINE(); if (qxs_real(c) == slot) {
            QXS_LINE(); found = layers[i];
            QXS_LINE(); flag = prefix == kForeground ? 1 : 0;
        }
    }
    QXS_LINE(); if (found == -1) {
        QXS_LINE(); Value made = __background_set_element(slot, 0, 0, -1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 16777215, 1);
        QXS_LINE(); return Array(made[0], made[1], 0);
    }
    QXS_LINE(); Value element = LastBackgroundElement(found);
    QXS_LINE(); if (element == -1) return Array(-1, -1, -1);
    QXS_LINE(); return Array(element, found, flag);
}

// (slot, visible, foreground, image, x, y, htiled, vtiled, xscale, yscale, stretch, hspeed, vspeed,
// blend, alpha): re-places every compatibility layer after the room's own, then makes the slot's
// layer (slot -1: the colour layer) anew. Returns [element, layer].
QXS_SCRIPT(__background_set_element)
{
    QXS_LINE(); Value slot = arg(0);
    QXS_LINE(); Value shallowest = 1000000000, deepest = -1000000000;
    QXS_LINE(); const int32_t m = 100;
    QXS_LINE(); Value slotLayer[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    QXS_LINE(); bool slotForeground[8] = {};
    QXS_LINE(); Value colourLayer = -1;
    QXS_LINE(); Value layers = layer_get_all();
    QXS_LINE(); Value n = array_length_1d(layers);
    QXS_LINE(); for (Value i = 0; i < n; i += 1) {
        QXS_LINE(); Value layer = layers[i];
        QXS_LINE(); Value name = layer_get_name(layer);
        QXS_LINE(); const char* prefix = nullptr;
        QXS_LINE(); if (string_pos(kForeground, name) > 0) prefix = kForeground;
        else if (string_pos(kBackground, name) > 0) prefix = kBackground;
        QXS_LINE(); if (prefix) {
            QXS_LINE(); Value c = SlotCharacter(name, prefix);
            QXS_LINE(); if (c == "") continue;
            QXS_LINE(); Value k = qxs_real(c);
            QXS_LINE(); if (k >= 0 && k <= 7) {
                QXS_LINE(); slotLayer[k.i32()] = layer;
                QXS_LINE(); slotForeground[k.i32()] = prefix == kForeground;
            }
        } else if (string_pos(kColour, name) > 0) {
            QXS_LINE(); colourLayer = layer;
        } else {
            QXS_LINE(); Value d = layer_get_depth(layer);
            QXS_LINE(); if (d < shallowest) shallowest = d;
            QXS_LINE(); if (d > deepest) deepest = d;
        }
    }
    QXS_LINE(); Value back = max(deepest + 100 + 1000, 2147483600);
    QXS_LINE(); Value front = min(shallowest - 100, -2147482000);
    QXS_LINE(); for (int32_t k = 0; k < 8; ++k) {
        QXS_LINE(); if (slotLayer[k] == -1) continue;
        QXS_LINE(); layer_depth(slotLayer[k], slotForeground[k] ? front - k * m : back - m - k * m);
    }
    QXS_LINE(); if (colourLayer != -1) layer_depth(colourLayer, back);
    QXS_LINE(); Value name, depth, replaced;
    QXS_LINE(); if (slot == -1) {
        QXS_LINE(); name = kColour;
        QXS_LINE(); depth = back;
        QXS_LINE(); replaced = colourLayer;
    } else {
        QXS_LINE(); if (arg(2) == 1) {
            QXS_LINE(); name = Value(kForeground) + string(slot);
            QXS_LINE(); depth = front - slot * m;
        } else {
            QXS_LINE(); name = Value(kBackground) + string(slot);
            QXS_LINE(); depth = back - m - slot * m;
        }
        QXS_LINE(); replaced = (slot >= 0 && slot <= 7) ? slotLayer[slot.i32()] : Value(-1);
    }
    QXS_LINE(); if (replaced != -1) layer_destroy(replaced);
    QXS_LINE(); Value layer = layer_create(depth, name);
    QXS_LINE(); layer_x(layer, arg(4));
    QXS_LINE(); layer_y(layer, arg(5));
    QXS_LINE(); layer_hspeed(layer, arg(11));
    QXS_LINE(); layer_vspeed(layer, arg(12));
    QXS_LINE(); Value element = layer_background_create(layer, arg(3));
    QXS_LINE(); layer_background_visible(element, arg(1));
    QXS_LINE(); layer_background_htiled(element, arg(6));
    QXS_LINE(); layer_background_vtiled(element, arg(7));
    QXS_LINE(); layer_background_xscale(element, arg(8));
    QXS_LINE(); layer_background_yscale(element, arg(9));
    QXS_LINE(); layer_background_stretch(element, arg(10));
    QXS_LINE(); layer_background_blend(element, arg(13));
    QXS_LINE(); layer_background_alpha(element, arg(14));
    QXS_LINE(); return Array(element, layer);
}

// (kind, slot, info)
QXS_SCRIPT(__background_get_internal)
{
    QXS_LINE(); Value kind = arg(0), slot = arg(1), info = arg(2);
    QXS_LINE(); if (info[0] == -1 || !layer_background_exists(info[1], info[0])) info = __background_get_element(slot);
    QXS_LINE(); Value element = info[0], layer = info[1];
    QXS_LINE(); if (element == -1) return -1;
    QXS_LINE(); if (kind == 0) return layer_background_get_visible(element);
    QXS_LINE(); if (kind == 1) return info[2];
    QXS_LINE(); if (kind == 2) return layer_background_get_sprite(element);
    QXS_LINE(); if (kind == 3) return layer_get_x(layer);
    QXS_LINE(); if (kind == 4) return layer_get_y(layer);
    // The size of the image shown: the element's sprite (its image index names no resource).
    QXS_LINE(); if (kind == 5) return sprite_get_width(layer_background_get_sprite(element));
    QXS_LINE(); if (kind == 6) return sprite_get_height(layer_background_get_sprite(element));
    QXS_LINE(); if (kind == 7) return layer_background_get_htiled(element);
    QXS_LINE(); if (kind == 8) return layer_background_get_vtiled(element);
    QXS_LINE(); if (kind == 9) return layer_background_get_xscale(element);
    QXS_LINE(); if (kind == 10) return layer_background_get_yscale(element);
    QXS_LINE(); if (kind == 11) return layer_get_hspeed(layer);
    QXS_LINE(); if (kind == 12) return layer_get_vspeed(layer);
    QXS_LINE(); if (kind == 13) return layer_background_get_blend(element);
    QXS_LINE(); if (kind == 14) return layer_background_get_alpha(element);
    return -1;
}

// (kind, slot, value, info): -1 always. Kind 1 rebuilds the slot when the rounded flag changes.
QXS_SCRIPT(__background_set_internal)
{
    QXS_LINE(); Value kind = arg(0), slot = arg(1), value = arg(2), info = arg(3);
    QXS_LINE(); Value element = info[0], layer = info[1];
    QXS_LINE(); if (element == -1) return -1;
    QXS_LINE(); if (kind == 0) layer_background_visible(element, value);
    else if (kind == 1) {
        QXS_LINE(); if (round(value) != round(info[2]))
            __background_set_element(slot, layer_background_get_visible(element), value,
                                     layer_background_get_sprite(element), layer_get_x(layer), layer_get_y(layer),
                                     layer_background_get_htiled(element), layer_background_get_vtiled(element),
                                     layer_background_get_xscale(element), layer_background_get_yscale(element),
                                     layer_background_get_stretch(element), layer_get_hspeed(layer),
                                     layer_get_vspeed(layer), layer_background_get_blend(element),
                                     layer_background_get_alpha(element));
    } else if (kind == 2) layer_background_change(element, value);
    else if (kind == 3) layer_x(layer, value);
    else if (kind == 4) layer_y(layer, value);
    else if (kind == 7) layer_background_htiled(element, value);
    else if (kind == 8) layer_background_vtiled(element, value);
    else if (kind == 9) layer_background_xscale(element, value);
    else if (kind == 10) layer_background_yscale(element, value);
    else if (kind == 11) layer_hspeed(layer, value);
    else if (kind == 12) layer_vspeed(layer, value);
    else if (kind == 13) layer_background_blend(element, value);
    else if (kind == 14) layer_background_alpha(element, value);
    return -1;
}

QXS_SCRIPT(__background_get_colour_element)
{
    QXS_LINE(); Value layers = layer_get_all();
    QXS_LINE(); Value n = array_length_1d(layers);
    QXS_LINE(); for (Value i = 0; i < n; i += 1) {
        QXS_LINE(); if (string_pos(kColour, layer_get_name(layers[i])) > 0) {
            QXS_LINE(); Value element = LastBackgroundElement(layers[i]);
            QXS_LINE(); if (element == -1) return Array(-1, -1);
            QXS_LINE(); return Array(element, layers[i]);
        }
    }
    QXS_LINE(); return __background_set_element(-1, 0, 0, -1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 1);
}

// (colour): the colour, or 0 when the colour layer has no element.
QXS_SCRIPT(__background_set_colour)
{
    QXS_LINE(); Value info = __background_get_colour_element();
    QXS_LINE(); if (info[0] == -1) return 0;
    QXS_LINE(); layer_background_blend(info[0], arg(0));
    QXS_LINE(); return arg(0);
}

// The backgrounds need no start-up of their own: their layers are built on first access.
QXS_SCRIPT(__init_background)
{
    return 0;
}

} // namespace game
