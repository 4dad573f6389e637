// Backgrounds as layers: each numbered background slot is a layer of its own with one background
// element, found by its name, kept behind (or, as a foreground, in front of) every other layer.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(__background_get)
QXS_DECLARE_SCRIPT(__background_set)
QXS_DECLARE_SCRIPT(__background_get_element)
QXS_DECLARE_SCRIPT(__background_set_element)
QXS_DECLARE_SCRIPT(__background_get_internal)
QXS_DECLARE_SCRIPT(__background_set_internal)
QXS_DECLARE_SCRIPT(__background_get_colour_element)
QXS_DECLARE_SCRIPT(__background_set_colour)
QXS_DECLARE_SCRIPT(__init_background)

} // namespace game
