// Whole files: every chunk with entries in the game's file order and on its boundaries, and the
// smallest file a game can start from.
#include "tests/DataFile/DataFile_Fixture.h"

#include "engine/Runner/Runner_FormLayout.h"
#include "engine/Runner/Runner_FormReader.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Graphics/Graphics_Texture.h"

namespace {

int16_t Page(const uint8_t* region)
{
    int16_t page;
    std::memcpy(&page, region + kTPAG_Page, 2);
    return page;
}

DFRegion Region16(int16_t x, int16_t page)
{
    DFRegion r;
    r.x = x;
    r.width = r.height = r.targetWidth = r.targetHeight = r.boundingWidth = r.boundingHeight = 16;
    r.page = page;
    return r;
}

std::vector<uint8_t> Png(uint8_t fill, size_t length)
{
    std::vector<uint8_t> png(length, fill);
    std::memcpy(png.data(), "\x89PNG", 4);
    return png;
}

const char* const kGameOrder[] = {"GEN8", "OPTN", "LANG", "EXTN", "SOND", "AGRP", "SPRT", "BGND",
                                  "PATH", "SCPT", "GLOB", "SHDR", "FONT", "TMLN", "OBJT", "ROOM",
                                  "DAFL", "EMBI", "TPAG", "TGIN", "STRG", "TXTR", "AUDO"};

// Every chunk of the game's file, each with something in it.
std::vector<uint8_t> WholeFile()
{
    CDataFileWriter w;
    DFGeneral g;
    g.roomOrder = {0};
    w.WriteGeneral(g);
    DFOptions o;
    o.constants = {{"@@SleepMargin", "0"}};
    w.WriteOptions(o);
    DFLanguages l;
    l.entries = {"hi"};
    l.languages = {{"English", "GB", {"Hi"}}};
    w.WriteLanguages(l);
    w.WriteExtensions({{false, "", "pkg", "pkg", {{false, "pkg.ext", "", "", 4, {{"f", 1, 11, 2, "f", {2}}}}}}});
    DFSound sound;
    sound.name = "snd_jump";
    sound.fileName = "jump.wav";
    sound.audioIndex = 1;
    w.WriteSounds({sound});
    w.WriteAudioGroups({"audiogroup_default"});
    DFSprite sprite;
    sprite.name = "spr_player";
    sprite.frames = {0, 1};
    sprite.masks = {std::vector<uint8_t>(32, 0xFF)};
    DFSprite odd;
    odd.name = "spr_odd";
    odd.width = odd.height = 5;  // 5 mask bytes: the entry is padded
    odd.frames = {2};
    odd.masks = {{1, 2, 3, 4, 5}};
    w.WriteSprites({sprite, odd});
    DFBackground back;
    back.name = "bg_sky";
    back.region = 2;
    back.tileIds = {1, 2};
    w.WriteBackgrounds({back});
    w.WritePaths({{false, "path_a", 0, false, 4, {{0, 0, 100}, {8, 8, 100}}}});
    w.WriteScripts({{false, "scr_jump", 0}});
    w.WriteCodeList("GLOB", {1});
    DFShader shader;
    shader.name = "shd_Mask";
    shader.glslesVertex = "v";
    shader.glslesFragment = "f";
    shader.attributes = {"in_Position", "in_TextureCoord"};
    shader.blobs[0] = {1, 2, 3};  // three bytes: the next blob would be padded
    shader.blobs[1] = {4};
    w.WriteShaders({shader});
    DFFont font;
    font.name = "fnt_main";
    font.region = 3;
    font.glyphs = {{32, 0, 0, 4, 10, 4, 0, {}}, {65, 4, 0, 6, 12, 7, 0, {{86, -1}}}};
    w.WriteFonts({font});
    w.WriteTimeLines({{false, "tl_a", {{5, 2}}}});
    DFObject object;
    object.name = "obj_player";
    object.sprite = 0;
    object.events = {{0, 0, 3}};
    w.WriteObjects({object});
    DFRoom room;
    room.name = "rm_start";
    room.views.resize(8);
    DFRoomInstance instance;
    room.instances = {instance};
    DFLayer layer;
    layer.name = "Instances";
    layer.instanceIds = {100000};
    room.layers = {layer};
    w.WriteRooms({room});
    w.WriteEmptyList("DAFL");
    w.WriteEmbeddedImages({1, {{"pt_shape_pixel", 3}}});
    w.WriteRegions({Region16(0, 0), Region16(16, 0), Region16(0, 1), Region16(32, 1)});
    w.WriteTextureGroups({1, {{false, "Default", {0, 1}, {0, 1}, {}, {0}, {0}}}});
    w.WriteStrings();
    w.WriteTexturePages({{false, 0, 0, Png(1, 100)}, {false, 1, 0, Png(2, 300)}});
    w.WriteAudio({{false, {'R', 'I', 'F', 'F', 1}}, {false, {'O', 'g', 'g', 'S', 2, 2}}, {false, {3}}});
    return w.Finish();
}

} // namespace

TEST_F(DataFileTest, WholeFileInTheGameOrderOnItsBoundaries)
{
    const std::vector<uint8_t> bytes = WholeFile();
    ASSERT_TRUE(Load(bytes));
    const DataFileState& s = g_DataFile;
    ASSERT_EQ(s.chunkCount, std::size(kGameOrder));
    EXPECT_EQ(s.chunks[0].start, kForm_HeaderSize + kChunk_HeaderSize);
    for (uint32_t i = 0; i < s.chunkCount; i++) {
        char tag[5];
        Form_TagText(s.chunks[i].tag, tag);
        EXPECT_STREQ(tag, kGameOrder[i]) << i;
        if (i > 0) {
            EXPECT_EQ((s.chunks[i].start - kChunk_HeaderSize) % kChunk_Alignment, 0u) << tag;
            EXPECT_EQ(s.chunks[i - 1].start + s.chunks[i - 1].length + kChunk_HeaderSize, s.chunks[i].start) << tag;
        }
    }
    EXPECT_EQ(s.chunks[s.chunkCount - 1].start + s.chunks[s.chunkCount - 1].length, bytes.size());
    ASSERT_EQ(s.pageCount, 2u);
    for (uint32_t i = 0; i < s.pageCount; i++)
        EXPECT_EQ((s.pages[i].image - s.data) % kTXTR_ImageAlignment, 0) << i;
    ASSERT_EQ(s.audioCount, 3u);
    for (uint32_t i = 0; i < s.audioCount; i++)
        EXPECT_EQ((s.audio[i].entry - s.data) % kAUDO_EntryAlignment, 0) << i;

    // Every record made it, the resource chunks' with their regions in TPAG.
    EXPECT_EQ(s.options.constantCount, 1u);
    EXPECT_EQ(s.languages.languageCount, 1u);
    EXPECT_EQ(s.extensions.functionCount, 1u);
    EXPECT_STREQ(s.sounds[0].name, "snd_jump");
    EXPECT_STREQ(s.audioGroups[0], "audiogroup_default");
    ASSERT_EQ(s.spriteCount, 2u);
    EXPECT_EQ(s.sprites[0].regions[1], s.regions[1]);
    EXPECT_EQ(s.sprites[1].maskBits[4], 5);
    EXPECT_EQ(s.backgrounds[0].region, s.regions[2]);
    EXPECT_EQ(s.paths[0].pointCount, 2u);
    EXPECT_EQ(s.scripts[0].code, 0);
    EXPECT_EQ(s.glob.codes[0], 1);
    EXPECT_EQ(s.shaders[0].blobs[1].data[0], 4);
    EXPECT_EQ(s.fonts[0].region, s.regions[3]);
    EXPECT_EQ(s.fonts[0].lineHeight, 12);
    EXPECT_EQ(s.timeLines[0].moments[0].codeIndex, 2);
    EXPECT_EQ(s.objects[0].events[0].codeIndex, 3);
    EXPECT_EQ(s.rooms[0].layers[0].instanceCount, 1u);
    EXPECT_EQ(s.dataFileCount, 0u);
    EXPECT_EQ(s.embeddedImages.images[0].data, s.regions[3]);
    EXPECT_EQ(s.textureGroups.groups[0].fonts.count, 1u);

    ASSERT_TRUE(LoadGameData());
    EXPECT_TRUE(Test_Errors().empty());
    // The regions every resource points at now name the pages' textures.
    EXPECT_EQ(Page(s.sprites[0].regions[0]), 1);
    EXPECT_EQ(Page(s.backgrounds[0].region), 2);
    EXPECT_EQ(Page(s.fonts[0].region), 2);
}

// GEN8, STRG, SPRT, TPAG, TXTR, OBJT, ROOM: one room with one instance layer, one 16 x 16 sprite,
// no code anywhere. STRG comes before the chunks that name its texts and TPAG before TXTR.
TEST_F(DataFileTest, MinimalFileLoads)
{
    CDataFileWriter w;
    DFGeneral g;
    g.roomOrder = {0};
    w.WriteGeneral(g);
    for (const char* text : {"spr_block", "obj_block", "rm_only", "Instances"})
        w.AddString(text);
    w.WriteStrings();
    DFSprite sprite;
    sprite.name = "spr_block";
    sprite.originX = sprite.originY = 8;
    sprite.frames = {0};
    sprite.masks = {std::vector<uint8_t>(32, 0xFF)};
    w.WriteSprites({sprite});
    w.WriteRegions({Region16(0, 0)});
    w.WriteTexturePages({{false, 0, 0, Png(7, 64)}});
    DFObject object;
    object.name = "obj_block";
    object.sprite = 0;
    object.events = {{0, 0, -1}};
    w.WriteObjects({object});
    DFRoom room;
    room.name = "rm_only";
    room.views.resize(8);
    DFRoomInstance instance;
    instance.x = instance.y = 64;
    room.instances = {instance};
    DFLayer layer;
    layer.name = "Instances";
    layer.instanceIds = {instance.id};
    room.layers = {layer};
    w.WriteRooms({room});
    const std::vector<uint8_t> bytes = w.Finish();

    ASSERT_TRUE(Load(bytes));
    ASSERT_TRUE(LoadGameData());
    EXPECT_TRUE(Test_Errors().empty());
    const DataFileState& s = g_DataFile;
    EXPECT_EQ(s.general.roomCount, 1u);
    ASSERT_EQ(s.spriteCount, 1u);
    const DataFileSprite& sp = s.sprites[0];
    EXPECT_STREQ(sp.name, "spr_block");
    EXPECT_EQ(sp.width, 16);
    EXPECT_EQ(sp.height, 16);
    ASSERT_EQ(sp.frameCount, 1);
    EXPECT_EQ(sp.maskCount, 1u);
    ASSERT_EQ(s.objectCount, 1u);
    EXPECT_STREQ(s.objects[0].name, "obj_block");
    EXPECT_EQ(s.objects[0].sprite, 0);
    EXPECT_EQ(s.objects[0].events[0].codeIndex, -1);
    ASSERT_EQ(s.roomCount, 1u);
    const DataFileRoom& r = s.rooms[0];
    EXPECT_STREQ(r.name, "rm_only");
    EXPECT_EQ(r.creationCode, -1);
    ASSERT_EQ(r.instanceCount, 1u);
    EXPECT_EQ(r.instances[0].creationCode, -1);
    EXPECT_EQ(r.instances[0].preCreateCode, -1);
    ASSERT_EQ(r.layerCount, 1u);
    EXPECT_EQ(r.layers[0].kind, kLayerKind_Instances);
    EXPECT_EQ(r.layers[0].instanceCount, 1u);

    // The one page became texture 1 of the fake creator, and the sprite's frame names it.
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(std::memcmp(created[0].image, "\x89PNG", 4), 0);
    ASSERT_EQ(s.textureCount, 1u);
    EXPECT_EQ(s.textureIds[0], 1);
    EXPECT_EQ(Page(sp.regions[0]), 1);
    EXPECT_EQ(sp.regions[0], s.regions[0]);

    // The sprite table holds the one sprite, found by its name.
    ASSERT_EQ(Sprite_Count(), 1);
    const CSprite* block = Sprite_GetSprite(0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Sprite_FindByName("spr_block"), 0);
    EXPECT_EQ(block->frameCount, 1);
    EXPECT_EQ(block->boundingRadius, 12);
    EXPECT_EQ(block->GetFrameTexture(0).region, reinterpret_cast<const TexturePageRegion*>(s.regions[0]));
    Sprite_FreeNames();
}
