// The layer, layer-element, tilemap and tile built-ins.
#pragma once

// Registers the 156 names with their argument counts, in their fixed order.
void Builtins_RegisterLayer();
