// What instances tell the spatial collision tree: that they moved, or that they leave it. The tree
// itself comes with the collision pass; until then these only keep the instance flag current.
#pragma once

class CGameInstance;

// Queues the instance so that its entry is refreshed before the next query.
void Collision_MarkMoved(CGameInstance* instance);
// Takes the instance out of the tree.
void Collision_RemoveFromTree(CGameInstance* instance);
// Set while the tree takes in every instance, solid or not.
extern bool Collision_TreeAllInstances;
