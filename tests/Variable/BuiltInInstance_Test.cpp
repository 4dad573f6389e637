// The instance built-in variables whose behaviour is more than a write and a read: depth changes,
// the plain-transform bit, the path record made by writes only, the box after a move, solid and the
// spatial tree, and layers.
#include "tests/Instance/Instance_World.h"

#include "engine/Room/Room_Layer.h"
#include "engine/Run/Run_CollisionTree.h"

namespace {

class BuiltInInstanceTest : public InstanceWorld {};

TEST_F(BuiltInInstanceTest, IdentityAndAnUnchangedDepth)
{
    CGameInstance* self = Make(-100);
    EXPECT_EQ(GetReal(self, "id"), self->id);
    EXPECT_EQ(SetReal(self, "id", 5), 0);

    self->depth = 10;
    EXPECT_EQ(SetReal(self, "depth", 10), 1);
    EXPECT_FALSE(PendingDepthChangeList.Contains(self));
    EXPECT_EQ(SetReal(self, "depth", 11), 1);
    EXPECT_EQ(SetReal(self, "depth", 12), 1);
    EXPECT_EQ(PendingDepthChangeList.count, 1);
    EXPECT_EQ(self->depth, 12.0f);
}

TEST_F(BuiltInInstanceTest, AlphaAndBlendRecomputeThePlainTransformBit)
{
    CGameInstance* self = Make(-100);
    EXPECT_FALSE(self->flags & INSTANCE_PLAIN_TRANSFORM);
    EXPECT_EQ(SetReal(self, "image_alpha", 0.5), 1);
    EXPECT_FALSE(self->flags & INSTANCE_PLAIN_TRANSFORM);
    EXPECT_EQ(SetReal(self, "image_alpha", 1), 1);
    EXPECT_TRUE(self->flags & INSTANCE_PLAIN_TRANSFORM);
    EXPECT_EQ(SetReal(self, "image_blend", 0xFF), 1);
    EXPECT_FALSE(self->flags & INSTANCE_PLAIN_TRANSFORM);
    EXPECT_EQ(SetReal(self, "image_blend", 0xFFFFFF), 1);
    EXPECT_TRUE(self->flags & INSTANCE_PLAIN_TRANSFORM);
    self->SetImageXScale(2);
    EXPECT_EQ(SetReal(self, "image_alpha", 1), 1);
    EXPECT_FALSE(self->flags & INSTANCE_PLAIN_TRANSFORM);
}

TEST_F(BuiltInInstanceTest, ReadsNeverMakeThePathRecord)
{
    CGameInstance* self = Make(-100);
    EXPECT_EQ(GetReal(self, "path_index"), -1.0);
    EXPECT_EQ(GetReal(self, "timeline_position"), -1.0);
    EXPECT_EQ(GetReal(self, "timeline_speed"), -1.0);
    EXPECT_EQ(GetReal(self, "path_speed"), 0.0);
    EXPECT_EQ(self->pathRecord, nullptr);
    EXPECT_EQ(SetReal(self, "path_speed", 3), 1);
    ASSERT_NE(self->pathRecord, nullptr);
    EXPECT_EQ(GetReal(self, "path_index"), -1.0);
    EXPECT_EQ(GetReal(self, "timeline_speed"), 1.0);
    EXPECT_EQ(GetReal(self, "timeline_position"), 0.0);
}

TEST_F(BuiltInInstanceTest, TheBoxFollowsAMove)
{
    CGameInstance* self = MakeWithSprite(Sprite_Register(iworld::MakeSprite(0)), 0, 0);
    EXPECT_EQ(GetReal(self, "bbox_left"), 0.0);
    EXPECT_EQ(SetReal(self, "x", 40), 1);
    EXPECT_TRUE(self->flags & INSTANCE_BBOX_DIRTY);
    EXPECT_EQ(GetReal(self, "bbox_left"), 40.0);
    EXPECT_EQ(GetReal(self, "bbox_right"), 55.0);
    EXPECT_FALSE(self->flags & INSTANCE_BBOX_DIRTY);
}

TEST_F(BuiltInInstanceTest, SolidAndTheSpatialTree)
{
    Load();
    CGameInstance* wall = Make(iworld::Wall);
    CGameInstance* hero = Make(iworld::Hero);
    for (CGameInstance* i : {wall, hero}) {
        i->flags |= INSTANCE_IN_TREE;
        EXPECT_EQ(SetReal(i, "solid", 0.4), 1);
        EXPECT_FALSE(i->flags & INSTANCE_SOLID);
        EXPECT_FALSE(i->flags & INSTANCE_IN_TREE);
        EXPECT_EQ(SetReal(i, "solid", -2), 1);
        EXPECT_TRUE(i->flags & INSTANCE_SOLID);
    }
    // A tree that keeps every instance keeps the non-solid ones too.
    Collision_TreeAllInstances = true;
    hero->flags |= INSTANCE_IN_TREE;
    EXPECT_EQ(SetReal(hero, "solid", 0), 1);
    EXPECT_TRUE(hero->flags & INSTANCE_IN_TREE);
    Collision_TreeAllInstances = false;
}

TEST_F(BuiltInInstanceTest, Layers)
{
    CGameInstance* self = Make(-100);
    const double first = Layer_Create(&room, 5, nullptr)->id;
    const double second = Layer_Create(&room, 6, nullptr)->id;
    CLayer* system = Layer_CreateDynamic(&room, 7);
    EXPECT_EQ(GetReal(self, "layer"), -1.0);
    EXPECT_EQ(SetReal(self, "layer", first + 0.9), 1);
    EXPECT_TRUE(self->flags & INSTANCE_ON_LAYER);
    EXPECT_EQ(GetReal(self, "layer"), first);
    EXPECT_EQ(SetReal(self, "layer", second), 1);
    EXPECT_EQ(GetReal(self, "layer"), second);
    // A layer the system made for a depth reads as none.
    EXPECT_EQ(SetReal(self, "layer", system->id), 1);
    EXPECT_EQ(self->layer, system->id);
    EXPECT_EQ(GetReal(self, "layer"), -1.0);
    EXPECT_EQ(SetReal(self, "layer", second + 1000), 1);
    EXPECT_FALSE(self->flags & INSTANCE_ON_LAYER);
    EXPECT_EQ(self->layer, second + 1000);
}

} // namespace
