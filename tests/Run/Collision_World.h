// A room of 16 x 16 instances for the collision, motion and game built-in tests, with the spatial
// tree on (SetTree switches it), and calls of built-ins as compiled code makes them.
#pragma once

#include "tests/Instance/Instance_World.h"
#include "tests/support/Test_Builtins.h"

#include "engine/Run/Run_CollisionQueries.h"
#include "engine/Run/Run_CollisionTree.h"

#include <set>

// Hero has a collision event with Wall (it counts through the no-lives handler); Wall is solid.
using iworld::MakeSprite;

class CollisionWorld : public InstanceWorld {
protected:
    void SetUp() override
    {
        InstanceWorld::SetUp();
        std::vector<DFObject> objects = iworld::Objects();
        objects[iworld::Hero].events = {{4, iworld::Wall, iworld::kNoLives}};
        LoadObjects(objects);
        SetTree(true);
        Object_BuildCollisionPairs();
        sprite = Sprite_Register(MakeSprite(0));
    }

    void TearDown() override
    {
        Collision_Free();
        InstanceWorld::TearDown();
    }

    static void SetTree(bool on) { g_Options.flags = on ? (uint64_t(1) << 26) : 0; }

    CGameInstance* Put(int32_t object, float x, float y)
    {
        CGameInstance* i = Make(object, x, y);
        i->SetSpriteIndex(sprite);
        i->xprevious = x;
        i->yprevious = y;
        Collision_OnCreate(i);
        return i;
    }

    static std::set<int32_t> Ids(const CCollisionHits& hits)
    {
        std::set<int32_t> ids;
        for (int32_t n = 0; n < hits.count; ++n)
            ids.insert(hits.items[n]->id);
        return ids;
    }

    // Runs a registered built-in with this caller, as compiled code does.
    static Value Call(const char* name, CGameInstance* self, std::initializer_list<Value> args)
    {
        return Test_CallBuiltin(name, args.begin(), args.size(), self);
    }

    int32_t sprite = -1;
};

