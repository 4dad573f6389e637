// Backgrounds as layers, on the engine's room layers.
#include "tests/Game/Game_World.h"

namespace game {
namespace {

QXS_BUILTIN(layer_create);
QXS_BUILTIN(layer_get_all);
QXS_BUILTIN(layer_get_name);
QXS_BUILTIN(layer_get_depth);
QXS_BUILTIN(layer_get_x);
QXS_BUILTIN(layer_background_get_sprite);

class BackgroundsTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        self = Create(gworld::Mover, 0, 0);
        frame = std::make_unique<GameFrame>("test", self, self, 0, nullptr);
    }
    void TearDown() override
    {
        frame.reset();
        GameWorld::TearDown();
    }
    double S(const char* script, const std::vector<Value>& args = {}) { return Script(script, self, args).real(); }
    // The depth of the layer of that name, NaN when there is none.
    double DepthOf(const std::string& name)
    {
        const Value layers = layer_get_all();
        for (int32_t i = 0; i < layers.v.arr->rows[0].length; ++i)
            if (name == layer_get_name(layers[i]).v.str->text)
                return layer_get_depth(layers[i]).real();
        return std::nan("");
    }
    int32_t Count(const std::string& prefix)
    {
        const Value layers = layer_get_all();
        int32_t n = 0;
        for (int32_t i = 0; i < layers.v.arr->rows[0].length; ++i)
            n += std::string(layer_get_name(layers[i]).v.str->text).rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    CGameInstance* self = nullptr;
    std::unique_ptr<GameFrame> frame;
};

TEST_F(BackgroundsTest, SlotsAreBuiltBehindEverythingWithTheDefaults)
{
    layer_create(-50);
    layer_create(300);
    EXPECT_EQ(S("__background_get", {0, 3}), 0);
    EXPECT_EQ(DepthOf("Compatibility_Background_3"), 2147483600.0 - 400);
    EXPECT_EQ(S("__background_get", {2, 3}), -1);   // no image
    EXPECT_EQ(S("__background_get", {9, 3}), 1);
    EXPECT_EQ(S("__background_get", {13, 3}), 16777215);
    EXPECT_EQ(S("__background_get", {15, 0}), -1);   // unknown kind, after building slot 0
    EXPECT_EQ(DepthOf("Compatibility_Background_0"), 2147483600.0 - 100);
    EXPECT_EQ(S("__background_set", {5, 0, 64}), S("__background_get", {5, 0}));
    S("__background_set_colour", {255});
    EXPECT_EQ(DepthOf("Compatibility_Colour"), 2147483600.0);
    S("__background_set", {1, 1, 1});
    EXPECT_EQ(DepthOf("Compatibility_Foreground_1"), -2147482000.0 - 100);
}

TEST_F(BackgroundsTest, TheForegroundFlagRebuildsTheSlotKeepingItsSettings)
{
    S("__background_set", {2, 2, 5});
    S("__background_set", {3, 2, 40});
    EXPECT_EQ(S("__background_set", {1, 2, 0.4}), 0);   // rounds to the same: nothing
    EXPECT_EQ(Count("Compatibility_Background_2"), 1);
    EXPECT_EQ(S("__background_set", {1, 2, 0.7}), 0);   // rebuilt, still a background
    EXPECT_EQ(Count("Compatibility_Background_2"), 1);
    EXPECT_EQ(S("__background_set", {1, 2, 1}), 1);
    EXPECT_EQ(Count("Compatibility_Background_2"), 0);
    EXPECT_EQ(DepthOf("Compatibility_Foreground_2"), -2147482000.0 - 200);
    EXPECT_EQ(S("__background_get", {2, 2}), 5);
    EXPECT_EQ(S("__background_get", {3, 2}), 40);
}

TEST_F(BackgroundsTest, ADeepRoomLayerPushesTheBackBase)
{
    S("__background_get", {0, 0});
    Script("__background_get_colour_element", self);
    layer_create(2147483600 - 1100 + 20);
    S("__background_get", {0, 1});   // builds slot 1, re-placing the rest
    EXPECT_EQ(DepthOf("Compatibility_Background_0"), 2147483600.0 - 80);
    EXPECT_EQ(DepthOf("Compatibility_Colour"), 2147483600.0 + 20);
    // A name whose slot character is a letter reads as slot 0; lying first in layer order, it is
    // slot 0's layer, and holding no background element it reads -1.
    layer_create(5, "Compatibility_Background_x");
    const Value info = Script("__background_get_element", self, {0});
    EXPECT_EQ(info[0].real(), -1);
    EXPECT_EQ(info[1].real(), -1);
    EXPECT_EQ(S("__background_get", {0, 0}), -1);
}

} // namespace
} // namespace game
