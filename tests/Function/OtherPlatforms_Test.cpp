// Built-ins of other platforms and services: their fixed answers, the tile built-ins' argument
// lines and the analytics pairs.
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_OtherPlatforms.h"
#include "tests/support/Test_Builtins.h"

namespace {

class OtherPlatforms : public BuiltinCallTest {
protected:
    void SetUp() override
    {
        BuiltinCallTest::SetUp();
        g_ErrorHeadless = true;
        Builtins_RegisterSteam();
        OtherPlatforms_RegisterClickables();
        OtherPlatforms_RegisterOpenFeint();
        OtherPlatforms_RegisterAnalyticsAndTiles();
        OtherPlatforms_RegisterStubs();
    }
    void TearDown() override
    {
        g_ErrorHeadless = false;
        BuiltinCallTest::TearDown();
    }
};

TEST_F(OtherPlatforms, FixedAnswers)
{
    const struct {
        const char* name;
        uint32_t kind;
        double real;
        const char* text;
    } cases[] = {
        {"steam_initialised", KIND_REAL, 0, nullptr},          {"steam_get_achievement", KIND_REAL, -1, nullptr},
        {"steam_get_user_steam_id", KIND_INT64, -1, nullptr},  {"steam_get_persona_name", KIND_STRING, 0, ""},
        {"steam_reset_all_stats", KIND_UNDEFINED, 0, nullptr}, {"xboxone_get_user_count", KIND_REAL, -1, nullptr},
        {"switch_controller_get_default joycon_assignment", KIND_REAL, -1, nullptr},
        {"video_open", KIND_REAL, -1, nullptr},                {"extension_stubfunc_real", KIND_REAL, 0, nullptr},
        {"extension_stubfunc_string", KIND_STRING, 0, ""},     {"openfeint_accept_challenge", KIND_STRING, 0, ""},
        {"clickable_exists", KIND_UNDEFINED, 0, nullptr},
    };
    for (const auto& c : cases) {
        Value v = Call(c.name, {1});
        EXPECT_EQ(v.kind(), c.kind) << c.name;
        if (c.kind == KIND_REAL || c.kind == KIND_INT64)
            EXPECT_EQ(DynValue_ToReal(v.v), c.real) << c.name;
        if (c.text)
            EXPECT_EQ(v.text(), c.text) << c.name;
    }
}

TEST_F(OtherPlatforms, TileArgumentLines)
{
    EXPECT_EQ(Real("winphone_tile_title", {3}), 0);
    EXPECT_TRUE(Logged("incorrect arguments to winphone_tile_title( title )\n"));
    Console().clear();
    Call("winphone_tile_back_image", {"a.png"});
    EXPECT_TRUE(Logged("Windows Phone functionality not supported on this platform\n"));
    Call("winphone_tile_small_background_image", {});
    EXPECT_TRUE(Logged("incorrect arguments to winphone_tile_small_background_image( filename )\n"));
    Console().clear();
    std::vector<Value> ten(10, Value("f.png"));
    Call("winphone_tile_cycle_images", ten);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Illegal argument count"});
    std::vector<Value> nine(9, Value("f.png"));
    Call("winphone_tile_cycle_images", nine);
    EXPECT_TRUE(Logged("Windows Phone functionality not supported on this platform\n"));
}

TEST_F(OtherPlatforms, AnalyticsPairsAreTextThenNumber)
{
    Call("analytics_event_ext", {"start", "level", 3, "odd"});
    EXPECT_FALSE(Logged("malformed analytics parameter must be string, number pair"));
    Call("analytics_event_ext", {"start", 3, "level"});
    EXPECT_TRUE(Logged("ERROR!!! :: malformed analytics parameter must be string, number pair"));
}

} // namespace
