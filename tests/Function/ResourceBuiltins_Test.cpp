// The resource built-ins on their tables: sprite, path, font, sound, time-line, room and asset
// queries with their missing-resource answers, the edits' edge cases and the texts they report.
#include "engine/Background/Background_Main.h"
#include "engine/Font/Font_Main.h"
#include "engine/Function/Function_Resource.h"
#include "engine/Graphics/Graphics_Camera.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/Graphics_API_PNG.h"
#include "engine/Path/Path_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_List.h"
#include "engine/Run/Run_Services.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Sound/Sound_Audio.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Helpers.h"
#include "engine/TimeLine/TimeLine_Main.h"
#include "tests/Sprite/Sprite_Fixture.h"
#include "tests/support/Test_Builtins.h"
#include "tests/support/Test_FileAreas.h"

namespace {

class ResourceBuiltinsTest : public BuiltinCallTest {
protected:
    void SetUp() override
    {
        BuiltinCallTest::SetUp();
        g_ErrorHeadless = true;
        LayerGameFlag = true;
        g_DataFile.headerGeneration = 800;
        Resource_RegisterFunctions();
        Sprite_Init();
        Font_Init();
        g_CameraTable.Init();
    }
    void TearDown() override
    {
        Room_FreeAll();
        Run_Services = RunServices{};
        g_CameraTable.Free();
        Background_FreeAll();
        Path_FreeAll();
        TimeLine_FreeAll();
        Font_FreeAll();
        Sprite_FreeNames();
        Texture_FreeAll();
        LayerGameFlag = false;
        g_DataFile.headerGeneration = 0;
        g_ErrorHeadless = false;
        BuiltinCallTest::TearDown();
    }
};

TEST_F(ResourceBuiltinsTest, SpriteQueriesAnswerTheFieldsOrTheirMissingValues)
{
    CSprite* sprite = PatternSprite({{"..#.", ".##.", "...."}, {"#...", "....", "...."}}, 1, 2);
    const int32_t index = Sprite_Register(sprite);
    EXPECT_EQ(Real("sprite_exists", {index}), 1);
    EXPECT_EQ(Real("sprite_get_number", {index}), 2);
    EXPECT_EQ(Real("sprite_get_width", {index}), 4);
    EXPECT_EQ(Real("sprite_get_height", {index}), 3);
    EXPECT_EQ(Real("sprite_get_xoffset", {index}), 1);
    EXPECT_EQ(Real("sprite_get_yoffset", {index}), 2);
    EXPECT_EQ(Real("sprite_get_bbox_left", {index}), sprite->bboxLeft);
    EXPECT_EQ(Real("sprite_get_bbox_bottom", {index}), sprite->bboxBottom);
    EXPECT_EQ(Text("sprite_get_name", {index}), Sprite_GetName(index));
    const struct {
        const char* name;
        double missing;
    } queries[] = {{"sprite_exists", 0},         {"sprite_get_number", -1},    {"sprite_get_width", -1},
                   {"sprite_get_height", -1},    {"sprite_get_xoffset", -1},   {"sprite_get_bbox_mode", -1},
                   {"sprite_get_bbox_top", -1},  {"sprite_get_transparent", -1}, {"sprite_get_precise", -1},
                   {"sprite_get_speed", -1},     {"sprite_set_cache_size", 0}, {"sprite_get_tpe", 0}};
    for (const auto& q : queries)
        for (int32_t missing : {-1, index + 1})
            EXPECT_EQ(Real(q.name, {missing, 0, 0}), q.missing) << q.name << " " << missing;
    EXPECT_EQ(Text("sprite_get_name", {-1}), "<undefined>");
    EXPECT_TRUE(Logged("Sprite id -1 not found\n"));
}

TEST_F(ResourceBuiltinsTest, SpriteEditsKeepTheirRulesAndCopiesRefuseVectorSprites)
{
    CSprite* sprite = PatternSprite({{"####", "####"}});
    const int32_t index = Sprite_Register(sprite);
    sprite->SetBBoxMode(1);
    const SpriteBox before{sprite->bboxLeft, sprite->bboxTop, sprite->bboxRight, sprite->bboxBottom};
    Call("sprite_set_bbox", {index, 1, 1, 2, 1});
    EXPECT_EQ(sprite->bboxRight, before.right) << "the box is only taken in manual mode";
    Call("sprite_set_bbox_mode", {index, 2});
    Call("sprite_set_bbox", {index, 1, 0, 2, 1});
    EXPECT_EQ(Real("sprite_get_bbox_left", {index}), 1);
    EXPECT_EQ(Real("sprite_get_bbox_right", {index}), 2);
    Call("sprite_set_offset", {index, 3, -2});
    EXPECT_EQ(Real("sprite_get_yoffset", {index}), -2);
    Call("sprite_set_speed", {index, 12.5, 1});
    EXPECT_EQ(Real("sprite_get_speed", {index}), 12.5);
    EXPECT_EQ(Real("sprite_get_speed_type", {index}), 1);

    auto* vector = new CSprite;
    vector->type = SPRITE_TYPE_VECTOR;
    vector->frameCount = 1;
    const int32_t vectorIndex = Sprite_Register(vector);
    const Value duplicate = Call("sprite_duplicate", {vectorIndex});
    EXPECT_EQ(duplicate.kind(), uint32_t(KIND_UNDEFINED)) << "not -1";
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"sprite_duplicate: not supported for vector sprites"});
    EXPECT_EQ(Real("sprite_duplicate", {99}), -1);
    EXPECT_EQ(Real("sprite_delete", {99}), -1);
    Call("sprite_assign", {index, 99});
    Call("sprite_merge", {vectorIndex, index});
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{
                                "Cannot assign to or from non-existing sprite",
                                "sprite_merge: not supported for vector sprites - destination sprite is a vector sprite"}));
    auto* skeletal = new CSprite;
    skeletal->type = SPRITE_TYPE_SKELETAL;
    Call("sprite_set_precise", {Sprite_Register(skeletal), 1});
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"sprite_set_precise: can't set precise collision on vector "
                                                     "sprite with no collision masks generated"});
    EXPECT_EQ(Real("sprite_add_sprite", {index}), -1);
    EXPECT_TRUE(Logged("unsupported function"));
}

TEST_F(ResourceBuiltinsTest, SavingADataFileSpriteLogsAndAStripTakesOnlyTheCommonSize)
{
    TestFileAreas areas;
    auto* onPages = new CSprite;
    onPages->frameCount = 1;
    Call("sprite_save", {Sprite_Register(onPages), 0, "page.png"});
    EXPECT_TRUE(Logged("sprite_save() failed - no bitmap data available\n"));

    // A frame bitmap wider and taller than the sprite (a stretched frame) stays inside its cell.
    CSprite* sprite = PatternSprite({{"##", "##"}, {"..", ".."}});
    sprite->bitmaps[0]->Stretch(6, 5);
    const int32_t index = Sprite_Register(sprite);
    Call("sprite_save_strip", {index, "strip.png"});
    const std::string png = TestFileAreas::Read(areas.save + "strip.png");
    int w = 0, h = 0;
    ASSERT_FALSE(png.empty());
    uint8_t* pixels = PNG_Decode(reinterpret_cast<const uint8_t*>(png.data()), png.size(), &w, &h, false);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(pixels[(1 * 4 + 3) * 4 + 3], 0) << "the second cell holds the clear frame";
    EXPECT_EQ(pixels[(1 * 4 + 1) * 4 + 3], 255);
    PNG_FreeDecoded(pixels);
}

TEST_F(ResourceBuiltinsTest, PathQueriesAndEditsFollowTheirEdgeRules)
{
    const int32_t path = int32_t(Real("path_add"));
    for (int i = 0; i < 3; ++i)
        Call("path_add_point", {path, 10 * i, 5, 100});
    EXPECT_EQ(Real("path_get_number", {path}), 3);
    EXPECT_EQ(Real("path_get_point_x", {path, 1}), 10);
    EXPECT_EQ(Real("path_get_point_x", {path, 10}), 0);
    EXPECT_EQ(Real("path_get_point_speed", {path, 10}), 1);
    EXPECT_EQ(Real("path_get_time", {path, 0}), 0);
    EXPECT_EQ(Real("path_get_time", {99, 0}), -1);
    Call("path_set_kind", {path, 2});
    EXPECT_EQ(Real("path_get_kind", {path}), 0);
    Call("path_set_precision", {path, 12});
    EXPECT_EQ(Real("path_get_precision", {path}), 8);
    EXPECT_EQ(Real("path_get_closed", {99}), 0);
    EXPECT_EQ(Real("path_get_length", {99}), -1);
    EXPECT_EQ(Text("path_get_name", {99}), "<undefined>");
    EXPECT_EQ(Real("path_duplicate", {99}), 0) << "not -1";
    EXPECT_EQ(Real("path_delete", {99}), 0);
    Call("path_append", {99, path});
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"Trying to duplicate non-existing path.",
                                                      "Trying to delete non-existing path.",
                                                      "Appending to non-existing path.", "Appending a non-existing path."}));
    const int32_t empty = int32_t(Real("path_add"));
    Call("path_mirror", {empty});
    EXPECT_EQ(Real("path_get_number", {empty}), 0);
}

TEST_F(ResourceBuiltinsTest, FontAndSoundQueriesAnswerTheirMissingValuesAndSettings)
{
    EXPECT_EQ(Real("font_get_first", {5}), -1);
    EXPECT_EQ(Real("font_get_size", {5}), 0);
    EXPECT_EQ(Text("font_get_fontname", {5}), "");
    EXPECT_EQ(Real("font_add_get_enable_aa"), 1);
    EXPECT_EQ(Real("font_get_dynamic_texture_size"), 1024);
    Call("font_add_enable_aa", {0});
    Call("font_set_dynamic_texture_size", {512});
    EXPECT_EQ(Real("font_add_get_enable_aa"), 0);
    EXPECT_EQ(Real("font_get_dynamic_texture_size"), 512);
    Font_AddAntialias = true;
    Font_DynamicTextureSize = 1024;

    const int32_t sprite = Sprite_Register(PatternSprite({{"#"}, {"#"}}));
    const int32_t font = int32_t(Real("font_add_sprite", {sprite, 65, 1, 1}));
    EXPECT_EQ(Real("font_exists", {font}), 1);
    EXPECT_EQ(Real("font_replace_sprite", {font, 77, 65, 1, 1}), 0);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Trying to replace font from non-existing sprite."});
    EXPECT_EQ(Real("font_delete", {40}), 0);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Trying to delete non-existing font."});

    g_Audio.newAudio = 1;
    EXPECT_EQ(Real("sound_get_kind", {0}), -1);
    EXPECT_EQ(Real("sound_get_preload", {0}), 0);
    EXPECT_EQ(Call("sound_delete", {0}).kind(), uint32_t(KIND_UNDEFINED));
    EXPECT_EQ(Call("audio_delete", {0}).kind(), uint32_t(KIND_UNDEFINED));
    EXPECT_TRUE(TakeReports().empty());
    g_Audio.newAudio = 0;
}

TEST_F(ResourceBuiltinsTest, TimeLineMomentsAndSizes)
{
    const int32_t line = int32_t(Real("timeline_add"));
    EXPECT_EQ(Real("timeline_max_moment", {line}), 0);
    EXPECT_EQ(Real("timeline_max_moment", {line + 1}), -1);
    EXPECT_EQ(Real("timeline_size", {line + 1}), -1);
    Call("timeline_moment_add_script", {line, 30, 2});
    Call("timeline_moment_add_script", {line, 10, 1});
    Call("timeline_moment_add_script", {line, 30, 4});
    EXPECT_EQ(Real("timeline_size", {line}), 2);
    EXPECT_EQ(Real("timeline_max_moment", {line}), 30);
    EXPECT_EQ(TimeLine_GetTimeLine(line)->GetEvent(1), uintptr_t(4 * 2 + 1)) << "the later script replaces the call";
    Call("timeline_moment_add", {line, 40, "code"});
    EXPECT_EQ(Real("timeline_size", {line}), 2);
    EXPECT_TRUE(Logged("timeline_moment_add :: deprecated function\n"));
    Call("timeline_moment_clear", {line, 10});
    EXPECT_EQ(Real("timeline_size", {line}), 1);
    EXPECT_EQ(Real("timeline_delete", {line + 1}), 0);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Trying to delete non-existing timeline."});
}

TEST_F(ResourceBuiltinsTest, RoomViewsCamerasBackgroundsAndTiles)
{
    const int32_t room = int32_t(Real("room_add"));
    EXPECT_EQ(Text("room_get_name", {room}), "__newroom" + std::to_string(room));
    CGameRoom* definition = Room_Get(room);
    for (int32_t view : {8, -1})
        Call("room_set_viewport", {room, view, 1, 5, 6, 7, 8});
    const Value missing = Call("room_get_viewport", {room + 1, 0});
    ASSERT_EQ(missing.length(), 5);
    for (int32_t j = 0; j < 5; ++j)
        EXPECT_EQ(missing.at(j), 0);
    Call("room_set_viewport", {room, 2, 1, 5, 6, 7, 8});
    const Value port = Call("room_get_viewport", {room, 2});
    ASSERT_EQ(port.length(), 5);
    EXPECT_EQ(port.at(0), 1);
    EXPECT_EQ(port.at(4), 8);
    EXPECT_EQ(Real("room_get_camera", {room, 0}), -1);
    EXPECT_EQ(Real("room_get_camera", {room, 8}), -1);

    definition->backgrounds[1].xscale = 3;
    Call("room_set_background", {room, 1, 1, 0, 4, 10, 20, 1, 0, 0.5, 0, 0.25});
    EXPECT_EQ(definition->backgrounds[1].xscale, 1);
    EXPECT_EQ(definition->backgrounds[1].yscale, 1);
    EXPECT_EQ(definition->backgrounds[1].alpha, 0.25f);

    EXPECT_EQ(Real("room_tile_add", {room + 1, 7, 0, 0, 8, 8, 0, 0, 10}), -1);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Background does not exist."});
    const int32_t background = Background_Register(new CBackground(16, 16));
    for (const auto& [alpha, top] : std::vector<std::pair<double, uint32_t>>{{2.0, 255u}, {-1.0, 0u}, {0.5, 127u}}) {
        EXPECT_GT(Real("room_tile_add_ext", {room, background, 0, 0, 8, 8, 1, 2, 10, 2, 3, alpha}), 0);
        const RoomTileDefinition& tile = definition->definition->tiles[definition->definition->tileCount - 1];
        EXPECT_EQ(tile.colour, 0xFFFFFFu | (top << 24)) << alpha;
        EXPECT_EQ(tile.xscale, 2);
    }
}

TEST_F(ResourceBuiltinsTest, ADuplicatedRoomGetsCamerasOfItsOwnThatOutliveRoomEnds)
{
    // The renderer's camera copy, as the room copy uses it.
    Run_Services.cloneCamera = [](int32_t id) {
        const CViewCamera* clone = g_CameraTable.Clone(id);
        return clone ? clone->id : -1;
    };
    const int32_t room = int32_t(Real("room_add"));
    CViewCamera* camera = g_CameraTable.CreateFromRoomView(10, 20, 300, 200, -1, -1, 32, 32, -1);
    const int32_t cameraId = camera->id;
    Call("room_set_camera", {room, 0, cameraId});
    const int32_t copy = int32_t(Real("room_duplicate", {room}));
    ASSERT_GE(copy, 0);
    const int32_t copiedId = int32_t(Real("room_get_camera", {copy, 0}));
    EXPECT_NE(copiedId, cameraId) << "the copy does not share the source's camera";
    ASSERT_NE(g_CameraTable.Find(copiedId), nullptr);
    EXPECT_EQ(g_CameraTable.Find(copiedId)->viewWidth, 300);
    EXPECT_EQ(Real("room_get_camera", {room, 0}), cameraId);
    g_CameraTable.EndRoom();
    EXPECT_NE(g_CameraTable.Find(copiedId), nullptr) << "room ends leave the copy's camera alone";
    EXPECT_EQ(Real("room_duplicate", {copy + 5}), -1);
}

TEST_F(ResourceBuiltinsTest, AssetLookupTriesTheTablesInItsOrder)
{
    const int32_t sprite = Sprite_Register(PatternSprite({{"#"}}));
    const int32_t path = Path_Add();
    const std::string spriteName = Sprite_GetName(sprite), pathName = Path_GetName(path);
    EXPECT_EQ(Real("asset_get_index", {spriteName}), sprite);
    EXPECT_EQ(Real("asset_get_type", {spriteName}), 1);
    EXPECT_EQ(Real("asset_get_index", {pathName}), path);
    EXPECT_EQ(Real("asset_get_type", {pathName}), 5);
    EXPECT_EQ(Real("asset_get_index", {"no_such_asset"}), -1);
    EXPECT_EQ(Real("asset_get_type", {"no_such_asset"}), -1);
}

} // namespace
