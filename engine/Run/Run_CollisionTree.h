// What instances tell the spatial collision tree: that they moved, or that they leave it. The tree
// itself comes with the collision pass; until then these only keep the instance flag current.
#pragma once

#include <cstdint>

class CGameInstance;

// Queues the instance so that its entry is refreshed before the next query.
void Collision_MarkMoved(CGameInstance* instance);
// Takes the instance out of the tree.
void Collision_RemoveFromTree(CGameInstance* instance);
// Moves the instance's entry from its old box to its current one, inserting it when missing.
void Collision_UpdateInTree(CGameInstance* instance, int32_t oldLeft, int32_t oldTop, int32_t oldRight,
                            int32_t oldBottom);
// Set while the tree takes in every instance, solid or not.
extern bool Collision_TreeAllInstances;
