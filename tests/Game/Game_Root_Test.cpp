// The root object: the fields every game instance starts with, its depth layer and off-view size,
// and the delayed end of a hit pause.
#include "tests/Game/Game_World.h"

#include "standin/Standin_Resources.h"

namespace {

using game::Value;

class RootTest : public GameWorld {};

TEST_F(RootTest, CreateGivesTheRootFieldsInOrder)
{
    CGameInstance* i = Create(gworld::Mover, 10, 20);
    const std::pair<const char*, double> fields[] = {
        {"cid", -1},           {"obj_layer", -1},       {"editorType", 0},      {"editorSubType", 0},
        {"editorSpawner", -4}, {"objWindow", -4},       {"justcreated", 0},     {"usesCaseChecking", 0},
        {"z", 0},              {"xspd", 0},             {"yspd", 0},            {"zspd", 0},
        {"xc", 0},             {"yc", 0},               {"muteObject", 0},      {"lowAudioEffect", 0},
        {"pause", 0},          {"freeze", 1},           {"animDoneFlg", 0},     {"animDoneLastIdx", -4},
        {"selected", 0},       {"xDrag", 0},            {"yDrag", 0},           {"editorHidden", 0},
        {"showScriptingMenu", 1}, {"caseScript", 0},    {"caseCheck", 1},       {"caseArg", -999999},
        {"caseDelay", 0},      {"caseDelayDir", 1},     {"linkID", -999999},    {"linkArg", -999999},
        {"caseState", 0},      {"caseTime", 0},         {"CaseCheck_cached", 0}, {"is_array_linkID", 0},
        {"array_length_linkID", 0}, {"obj_depth", 171}, {"deactTimeout", 3},
    };
    for (const auto& [name, expected] : fields)
        EXPECT_EQ(Real(i, name), expected) << name;
    EXPECT_TRUE(Test_Errors().empty());
}

TEST_F(RootTest, DepthLayerFollowsY)
{
    const std::pair<double, double> cases[] = {{-50, 151}, {5000, 2200}, {300.7, 451}, {0, 151}};
    for (const auto& [y, depth] : cases) {
        CGameInstance* i = Create(gworld::Mover, 0, y);
        EXPECT_EQ(Real(i, "obj_depth"), depth) << y;
        EXPECT_EQ(i->layer, int32_t(1000 + depth)) << y;
    }
}

TEST_F(RootTest, DeactivationSizeComesFromTheSpriteAndScale)
{
    CGameInstance* bare = Create(obj_doorsToVisit, 0, 0);
    EXPECT_EQ(Real(bare, "deact_W"), 0);
    EXPECT_EQ(Real(bare, "deactLimit"), 1024000);

    const int32_t sprite = Sprite(32, 8);
    CGameInstance* sized = Create(gworld::Mover, 0, 0, sprite);
    EXPECT_EQ(Real(sized, "deact_W"), 32);
    EXPECT_EQ(Real(sized, "deact_H"), 8);
    EXPECT_EQ(Real(sized, "deactLimit"), 32);
}

TEST_F(RootTest, PauseDelayReleasesInTheStepItsTimeRunsOut)
{
    // {time, dt_factor, the step that releases}
    const double cases[][3] = {{0, 1, 1}, {5, 1, 6}, {5, 2, 4}};
    for (const auto& c : cases) {
        SetGlobal("dt_factor", c[1]);
        CGameInstance* target = Create(gworld::Mover, 0, 0);
        Set(target, "pause", -1);
        CGameInstance* delay = Create(obj_PauseDelayObj, 0, 0);
        const int32_t delayId = delay->id;
        Set(delay, "obj", target->id);
        Set(delay, "time", c[0]);
        Set(delay, "amt", 7);
        for (int32_t step = 1; step < int32_t(c[2]); ++step) {
            Step();
            ASSERT_EQ(Real(target, "pause"), -1) << c[0] << " " << c[1] << " step " << step;
        }
        Step();
        EXPECT_EQ(Real(target, "pause"), 7) << c[0] << " " << c[1];
        EXPECT_EQ(Instance_Find(delayId), nullptr);
    }
}

TEST_F(RootTest, PauseDelayWakesADeactivatedInstanceAndSkipsAMissingOne)
{
    CGameInstance* target = Create(gworld::Mover, 0, 0);
    target->SetDeactivated(true);
    CGameInstance* delay = Create(obj_PauseDelayObj, 0, 0);
    Set(delay, "obj", target->id);
    Set(delay, "time", 0);
    Set(delay, "amt", 2);
    Step();
    EXPECT_FALSE(target->flags & INSTANCE_DEACTIVATED);
    EXPECT_EQ(Real(target, "pause"), 2);

    for (double missing : {-4.0, -999999.0, 100999.0}) {
        CGameInstance* orphan = Create(obj_PauseDelayObj, 0, 0);
        const int32_t orphanId = orphan->id;
        Set(orphan, "obj", missing);
        Set(orphan, "time", 0);
        Step();
        EXPECT_EQ(Instance_Find(orphanId), nullptr) << missing;
    }
    EXPECT_TRUE(Test_Errors().empty());
}

} // namespace
