// The level editor's painted layers: canvases from layer sprites, sprites with masks from canvases,
// pictures imported into a layer, and the developer step that bakes every level's floor textures.
#include "tests/Game/Game_World.h"

#include "engine/Code/Code_Function.h"
#include "engine/Sprite/Sprite_Main.h"
#include "standin/Standin_Resources.h"
#include "standin/generator/Standin_Levels.h"
#include "tests/Game/Game_StandIns.h"
#include "tests/support/Test_FileAreas.h"

#include <algorithm>
#include <set>

namespace game {
namespace {

QXS_BUILTIN(array_create);
QXS_BUILTIN(ds_map_create);
QXS_BUILTIN(ds_map_add);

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
        ReplaceScript("SurfaceCreate", Record_SurfaceCreate);
        ReplaceScript("SurfaceFree", Record_SurfaceFree);
        StandInScript("SpriteDelete", Record_SpriteDelete);
        ReplaceScript("draw_clear_alt", Record_draw_clear_alt);
        ReplaceScript("draw_set_blend_mode_FGR", Record_draw_set_blend_mode_FGR);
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

// What the file dialog answers and whether full screen was asked for.
std::string g_Picked;
int32_t g_FullscreenRequests = 0;

void PickFile(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    result->AssignCString(g_Picked.c_str());
}

void RequestFullscreen(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    if (args[0].real > 0.5)
        ++g_FullscreenRequests;
}

// A PNG of w x h opaque white pixels in the save area.
void WritePicture(const std::string& path, int32_t w, int32_t h)
{
    const std::vector<uint8_t> png = Standin_EncodePNG(std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 255), w, h);
    TestFileAreas::Write(path, std::string(png.begin(), png.end()));
}

TEST_F(SketchTest, ImportedPicturesAreDrawnIntoTheLayerAndBaked)
{
    TestFileAreas areas;
    WritePicture(areas.save + "walls.png", 3, 2);
    Code_Function_Replace("get_open_filename", PickFile);
    Code_Function_Replace("window_set_fullscreen", RequestFullscreen);
    g_FullscreenRequests = 0;
    SetGlobal("canEdit", 1);
    GameFrame frame("test", editor, editor, 0, nullptr);
    Value canvases = array_create(3, 0);
    canvases.Set(1, 1);
    canvases.Set(2, 2);
    SetGlobal("levelCanvas", canvases);
    Value imports = array_create(3, -999999);
    SetGlobal("sketchLayerSprite", imports);

    // No dialog (the phone's answer): nothing changes but the return to full screen.
    g_Picked = "";
    Script("SketchLoadFromFile", editor, {1, Value::Bool(true)});
    EXPECT_TRUE(g_Sketch.log.empty());
    EXPECT_EQ(g_FullscreenRequests, 1);
    EXPECT_EQ(Global("sketchLayerSprite")[1].real(), -999999);

    // A file that is no picture: marked so, the canvas untouched.
    g_Picked = "missing.png";
    Script("SketchLoadFromFile", editor, {2});
    EXPECT_EQ(Global("sketchLayerSprite")[2].real(), -999999);
    EXPECT_EQ(g_Sketch.log, std::vector<std::string>{"SpriteDelete -999999"});
    EXPECT_EQ(g_FullscreenRequests, 1);

    // A picture: the canvas cleared and drawn, every layer baked; the import is kept.
    g_Picked = "walls.png";
    for (int round = 0; round < 2; ++round) {
        g_Sketch.log.clear();
        const double before = Global("sketchLayerSprite")[2].real();
        const int32_t draws = GameStandIns_Calls().spriteDraws;
        Script("SketchLoadFromFile", editor, {2, Value::Bool(false)});
        const int32_t imported = Global("sketchLayerSprite")[2].i32();
        ASSERT_TRUE(Sprite_Exists(imported));
        EXPECT_EQ(Sprite_GetSprite(imported)->width, 3);
        EXPECT_EQ(GameStandIns_Calls().spriteDraws, draws + 1);
        // The previous import goes before its handle is overwritten.
        ASSERT_GE(g_Sketch.log.size(), 4u);
        EXPECT_EQ(g_Sketch.log.front(), "SpriteDelete " + Num(before));
        EXPECT_EQ(g_Sketch.log[1], "draw_clear_alt 0 0");
        EXPECT_EQ(g_Sketch.log[g_Sketch.log.size() - 2], "CreateInverseFloor");
        EXPECT_EQ(g_Sketch.log.back(), "draw_set_blend_mode_FGR");
        EXPECT_TRUE(Sprite_Exists(Global("wallSprite").i32()));
        EXPECT_NE(Global("wallSprite").real(), imported);
        EXPECT_EQ(Global("surface_set_cnt").real(), 0);
    }
    EXPECT_EQ(g_FullscreenRequests, 1);
}

// The bake step's levels: where each stands in LvlFilePaths, its room size and outline settings,
// and the instances its level file places.
struct BakeLevel {
    std::string path;
    bool picture;   // has its floor image
    double width, height, outline, colour;
    bool outlineSprite;
};
const BakeLevel kBakeLevels[] = {
    {"Bake/rm_one", true, 200, 150, 1, 16777215, false},
    {"Bake/rm_none", false, 0, 0, 1, 0, false},
    {"Bake/rm_two", true, 320, 180, 2, 255, true},
};
std::vector<std::string> g_Loads;
std::vector<int32_t> g_Placed;         // the instances the level loads placed, the last first
std::set<int32_t> g_Drawable;          // those the inverse pass draws
std::set<int32_t> g_Water;
std::vector<int32_t> g_Drawn;          // the instances whose Draw event ran
std::vector<double> g_CanEditInDraw;
int32_t g_Leftovers = 0;               // placed instances still there when a level loads

bool Gone(int32_t id)
{
    const CGameInstance* i = Instance_Find(id);
    return !i || (i->flags & INSTANCE_DESTROYED);
}

class BakeTest : public SketchTest {
protected:
    void SetUp() override
    {
        SketchTest::SetUp();
        g_Loads.clear();
        g_Placed.clear();
        g_Drawable.clear();
        g_Water.clear();
        g_Drawn.clear();
        g_CanEditInDraw.clear();
        g_Leftovers = 0;
        ReplaceScript("LevelLoad", LoadBakeLevel);
        Code_Function_Replace("event_perform", PerformDraw);
        screen = Create(obj_SCREEN, 0, 0);
        Set(screen, "override_room_path", "");
        Set(screen, "doBakeStep", 1);
        SetGlobal("canEdit", 1);
        // The outline shader's handles.
        const char* handles[] = {"shdOutlineTextureSize", "shdOutlineSpriteSize", "shdOutlineSpriteUVs", "shdOutlineMode",
                                 "shdOutlineColor", "shdOutlineTexUVs", "shdOutlineSampler"};
        for (int32_t h = 0; h < 7; ++h)
            SetGlobal(handles[h], 101 + h);
        GameFrame frame("test", screen, screen, 0, nullptr);
        SetGlobal("LvlFilePaths", ds_map_create());
    }
    // The level reader: this level's room size and outline settings, and its instances.
    static DynValue* LoadBakeLevel(CGameInstance* self, CGameInstance*, DynValue* result, int32_t, DynValue** args)
    {
        GameFrame frame("LevelLoad", self, self, 0, nullptr);
        const std::string path = Get(self, "override_room_path").v.str->text;
        g_Loads.push_back(path + (args[0]->real > 0.5 ? " masks" : ""));
        g_Leftovers += int32_t(std::count_if(g_Placed.begin(), g_Placed.end(), [](int32_t id) { return !Gone(id); }));
        g_Sketch.nextSurface = 0;
        for (const BakeLevel& level : kBakeLevels) {
            if (level.path != path)
                continue;
            SetGlobal("roomWid", level.width);
            SetGlobal("roomHei", level.height);
            Set(self, "outlineFloor", level.outline);
            Set(self, "outlineFloorColor", level.colour);
            Set(self, "outlineFloorSprite", level.outlineSprite ? Sprite(4, 4) : -999999);
        }
        // What the inverse pass cuts out, and what it leaves alone.
        CGameInstance* invisible = GameStandIns_CreateInRoom(obj_InvisiblePlatform, 64, 96, -1);
        Set(invisible, "size", 32);
        CGameInstance* platform = GameStandIns_CreateInRoom(obj_SafePlatform, 0, 0, -1, Sprite(2, 2));
        CGameInstance* child = GameStandIns_CreateInRoom(obj_ProtectionPlatform, 0, 0, -1, Sprite(2, 2));
        CGameInstance* water = GameStandIns_CreateInRoom(obj_WaterFloor, 0, 0, -1);
        CGameInstance* docks = GameStandIns_CreateInRoom(obj_RecessingScenery, 0, 0, -1, spr_E_DocksVert);
        CGameInstance* scenery = GameStandIns_CreateInRoom(obj_Scenery, 0, 0, -1, spr_WhitePixel);
        g_Placed = {invisible->id, platform->id, child->id, water->id, docks->id, scenery->id};
        g_Drawable.insert({platform->id, water->id, docks->id});
        g_Water.insert(water->id);
        return result;
    }

    static void PerformDraw(DynValue*, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
    {
        g_Drawn.push_back(self->id);
        g_CanEditInDraw.push_back(Global("canEdit").real());
    }
    CGameInstance* screen = nullptr;
};

TEST_F(BakeTest, NoLevelsBakeNothing)
{
    Set(screen, "override_room_path", "left over");
    Script("preBakeOutlineTextures", screen);
    EXPECT_TRUE(g_Loads.empty());
    EXPECT_TRUE(GameStandIns_Calls().savedSurfaces.empty());
    EXPECT_EQ(Real(screen, "doBakeStep"), 0);
    EXPECT_EQ(std::string(Get(screen, "override_room_path").v.str->text), "");
}

TEST_F(BakeTest, EveryLevelWithAFloorPictureGetsItsTwoTextures)
{
    TestFileAreas areas;
    {
        GameFrame frame("test", screen, screen, 0, nullptr);
        for (size_t n = 0; n < std::size(kBakeLevels); ++n) {
            ds_map_add(Global("LvlFilePaths"), 10 + double(n), kBakeLevels[n].path.c_str());
            if (kBakeLevels[n].picture)
                WritePicture(areas.save + kBakeLevels[n].path + "_layer1_sketch.png", 40, 30);
        }
    }
    // What the room held before: the four kinds go, the rest stays.
    CGameInstance* survivor = Create(gworld::Mover, 0, 0);
    const int32_t before = Create(obj_InvisiblePlatform, 0, 0)->id;
    GameStandIns_Calls().renders.clear();

    Script("preBakeOutlineTextures", screen);

    // Map order is the map's own: compare as sets, each level once, without its masks.
    EXPECT_EQ(std::set<std::string>(g_Loads.begin(), g_Loads.end()), (std::set<std::string>{"Bake/rm_one", "Bake/rm_two"}));
    EXPECT_EQ(g_Loads.size(), 2u);
    std::set<std::string> saved;
    for (const auto& [file, surface] : GameStandIns_Calls().savedSurfaces)
        saved.insert(file);
    EXPECT_EQ(saved, (std::set<std::string>{"Bake/rm_one_layer1_sketch_baked.png", "Bake/rm_one_layer1_sketch_invfloor_baked.png",
                                            "Bake/rm_two_layer1_sketch_baked.png", "Bake/rm_two_layer1_sketch_invfloor_baked.png"}));
    // Each level's instances of the four kinds were gone before the next loaded.
    EXPECT_EQ(g_Leftovers, 0);
    EXPECT_TRUE(Gone(before));
    EXPECT_FALSE(Gone(survivor->id));
    // The outline floor is the picture's size, the inverse floor the room's.
    const auto surfaces = std::count_if(g_Sketch.log.begin(), g_Sketch.log.end(), [](const std::string& l) {
        return l == "SurfaceCreate 40 30" || l == "SurfaceCreate 200 150" || l == "SurfaceCreate 320 180";
    });
    EXPECT_EQ(surfaces, 4);
    // Exact safe platforms, water floors and dock scenery (children too) are drawn, each once.
    EXPECT_EQ(std::set<int32_t>(g_Drawn.begin(), g_Drawn.end()), g_Drawable);
    EXPECT_EQ(g_Drawn.size(), 6u);
    for (size_t k = 0; k < g_Drawn.size(); ++k)
        EXPECT_EQ(g_CanEditInDraw[k], g_Water.count(g_Drawn[k]) ? 0 : 1);   // water floors draw as in the game
    EXPECT_EQ(Global("canEdit").real(), 1);
    // The invisible platform clears its square under the zero, one-minus-source-colour factors.
    const auto& renders = GameStandIns_Calls().renders;
    const std::string square = "draw_sprite_ext " + Num(spr_WhitePixel) + " 0 64 96 32 32 0 " + Num(16777215) + " 1";
    const auto at = std::find(renders.begin(), renders.end(), square);
    ASSERT_NE(at, renders.end()) << ::testing::PrintToString(renders);
    EXPECT_EQ(*std::find_if(std::make_reverse_iterator(at), renders.rend(),
                            [](const std::string& l) { return l.rfind("gpu_set_blendmode", 0) == 0; }),
              "gpu_set_blendmode_ext 1 4");
    // The green fill reaches 10 pixels past the room.
    EXPECT_EQ(std::count(renders.begin(), renders.end(), "draw_sprite_ext " + Num(spr_WhitePixel) + " 0 0 0 210 160 0 65280 1") +
                  std::count(renders.begin(), renders.end(), "draw_sprite_ext " + Num(spr_WhitePixel) + " 0 0 0 330 190 0 65280 1"),
              2);
    // The outline colour and texture only for the level whose outline mode is 2.
    const auto& uniforms = GameStandIns_Calls().uniforms;
    EXPECT_EQ(std::count_if(uniforms.begin(), uniforms.end(), [](const auto& u) { return u.first == 104; }), 2);
    const auto colour = std::find_if(uniforms.begin(), uniforms.end(), [](const auto& u) { return u.first == 105; });
    ASSERT_NE(colour, uniforms.end());
    EXPECT_DOUBLE_EQ(colour->second, 1);   // red 255 of 255
    EXPECT_EQ(std::count_if(uniforms.begin(), uniforms.end(), [](const auto& u) { return u.first == 105; }), 1);
    EXPECT_EQ(std::count_if(renders.begin(), renders.end(), [](const std::string& l) { return l.rfind("texture_set_stage 107", 0) == 0; }), 1);

    EXPECT_EQ(Real(screen, "doBakeStep"), 0);
    EXPECT_EQ(Real(screen, "i"), 3);
    EXPECT_EQ(std::string(Get(screen, "override_room_path").v.str->text), "");
    EXPECT_EQ(Global("floorSprite").real(), -999999);   // each level's outline floor is let go
    EXPECT_EQ(Global("surface_set_cnt").real(), 0);
}

} // namespace
} // namespace game
