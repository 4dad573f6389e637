// The level editor's painted layers: canvases from layer sprites, and sprites with masks from canvases.
#include "tests/Game/Game_World.h"

#include "engine/Sprite/Sprite_Main.h"
#include "tests/Game/Game_StandIns.h"

namespace game {
namespace {

QXS_BUILTIN(array_create);

// What the stand-ins of the rendering helpers were asked.
struct SketchCalls {
    int32_t nextSurface = 0;
    std::vector<std::string> log;
};
SketchCalls g_Sketch;

std::string Num(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

#define SKETCH_RECORDER(name, body)                                                                   \
    DynValue* Record_##name(CGameInstance*, CGameInstance*, DynValue* result, int32_t argc, DynValue** args) \
    {                                                                                                 \
        std::string line = #name;                                                                     \
        for (int32_t i = 0; i < argc; ++i)                                                            \
            line += " " + Num(args[i]->real);                                                               \
        g_Sketch.log.push_back(line);                                                                 \
        body;                                                                                         \
        return result;                                                                                \
    }

SKETCH_RECORDER(SurfaceCreate, result->Assign(DynValue_Real(g_Sketch.nextSurface++)))
SKETCH_RECORDER(SurfaceFree, )
SKETCH_RECORDER(SpriteDelete, )
SKETCH_RECORDER(draw_clear_alt, )
SKETCH_RECORDER(draw_set_blend_mode_FGR, )
SKETCH_RECORDER(CreateInverseFloor, )

class SketchTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        g_Sketch = SketchCalls{};
        StandInScript("SurfaceCreate", Record_SurfaceCreate);
        StandInScript("SurfaceFree", Record_SurfaceFree);
        StandInScript("SpriteDelete", Record_SpriteDelete);
        StandInScript("draw_clear_alt", Record_draw_clear_alt);
        StandInScript("draw_set_blend_mode_FGR", Record_draw_set_blend_mode_FGR);
        ReplaceScript("CreateInverseFloor", Record_CreateInverseFloor);
        editor = Create(gworld::Mover, 0, 0);
        GameFrame frame("test", editor, editor, 0, nullptr);
        SetGlobal("maskLayers", 3);
        SetGlobal("roomWid", 3);
        SetGlobal("roomHei", 2);
        SetGlobal("sketchCol", 27 + 12 * 256 + 27 * 65536);
        SetGlobal("surface_set_cnt", 0);
        // The game shader's uniform handles and their last values.
        SetGlobal("h_Luma", 1);
        SetGlobal("h_Bright", 2);
        SetGlobal("h_Luma_val", 0);
        SetGlobal("h_Bright_val", 1);
        for (const char* name : {"sketchSprite", "floorSprite", "wallSprite", "sketchSprObj", "floorSketchObj", "wallSketchObj"})
            SetGlobal(name, -999999);
        Value none = array_create(3, -999999);
        SetGlobal("levelCanvas", none);
        Value edited = array_create(3, 0);
        Set(editor, "sketchEdited", edited);
    }
    CGameInstance* editor = nullptr;
};

TEST_F(SketchTest, LayerColours)
{
    for (const double col : {0.0, 1776411.0}) {
        SetGlobal("sketchCol", col);
        const std::pair<double, double> colours[] = {{0, col}, {1, 8421504}, {2, col}};
        for (const auto& [layer, expected] : colours)
            EXPECT_EQ(Script("SketchGetLayerColor", editor, {layer}).real(), expected) << layer;
        for (const double other : {3.0, -1.0, 0.5})
            EXPECT_TRUE(Script("SketchGetLayerColor", editor, {other}).IsUndefined()) << other;
    }
}

TEST_F(SketchTest, CanvasesComeFromTheLayerSprites)
{
    const struct {
        int32_t floorWidth;   // 0: no floor sprite
        bool filled;          // the floor canvas is floor everywhere
    } cases[] = {{4, true}, {5, false}, {0, false}};
    for (const auto& c : cases) {
        g_Sketch.log.clear();
        const int32_t floor = c.floorWidth ? Sprite(c.floorWidth, 8) : -999999;
        SetGlobal("floorSprite", floor);
        SetGlobal("wallSprite", Sprite(2, 2));
        Set(editor, "sketchEdited", Value());
        GameFrame frame("test", editor, editor, 0, nullptr);
        Value edited = array_create(3, 0);
        Set(editor, "sketchEdited", edited);
        const double old[] = {Global("levelCanvas")[0].real(), Global("levelCanvas")[1].real(),
                              Global("levelCanvas")[2].real()};
        const int32_t first = g_Sketch.nextSurface;
        Script("SketchInit", editor);
        std::vector<std::string> expected = {"SurfaceCreate 3 2", "draw_clear_alt 0 0",
                                             "SurfaceFree " + Num(old[0])};
        expected.insert(expected.end(), {"SurfaceCreate 3 2", "draw_clear_alt 0 0"});
        if (c.filled)
            expected.push_back("draw_clear_alt 255 1");
        expected.push_back("SurfaceFree " + Num(old[1]));
        expected.insert(expected.end(), {"SurfaceCreate 3 2", "draw_clear_alt 0 0", "SurfaceFree " + Num(old[2]),
                                         "draw_set_blend_mode_FGR"});
        EXPECT_EQ(g_Sketch.log, expected) << c.floorWidth;
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(Global("levelCanvas")[i].real(), first + i);
        // Layers without a sprite are marked edited; the others keep their mark.
        EXPECT_EQ(Get(editor, "sketchEdited")[0].real(), 1);
        EXPECT_EQ(Get(editor, "sketchEdited")[1].real(), c.floorWidth ? 0 : 1);
        EXPECT_EQ(Get(editor, "sketchEdited")[2].real(), 0);
        EXPECT_EQ(Global("surface_set_cnt").real(), 0);
        EXPECT_EQ(GameStandIns_Calls().spriteDraws, c.floorWidth ? 2 : 1) << c.floorWidth;
        GameStandIns_Calls().spriteDraws = 0;
    }
}

TEST_F(SketchTest, BakingMakesMaskedSpritesOfTheRoomSize)
{
    // The canvas pixels: alpha 1 is solid, alpha 0 is not.
    GameStandIns_Calls().surfacePixels = {0x01000000u, 0x00FFFFFFu, 0xFF00FF00u, 0x00000000u, 0x01000000u,
                                          0x00000000u, 0xFFFFFFFFu, 0xFFFFFFFFu};
    GameStandIns_Calls().surfaceWidth = 4;
    CGameInstance* floorObj = Create(gworld::Mover, 0, 0);
    Set(floorObj, "visible", 1);
    SetGlobal("floorSketchObj", floorObj->id);
    const int32_t oldWall = Sprite(1, 1);
    SetGlobal("wallSprite", oldWall);
    GameFrame frame("test", editor, editor, 0, nullptr);
    Value canvases = array_create(3, 2);
    canvases.Set(2, 9);   // the wall canvas is gone
    SetGlobal("levelCanvas", canvases);
    Script("SketchBakeToMasks", editor);

    const int32_t floor = Global("floorSprite").i32();
    ASSERT_TRUE(Sprite_Exists(floor));
    const CSprite* sprite = Sprite_GetSprite(floor);
    EXPECT_EQ(sprite->width, 3);
    EXPECT_EQ(sprite->height, 2);
    EXPECT_EQ(sprite->xorigin, 0);
    ASSERT_EQ(sprite->masks.size(), 1u);
    const std::vector<uint8_t> solid = {1, 0, 1, 1, 0, 1};
    EXPECT_EQ(std::vector<uint8_t>(sprite->masks[0].data.begin(), sprite->masks[0].data.end()), solid);
    EXPECT_EQ(Real(floorObj, "sprite_index"), floor);
    EXPECT_EQ(Real(floorObj, "visible"), 0);
    EXPECT_TRUE(Sprite_Exists(Global("sketchSprite").i32()));
    EXPECT_EQ(Global("wallSprite").real(), oldWall);   // no canvas: kept as it was
    EXPECT_EQ(g_Sketch.log, (std::vector<std::string>{"SpriteDelete -999999", "SpriteDelete -999999", "CreateInverseFloor"}));

    // Closing bakes, then frees every canvas.
    g_Sketch.log.clear();
    Script("SketchClose", editor);
    EXPECT_EQ(g_Sketch.log.back(), "SurfaceFree 9");
    EXPECT_EQ(g_Sketch.log.size(), 6u);
    EXPECT_EQ(Global("levelCanvas")[2].real(), 9);
}

} // namespace
} // namespace game
