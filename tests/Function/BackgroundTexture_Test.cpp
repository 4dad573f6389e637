// Backgrounds (the table, the run-time constructors, downloads, BGND tile sets) with their built-ins,
// and the texture residency built-ins, texture-group listers and the texture debug log.
#include "engine/Background/Background_Main.h"
#include "engine/Function/Function_Resource.h"
#include "engine/Graphics/Graphics_Bitmap32.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_TextureGroup.h"
#include "engine/Graphics_API/Graphics_API_PNG.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Helpers.h"
#include "tests/Sprite/Sprite_Fixture.h"
#include "tests/support/Test_Builtins.h"
#include "tests/support/Test_FileAreas.h"

namespace {

class BackgroundTextureTest : public BuiltinCallTest {
protected:
    void SetUp() override
    {
        BuiltinCallTest::SetUp();
        g_ErrorHeadless = true;
        LayerGameFlag = true;
        g_DataFile.headerGeneration = 800;
        Resource_RegisterFunctions();
        Sprite_Init();
    }
    void TearDown() override
    {
        Background_FreeAll();
        Sprite_FreeNames();
        Texture_FreeAll();
        Texture_DebugLevel = 0;
        LayerGameFlag = false;
        g_DataFile.headerGeneration = 0;
        g_ErrorHeadless = false;
        BuiltinCallTest::TearDown();
    }
};

TEST_F(BackgroundTextureTest, TheTableNamesNewBackgroundsAndAnswersMissingOnes)
{
    for (int i = 0; i < 3; ++i)
        Background_Register(new CBackground(8, 8));
    EXPECT_EQ(Background_AddEmpty(), 3);
    EXPECT_EQ(Text("background_get_name", {3}), "__newbackground3");
    EXPECT_EQ(Background_FindByName("__newbackground3"), 3);
    EXPECT_EQ(Real("background_get_transparent", {9}), -1);
    EXPECT_EQ(Real("background_get_width", {-1}), -1);
    EXPECT_EQ(Real("background_exists", {9}), 0);
    EXPECT_EQ(Real("background_duplicate", {9}), -1);
    EXPECT_EQ(Real("background_delete", {9}), 0);
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"Trying to duplicate non-existing background.",
                                                      "Trying to delete non-existing background."}));
    EXPECT_EQ(Real("background_delete", {1}), 1);
    EXPECT_FALSE(Background_Assign(0, 1)) << "an empty source slot";
    EXPECT_EQ(Real("background_add_background", {0}), -1);
    EXPECT_TRUE(Logged("unsupported function"));
}

TEST_F(BackgroundTextureTest, ConstructorsMakeOneBackgroundWithItsOwnImage)
{
    TestFileAreas areas;
    const int32_t count = Background_Count();
    const int32_t gradient = int32_t(Real("background_create_gradient", {16, 8, 0x0000FF, 0xFF0000, 0}));
    EXPECT_EQ(Background_Count(), count + 1);
    EXPECT_EQ(Real("background_get_width", {gradient}), 16);
    const int32_t colour = int32_t(Real("background_create_colour", {4, 2, 0x00FF00}));
    const CBackground* solid = Background_GetBackground(colour);
    ASSERT_NE(solid->GetBitmap(), nullptr);
    EXPECT_EQ(PixelAt(solid->GetBitmap(), 3, 1), 0xFF00FF00u);
    EXPECT_GE(solid->GetTextureId(), 0);
    EXPECT_EQ(Real("background_get_preload", {colour}), 1);
    // Five arguments: the empty background stays and nothing is grabbed.
    const int32_t empty = int32_t(Real("background_create_from_screen", {0, 0, 4, 4, 0}));
    EXPECT_EQ(Real("background_get_width", {empty}), 0);

    Call("background_save", {colour, "solid.png"});
    const std::string png = TestFileAreas::Read(areas.save + "solid.png");
    int w = 0, h = 0;
    uint8_t* pixels = PNG_Decode(reinterpret_cast<const uint8_t*>(png.data()), png.size(), &w, &h, false);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w * 10 + h, 42);
    EXPECT_EQ(pixels[1], 255) << "green";
    PNG_FreeDecoded(pixels);
    Call("background_save", {empty, "empty.png"});
    EXPECT_TRUE(Logged("background_save() failed - no bitmap data available\n"));

    const int32_t copy = int32_t(Real("background_duplicate", {colour}));
    ASSERT_NE(Background_GetBackground(copy)->GetBitmap(), nullptr);
    EXPECT_NE(Background_GetBackground(copy)->GetTextureId(), solid->GetTextureId());
    Call("background_set_alpha_from_background", {empty, colour});
    EXPECT_TRUE(Logged("Both bitmaps need to be duplicated first"));
}

TEST_F(BackgroundTextureTest, FilesAndDownloadsAreDecodedByTheirFirstBytes)
{
    TestFileAreas areas;
    TestFileAreas::Write(areas.bundle + "wide.png", ColumnPng(6, 3));
    const int32_t added = int32_t(Real("background_add", {"wide.png", 0, 0}));
    EXPECT_EQ(Real("background_get_width", {added}), 6);
    EXPECT_EQ(Real("background_add", {"missing.png", 0, 0}), -1);
    EXPECT_EQ(Real("background_replace", {added + 5, "wide.png", 0, 0}), 0);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Trying to replace non-existing background."});

    CBackground scratch;
    const uint8_t notJpeg[] = {0xFF, 0xD8, 0x00, 0x01};
    EXPECT_FALSE(scratch.LoadFromData("odd.jpg", notJpeg, sizeof notJpeg, false, false, false, true));
    EXPECT_TRUE(Logged("Failed to decode background data in odd.jpg\n"));

    const int32_t slot = Background_AddEmpty();
    BackgroundLoadedEvent event{};
    const BackgroundDownload junk{"http://host/bg.bin", 200, notJpeg, sizeof notJpeg};
    EXPECT_EQ(Background_HttpLoaded(junk, slot, 0, &event), 60);
    EXPECT_EQ(event.id, slot);
    EXPECT_EQ(event.status, 0);
    EXPECT_TRUE(Logged("Failed to decode data in Sprite_Add http://host/bg.bin\n"));
    const std::string png = ColumnPng(5, 2);
    const BackgroundDownload good{"http://host/bg.png", 200, reinterpret_cast<const uint8_t*>(png.data()),
                                  uint32_t(png.size())};
    Background_HttpLoaded(good, slot, 4, &event);
    EXPECT_EQ(Real("background_get_width", {slot}), 5);
    EXPECT_EQ(Real("background_get_preload", {slot}), 1);
    const BackgroundDownload failed{"http://host/gone.png", 404, nullptr, 0};
    Background_HttpLoaded(failed, slot, 0, &event);
    EXPECT_EQ(event.status, -1);
    EXPECT_EQ(event.httpStatus, 404);
}

TEST_F(BackgroundTextureTest, ABgndTileSetKeepsItsFieldsAndOnlyTheFrameWordsTheChunkHolds)
{
    const uint32_t ids[] = {4, 5, 6, 7, 8};
    DataFileBackground entries[2] = {};
    entries[1].present = true;
    entries[1].name = "tiles";
    entries[1].tileSet = true;
    entries[1].tileWidth = 16;
    entries[1].tileFields[0] = 3;   // columns
    entries[1].tileFields[1] = 2;   // frames per tile
    entries[1].tileFields[2] = 4;   // tiles: 8 words wanted, 5 present
    entries[1].frameTime = 66666;
    entries[1].tileIds = reinterpret_cast<const uint8_t*>(ids);
    entries[1].tileIdLimit = sizeof ids;
    Background_Load(entries, 2);
    EXPECT_FALSE(Background_Exists(0));
    const CBackground* set = Background_GetBackground(1);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetWidth(), 0) << "no region: a 0 x 0 background";
    EXPECT_EQ(set->tileSet.tileWidth, 16);
    EXPECT_EQ(set->tileSet.framesPerTile, 2);
    EXPECT_EQ(set->tileSet.frameTable, (std::vector<uint32_t>{4, 5, 6, 7, 8}));
    EXPECT_EQ(Real("asset_get_index", {"tiles"}), 1);
    EXPECT_EQ(Real("asset_get_type", {"tiles"}), 4);
}

TEST_F(BackgroundTextureTest, PrefetchAndFlushReportMissingAndUnsupportedSprites)
{
    // Bitmap sprites without textures: nothing reaches the GPU here.
    const int32_t bitmap = Sprite_Register(new CSprite);
    auto* vector = new CSprite;
    vector->type = SPRITE_TYPE_VECTOR;
    const int32_t vectorIndex = Sprite_Register(vector);
    auto* skeletal = new CSprite;
    skeletal->type = SPRITE_TYPE_SKELETAL;
    const int32_t skeletalIndex = Sprite_Register(skeletal);

    EXPECT_EQ(Real("sprite_prefetch", {77}), 0);
    EXPECT_TRUE(Logged("sprite_prefetch: Sprite id 77 not found\n"));
    EXPECT_EQ(Real("sprite_prefetch", {vectorIndex}), -1);
    EXPECT_TRUE(Logged("sprite_prefetch: not supported for vector sprites (sprite id 1)\n"));
    EXPECT_EQ(Real("sprite_flush", {bitmap}), 0);
    EXPECT_EQ(Real("sprite_prefetch_multi", {5}), -1);
    EXPECT_TRUE(Logged("sprite_prefetch_multi: parameter should be array of sprite indices\n"));

    Value mixed = Value::Reals({double(bitmap), 0, double(bitmap)});
    DynValue::SetIndexed(mixed.v, Value("x").v, 1);
    EXPECT_EQ(Call("sprite_flush_multi", {mixed}).real(), 0);
    EXPECT_TRUE(Logged("sprite_flush_multi: array entry 1 has wrong type\n"));

    Console().clear();
    const Value order = Value::Reals({double(bitmap), double(skeletalIndex), 99});
    EXPECT_EQ(Call("sprite_prefetch_multi", {order}).real(), -1);
    EXPECT_TRUE(Logged("sprite_prefetch_multi: spine sprite does not have skeleton (sprite id 2)\n"));
    EXPECT_FALSE(Logged("Sprite id 99 not found")) << "entries after a skeletal sprite are not processed";

    EXPECT_EQ(Real("background_prefetch", {3}), 0);
    EXPECT_TRUE(Logged("background_prefetch: Background id 3 not found\n"));
    EXPECT_EQ(Call("background_flush_multi", {Value::Reals({3})}).real(), 0);
    EXPECT_TRUE(Logged("background_flush_multi: Background id 3 not found\n"));
}

TEST_F(BackgroundTextureTest, TextureGroupsAnswerForUnknownNamesAndTheLogFollowsTheLevel)
{
    EXPECT_EQ(Real("texture_is_ready", {"nowhere"}), 0);
    EXPECT_TRUE(Logged("texture_is_ready(): Texture group nowhere not found\n"));
    EXPECT_EQ(Real("texture_prefetch", {"nowhere"}), -1);
    EXPECT_TRUE(Logged("texture_prefetch(): Texture group nowhere not found\n"));
    const Value sprites = Call("texturegroup_get_sprites", {"nowhere"});
    EXPECT_EQ(sprites.kind(), uint32_t(KIND_ARRAY)) << "not -1";
    EXPECT_EQ(sprites.length(), 0);
    EXPECT_EQ(Call("texturegroup_get_fonts").real(), -1);
    EXPECT_TRUE(Logged("ERROR!!! :: texturegroup_get_fonts() - needs the name of the texture group"));

    CBitmap32* pixels = CBitmap32::CreateFilled(4, 4, 0xFF);
    const int32_t texture = Texture_CreateFromBitmap32(pixels);
    delete pixels;
    EXPECT_EQ(Real("texture_debug_messages", {1}), -1);
    Console().clear();
    Texture_LogUnpacked(texture);
    EXPECT_TRUE(Console().empty()) << "a texture in no group is logged from level 2 on";
    Call("texture_debug_messages", {2});
    Texture_LogFlushed(texture);
    EXPECT_TRUE(Logged("Texture flushed - Group: None, Texture ID: " + std::to_string(texture) +
                       ", Width: 4, Height 4\n"));
}

} // namespace
