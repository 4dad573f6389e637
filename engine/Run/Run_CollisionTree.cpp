// The instances' side of the spatial collision tree, until the tree itself exists.
#include "engine/Run/Run_CollisionTree.h"

#include "engine/Object/Object_Instance.h"

bool Collision_TreeAllInstances = false;

void Collision_MarkMoved(CGameInstance*)
{
}

void Collision_RemoveFromTree(CGameInstance* instance)
{
    if (instance)
        instance->flags &= ~INSTANCE_IN_TREE;
}

void Collision_UpdateInTree(CGameInstance*, int32_t, int32_t, int32_t, int32_t)
{
}

void Collision_OnCreate(CGameInstance*)
{
}

void Collision_RebuildTree(bool clearTracked)
{
    if (clearTracked)
        Collision_TreeAllInstances = false;
}

void Collision_ResetTree()
{
}

bool Collision_TreeInUse()
{
    return false;
}

void HandleCollision()
{
}
