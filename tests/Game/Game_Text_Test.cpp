// Text, colour and time formatting, and the debug dumps.
#include "tests/Game/Game_World.h"

#include "tests/Game/Game_StandIns.h"

namespace game {
namespace {

QXS_BUILTIN(ds_grid_create);
QXS_BUILTIN(ds_grid_get);
QXS_BUILTIN(ds_grid_set);
QXS_BUILTIN(ds_list_create);
QXS_BUILTIN(ds_list_add);

class TextTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        self = Create(gworld::Mover, 0, 0);
        SetGlobal("surface_set_cnt", 0);
    }
    std::string Text(const char* script, const std::vector<Value>& args)
    {
        const Value v = Script(script, self, args);
        return v.v.Kind() == KIND_STRING ? v.v.str->text : "<not a text>";
    }
    CGameInstance* self = nullptr;
};

TEST_F(TextTest, SplittingWrappingAndTimes)
{
    const std::pair<std::vector<Value>, const char*> after[] = {
        {{"key=value", "="}, "value"}, {{"abc", ";"}, "abc"}, {{"a=b=c", "="}, "b=c"}, {{"a=", "="}, ""}};
    for (const auto& [args, expected] : after)
        EXPECT_EQ(Text("string_copy_after", args), expected);
    const std::pair<double, const char*> loop[] = {{0, "c"}, {4, "a"}, {2, "b"}};
    for (const auto& [i, expected] : loop)
        EXPECT_EQ(Text("StringCharAtLoop", {"abc", i}), expected) << i;
    const std::pair<double, const char*> times[] = {
        {0, "0.00.00.000"}, {3723456789, "1.02.03.456"}, {999, "0.00.00.000"}, {360000000000, "100.00.00.000"}};
    for (const auto& [t, expected] : times)
        EXPECT_EQ(Text("ElapsedTimeString", {t}), expected) << t;
    EXPECT_EQ(Text("BossRushLeaderboardTimeString", {""}), "--.--.--.--");
    EXPECT_EQ(Text("BossRushLeaderboardTimeString", {0}), "0.00.00.000");
    // The hue moves, saturation and value stay; nothing wraps the hue.
    EXPECT_EQ(Script("Color_ShiftHue", self, {250 * 65536 + 100 * 256 + 50, 10}).real(), 260 * 65536 + 100 * 256 + 50);
}

TEST_F(TextTest, GridsTakeACharacterPerCell)
{
    GameFrame frame("test", self, self, 0, nullptr);
    const Value grid = ds_grid_create(12, 3);
    ds_grid_set(grid, 9, 1, "keep");
    Script("StringGridInput", self, {grid, 0, 1, "ASDFGHJKL"});
    EXPECT_STREQ(ds_grid_get(grid, 0, 1).v.str->text, "A");
    EXPECT_STREQ(ds_grid_get(grid, 8, 1).v.str->text, "L");
    EXPECT_STREQ(ds_grid_get(grid, 9, 1).v.str->text, "keep");
    Script("StringGridInput", self, {grid, 9, 1, ""});
    EXPECT_STREQ(ds_grid_get(grid, 9, 1).v.str->text, "keep");
}

TEST_F(TextTest, APaletteIsReadOffASpriteOnACountedSurface)
{
    const Value colours = Script("GetColorSequence", self, {2, 0, 4, Sprite(8, 1)});
    ASSERT_EQ(colours.v.Kind(), KIND_ARRAY);
    EXPECT_EQ(colours.v.arr->rows[0].length, 5);
    EXPECT_EQ(colours[0].real(), 2000);   // pixel (2, 0)
    EXPECT_EQ(colours[4].real(), 6000);
    EXPECT_EQ(GameStandIns_Calls().spriteDraws, 1);
    EXPECT_EQ(Global("surface_set_cnt").real(), 0);
    EXPECT_TRUE(GameStandIns_Calls().targets.empty());
}

TEST_F(TextTest, DumpsDrawALineOrACellEach)
{
    GameFrame frame("test", self, self, 0, nullptr);
    std::vector<GameStandInCalls::Text>& texts = GameStandIns_Calls().texts;
    const Value list = ds_list_create();
    Script("DrawList", self, {10, 20, list});
    Script("DrawArray", self, {10, 20, 5});
    EXPECT_TRUE(texts.empty());
    ds_list_add(list, "a#b");
    ds_list_add(list, 7);
    Script("DrawList", self, {10, 20, list});
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "[0] a\r\nb");   // "#" starts a new line
    EXPECT_EQ(texts[1].text, "[1] 7");
    EXPECT_EQ(texts[1].y, 40);   // below a two-line entry
    texts.clear();
    const Value grid = ds_grid_create(3, 2);
    Script("draw_grid", self, {grid, 100, 200});
    ASSERT_EQ(texts.size(), 6u);
    const double at[][2] = {{100, 200}, {116, 200}, {132, 200}, {100, 216}, {116, 216}, {132, 216}};
    for (size_t n = 0; n < 6; ++n) {
        EXPECT_EQ(texts[n].x, at[n][0]) << n;
        EXPECT_EQ(texts[n].y, at[n][1]) << n;
    }
    Script("surface_clean", self, {2});
    EXPECT_EQ(GameStandIns_Calls().clears, (std::vector<std::pair<double, double>>{{0, 0}}));
    EXPECT_EQ(Global("surface_set_cnt").real(), 0);
    EXPECT_TRUE(GameStandIns_Calls().targets.empty());
}

} // namespace
} // namespace game
