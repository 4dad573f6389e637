// What instances and rooms tell the spatial collision tree: that an instance was made, moved or
// leaves it, and when the room's tree must be rebuilt or dropped. The tree itself comes with the
// collision pass; until then these only keep the instance flag current.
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

// A new or restored instance enters the collision structures.
void Collision_OnCreate(CGameInstance* instance);
// Rebuilds the tree from the current room; with clearTracked the all-tracked flag clears first.
void Collision_RebuildTree(bool clearTracked);
// Drops the tree (room end, game end); the next query builds it again.
void Collision_ResetTree();
// Whether a tree exists and is in use.
bool Collision_TreeInUse();
// The collision pass of a step.
void HandleCollision();
