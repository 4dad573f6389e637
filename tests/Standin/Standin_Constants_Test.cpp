// The resource constants game code compiles against carry the indices the game depends on.
#include "standin/Standin_Resources.h"

#include "tests/support/Test_Support.h"

#include <cstring>

static_assert(obj_MasterClass == 0 && obj_enemy == 17 && obj_SCREEN == 32 && obj_char == 427);
static_assert(spr_WhitePixel == 5 && spr_Block16 == 12 && spr_none == 13);
static_assert(MUS_A_BOSS_1 == 65 && snd_BossDefeatedTone == 2 && snd_Autosave == 424);
static_assert(rm_splash == 0 && rm__rm_INIT == 1 && rm_title == 6 && rm_A_Downward == 260);
static_assert(shd_Outline == 12 && shd_PreMultiplyAlpha == 13 && f_editor == 4 && f_Imagine == 5);
static_assert(Standin::ObjectCount == 544 && Standin::SoundCount == 681 && Standin::RoomCount == 292);

TEST(StandinConstants, CodeNamesFollowTheCodeOrder)
{
    // Scripts first, then object events in object order (MasterClass is object 0).
    EXPECT_STREQ(Standin::CodeNames[0], "qxs_Script_Destroy");
    EXPECT_STREQ(Standin::CodeNames[1], "qxs_Object_MasterClass_Create_0");
    // A collision event is named by the other object's identifier.
    bool found = false;
    for (const char* name : Standin::CodeNames)
        found = found || std::strcmp(name, "qxs_Object_smoke_Collision_f8da8464_5fb5_42a0_acd9_ff2c6f03f97f") == 0;
    EXPECT_TRUE(found);
    EXPECT_STREQ(Standin::CodeNames[Standin::CodeCount - 1], "qxs_Room_rm_StagingArea02_Create");
}
