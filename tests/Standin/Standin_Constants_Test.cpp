// The resource constants game code compiles against carry the indices the game depends on.
#include "standin/Standin_Resources.h"

#include "game/api/Game_Api.h"
#include "game/api/Game_Registry.h"

#include "tests/support/Test_Support.h"

#include <cstring>
#include <set>
#include <string>

static_assert(obj_MasterClass == 0 && obj_enemy == 17 && obj_SCREEN == 32 && obj_char == 427);
static_assert(spr_WhitePixel == 5 && spr_Block16 == 12 && spr_none == 13);
static_assert(MUS_A_BOSS_1 == 65 && snd_BossDefeatedTone == 2 && snd_Autosave == 424);
static_assert(rm_splash == 0 && rm__rm_INIT == 1 && rm_title == 6 && rm_A_Downward == 260);
static_assert(shd_Outline == 12 && shd_PreMultiplyAlpha == 13 && f_editor == 4 && f_Imagine == 5);
static_assert(Standin::ObjectCount == 544 && Standin::SoundCount == 681 && Standin::RoomCount == 292);

TEST(StandinConstants, CodeNamesFollowTheCodeOrder)
{
    // Scripts first in index order, then object events in object order (MasterClass is object 0).
    EXPECT_STREQ(Standin::CodeNames[0], "qxs_Script_Array");
    int32_t destroy = -1;
    for (int32_t i = 0; i < Standin::CodeCount; ++i)
        if (std::strcmp(Standin::CodeNames[i], "qxs_Script_Destroy") == 0)
            destroy = i;
    ASSERT_GT(destroy, 0);   // the last script: index 597
    EXPECT_STREQ(Standin::CodeNames[destroy + 1], "qxs_Object_MasterClass_Create_0");
    // A collision event is named by the other object's identifier.
    bool found = false;
    for (const char* name : Standin::CodeNames)
        found = found || std::strcmp(name, "qxs_Object_smoke_Collision_f8da8464_5fb5_42a0_acd9_ff2c6f03f97f") == 0;
    EXPECT_TRUE(found);
    EXPECT_STREQ(Standin::CodeNames[Standin::CodeCount - 1], "qxs_Room_rm_StagingArea02_Create");
}

// Every function the game registers, and every script it calls by name, has its entry in the
// stand-in data file, so that the game's code binds to it in full.
TEST(StandinConstants, EveryGameFunctionHasItsCodeEntry)
{
    const std::set<std::string> names(std::begin(Standin::CodeNames), std::end(Standin::CodeNames));
    ASSERT_FALSE(game::Game_Functions().empty());
    for (const CodeTableEntry& f : game::Game_Functions())
        EXPECT_TRUE(names.count(f.name)) << f.name;
    for (const game::ScriptRef* ref : game::Game_ScriptRefs())
        EXPECT_TRUE(names.count(std::string("qxs_Script_") + ref->name())) << ref->name();
}
