// Scenery draw lists, the instance census and the loading-phase marks.
#include "tests/Game/Game_World.h"

#include "standin/Standin_Resources.h"
#include "tests/Game/Game_StandIns.h"

namespace game {
namespace {

class SceneryTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        for (const char* band : {"flr0", "flr05", "flr1", "bg0", "bg1", "fg0", "fg1"}) {
            SetGlobal((std::string("ScDraw_") + band).c_str(), -999999);
            SetGlobal((std::string(band) + "Index").c_str(), 0);
        }
    }
    CGameInstance* Scenery(double flr, double bg, double fg, double lvl)
    {
        CGameInstance* s = Create(obj_Scenery, 0, 0);
        Set(s, "flr", flr);
        Set(s, "bg", bg);
        Set(s, "fg", fg);
        Set(s, "lvl", lvl);
        return s;
    }
    // The valid entries of a band.
    std::vector<int32_t> Band(const char* band)
    {
        std::vector<int32_t> ids;
        const Value list = Global((std::string("ScDraw_") + band).c_str());
        const int32_t count = Global((std::string(band) + "Index").c_str()).i32();
        for (int32_t i = 0; i < count; ++i)
            ids.push_back(list[i].i32());
        return ids;
    }
    static bool Visible(CGameInstance* i) { return Get(i, "visible").real() > 0.5; }
};

TEST_F(SceneryTest, FieldsChooseTheBand)
{
    struct Case {
        double flr, bg, fg, lvl;
        const char* band;   // null: not filed, visible
    };
    const Case cases[] = {
        {1, 0, 0, 0, "flr0"},        {1, 0, 0, 1, "flr1"},  {1, 0, 0, 0.5, "flr05"}, {1, 0, 0, 0.5000001, "flr05"},
        {1, 0, 0, 2, nullptr},       {1, 1, 0, 1, "flr1"},  {0, 1, 0, 0, "bg0"},     {0, 1, 0, 1, "bg1"},
        {0, 1, 0, 0.5, nullptr},     {0, 0, 1, 0, "fg0"},   {0, 0, 1, 1, "fg1"},     {0, 0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        CGameInstance* s = Scenery(c.flr, c.bg, c.fg, c.lvl);
        Set(s, "visible", c.band ? 1 : 0);
        Script("op_scenery_update_list", s);
        EXPECT_EQ(Visible(s), c.band == nullptr) << c.flr << c.bg << c.fg << " " << c.lvl;
        if (c.band) {
            const std::vector<int32_t> band = Band(c.band);
            EXPECT_EQ(band.empty() ? -1 : band.back(), s->id) << c.band;
        }
    }
    // Every band began as -999999: filing made it an array.
    EXPECT_EQ(Band("flr0").size(), 1u);
}

TEST_F(SceneryTest, ARebuildKeepsTheOrderFilesNewcomersAndDropsTheGone)
{
    CGameInstance* a = Scenery(1, 0, 0, 0);
    CGameInstance* b = Scenery(1, 0, 0, 0);
    CGameInstance* c = Scenery(0, 0, 1, 1);
    for (CGameInstance* s : {a, b, c, b})   // b filed twice
        Script("op_scenery_update_list", s);
    EXPECT_EQ(Band("flr0"), (std::vector<int32_t>{a->id, b->id, b->id}));
    CGameInstance* fresh = Scenery(1, 0, 0, 0);   // visible, not filed yet
    Set(fresh, "visible", 1);
    Set(a, "flr", 0);
    Set(a, "bg", 1);                              // a now belongs to the backdrop
    CGameInstance* gone = Scenery(0, 0, 1, 1);
    Script("op_scenery_update_list", gone);
    gone->flags |= INSTANCE_DESTROYED;
    CGameInstance* asleep = Scenery(0, 0, 1, 1);
    Script("op_scenery_update_list", asleep);
    asleep->SetDeactivated(true);
    Set(c, "visible", 1);                         // made visible by other code: appended again

    Script("op_scenery_refresh_list", b);
    EXPECT_EQ(Band("flr0"), (std::vector<int32_t>{b->id, b->id, fresh->id}));
    EXPECT_EQ(Band("bg0"), (std::vector<int32_t>{a->id}));
    EXPECT_EQ(Band("fg1"), (std::vector<int32_t>{c->id, c->id}));
    EXPECT_FALSE(Visible(asleep));
    EXPECT_EQ(Global("flr05Index").real(), 0);
}

TEST_F(SceneryTest, TheCensusReportsFamiliesOfFiveOrMore)
{
    CGameInstance* self = Create(gworld::Mover, 0, 0);
    SetGlobal("debugObjs", 0);
    Script("op_debug_log_instances", self);
    EXPECT_TRUE(GameStandIns_Calls().texts.empty());   // off unless asked for
    SetGlobal("debugObjs", 1);
    for (int32_t n = 0; n < 5; ++n)
        Create(obj_smoke, 0, 0);
    for (int32_t n = 0; n < 4; ++n)
        Create(obj_MUSIC, 0, 0);
    Create(obj_Scenery, 0, 0);
    Create(obj_RecessingScenery, 0, 0);
    GameStandIns_Calls().windowWidth = 1920;
    Script("op_debug_log_instances", self);
    ASSERT_EQ(GameStandIns_Calls().texts.size(), 1u);
    const GameStandInCalls::Text& text = GameStandIns_Calls().texts[0];
    // 12 in all; the five smoke are reported, the four MUSIC are not and stay unknown with the rest.
    EXPECT_EQ(text.text.substr(0, 9), "Total=12\n");
    EXPECT_NE(text.text.find("\nsmoke=5"), std::string::npos) << text.text;
    EXPECT_EQ(text.text.find("MUSIC="), std::string::npos);
    EXPECT_NE(text.text.find("\nUnknown=7\n"), std::string::npos) << text.text;
    EXPECT_NE(text.text.find("\n\nScenery=1\nRecessingScenery=1"), std::string::npos) << text.text;
    EXPECT_EQ(text.x, 1920 - 310);
    EXPECT_EQ(text.y, 30);
    EXPECT_EQ(text.xscale, 2);
    EXPECT_EQ(GameStandIns_Calls().drawColour, 16777215);
    EXPECT_EQ(GameStandIns_Calls().halign, 0);
    EXPECT_EQ(Script("op_log_time", self, {1, "SCREEN-RoomStart"}).real(), 0);
    EXPECT_EQ(ErrorOf([&] { Script("op_log_time", self, {1}); }), "referencing argument index out of range 1");
}

} // namespace
} // namespace game
