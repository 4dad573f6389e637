// Room drawing end to end on a real GL context (Mesa, headless): a writer-made data file boots
// through both loader passes, the device start and the room start; one frame of the run loop is read
// back from the screen.
#include "engine/Graphics/Graphics_Module.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Functions.h"
#include "engine/Graphics_API/Graphics_API_PNG.h"
#include "engine/Particle/Particle_Main.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_OsInfo.h"
#include "engine/Room/Room_Draw.h"
#include "engine/Run/Run_ScreenSave.h"
#include "engine/Runner/Runner_Start.h"
#include "engine/Sprite/Sprite_Main.h"
#include "tests/Graphics/Graphics_PngFixture.h"
#include "tests/support/Test_FileAreas.h"
#include "tests/support/Test_HeadlessWindow.h"
#include "tests/support/Test_RunWorld.h"

#include <cstring>
#include <functional>
#include <string>

namespace {

constexpr int kWidth = 64, kHeight = 48;
constexpr uint32_t kRoomColour = 0x804020;     // 0xBBGGRR
constexpr uint32_t kRoomPixel = 0xFF804020u;   // as read back: 0xAABBGGRR
constexpr uint32_t kSpritePixel = 0xFF10C0E0u;
constexpr int32_t kInstanceX = 20, kInstanceY = 12;

enum Code : int32_t { kDrawEnd, kGui, kCodeCount };

std::function<void(int32_t number)> g_OnDraw;
std::string g_Console;

DynValue* H_Draw(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    if (g_OnDraw)
        g_OnDraw(Event_CurrentNumber);
    return result;
}

CodeTableEntry g_CodeTable[kCodeCount + 1] = {
    {"qxs_Object_Thing_DrawEnd_0", H_Draw},
    {"qxs_Object_Thing_DrawGUI_0", H_Draw},
    {nullptr, nullptr},
};
VariableRef* g_VariableRefs[] = {nullptr};

constexpr int32_t kNoFill = 0x7FFFFFFF;
constexpr uint32_t kFillPixel = 0xFF3050A0u;

struct GameShape {
    bool drawEvents = false;     // the object has a draw-end and a GUI event
    bool halfView = false;       // view 0 shows the room's top-left quarter over the whole window
    int32_t fillDepth = kNoFill; // a background layer without a sprite at this depth (the instances' is 0)
};

// One room with one instance layer, one object, one 16 x 16 sprite on one texture page.
std::vector<uint8_t> MinimalGame(const GameShape& shape)
{
    std::vector<uint8_t> rgba(16 * 16 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4)
        std::memcpy(&rgba[i], &kSpritePixel, 4);
    DFRegion region;
    region.width = region.height = 16;
    region.targetWidth = region.targetHeight = region.boundingWidth = region.boundingHeight = 16;
    DFSprite sprite;
    sprite.name = "spr_Thing";
    sprite.frames = {0};
    DFObject object;
    object.name = "Thing";
    object.sprite = 0;
    if (shape.drawEvents)
        object.events = {{8, 73, kDrawEnd}, {8, 64, kGui}};
    DFRoom room;
    room.name = "room";
    room.width = kWidth;
    room.height = kHeight;
    room.colour = kRoomColour;
    DFRoomInstance instance;
    instance.x = kInstanceX;
    instance.y = kInstanceY;
    instance.id = 100001;
    room.instances = {instance};
    DFLayer layer;
    layer.name = "Instances";
    layer.id = 1;
    layer.instanceIds = {instance.id};
    room.layers = {layer};
    if (shape.fillDepth != kNoFill) {
        DFLayer fill;
        fill.name = "Fill";
        fill.id = 2;
        fill.kind = 1;
        fill.depth = shape.fillDepth;
        fill.backColour = kFillPixel;
        room.layers.push_back(fill);
    }
    if (shape.halfView) {
        room.flags |= 1;
        room.views.resize(8);
        DFRoomView& view = room.views[0];
        view.visible = true;
        view.viewWidth = kWidth / 2;
        view.viewHeight = kHeight / 2;
        view.portWidth = kWidth;
        view.portHeight = kHeight;
    }
    DFGeneral general;
    general.windowWidth = kWidth;
    general.windowHeight = kHeight;
    general.lastInstanceId = 100002;
    general.roomOrder = {0};
    CDataFileWriter w;
    w.WriteGeneral(general);
    w.WriteSprites({sprite});
    w.WriteObjects({object});
    w.WriteRooms({room});
    w.WriteRegions({region});
    w.WriteStrings();
    w.WriteTexturePages({DFTexturePage{false, 0, 0, Test_EncodePng(16, 16, rgba)}});
    return w.Finish();
}

class RoomDrawTest : public RunWorldTest {
protected:
    void SetUp() override
    {
        RunWorldTest::SetUp();
        g_Console.clear();
        Console_SetCaptureHook([](const char* text) { g_Console += text; });
        ASSERT_TRUE(m_window.Open(kWidth, kHeight));
        Display_SetSize(kWidth, kHeight);
        g_OnDraw = nullptr;
    }

    void TearDown() override
    {
        g_OnDraw = nullptr;
        RunWorldTest::TearDown();
        Sprite_Init();
        Graphics_Free();
        m_window.Close();
    }

    // The load sequence as the engine start runs it: first pass, graphics start, second pass, run start.
    void Boot(const GameShape& shape)
    {
        StartWorld(kCodeCount, g_VariableRefs, g_CodeTable);
        Run_CurrentRoom = nullptr;
        Sprite_Init();
        Graphics_Init();
        RoomDraw_InstallServices();
        bytes = MinimalGame(shape);
        ASSERT_TRUE(Code_Load(bytes.data(), uint32_t(bytes.size())));
        Runner_SetGraphics(RunnerGraphics{Graphics_DeviceInit});
        ASSERT_TRUE(Runner_InitGraphics());
        ASSERT_TRUE(LoadGameData());
        Run_Init();
        Run_Start();
        booted = true;
    }

    static std::vector<uint32_t> ReadBack()
    {
        uint8_t* block = Gfx_ReadScreenPixels(0, 0, kWidth, kHeight);
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
        std::memcpy(pixels.data(), block, pixels.size() * 4);
        MEM_FREE(block);
        return pixels;
    }

    // Every pixel inside [left, right) x [top, bottom) is `inside`, every other one `outside`.
    static void ExpectBox(const std::vector<uint32_t>& pixels, int left, int top, int right, int bottom,
                          uint32_t outside = kRoomPixel)
    {
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool in = x >= left && x < right && y >= top && y < bottom;
                const uint32_t p = pixels[size_t(y) * kWidth + size_t(x)];
                if (p != (in ? kSpritePixel : outside) && wrong++ < 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << p;
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    TestHeadlessWindow m_window;
};

TEST_F(RoomDrawTest, OneFrameShowsTheSpriteAtTheInstanceAndTheRoomColourElsewhere)
{
    TestFileAreas areas;
    Boot({});
    RunFrames(1);
    const std::vector<uint32_t> pixels = ReadBack();
    ExpectBox(pixels, kInstanceX, kInstanceY, kInstanceX + 16, kInstanceY + 16);

    // The screen saved as a PNG holds the same picture.
    Command_ScreenSave("shot.png");
    uint32_t length = 0;
    void* file = LoadSave_ReadSaveFile("shot.png", &length);
    ASSERT_NE(file, nullptr);
    int w = 0, h = 0;
    uint8_t* decoded = PNG_Decode(static_cast<const uint8_t*>(file), length, &w, &h, false);
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    EXPECT_EQ(std::memcmp(decoded, pixels.data(), pixels.size() * 4), 0);
    PNG_FreeDecoded(decoded);
    MEM_FREE(file);

    Command_ScreenSave("");
    EXPECT_NE(g_Console.find("Trying to save screen to empty image file name."), std::string::npos);
}

TEST_F(RoomDrawTest, AViewScalesItsRectangleOntoItsPort)
{
    Boot({.halfView = true});
    RunFrames(1);
    // A 32 x 24 view over a 64 x 48 port: everything twice as large.
    ExpectBox(ReadBack(), 2 * kInstanceX, 2 * kInstanceY, kWidth, kHeight);
}

TEST_F(RoomDrawTest, LayersDrawFromTheGreatestDepthToTheSmallest)
{
    // Behind the instances the colour fills the room around the sprite; in front it covers it.
    Boot({.fillDepth = 100});
    RunFrames(1);
    ExpectBox(ReadBack(), kInstanceX, kInstanceY, kInstanceX + 16, kInstanceY + 16, kFillPixel);
    StopGame();
    Graphics_Free();
    Boot({.fillDepth = -100});
    RunFrames(1);
    ExpectBox(ReadBack(), 0, 0, 0, 0, kFillPixel);
}

TEST_F(RoomDrawTest, AnUnbalancedSurfaceStackEndsTheFrameBeforeTheGui)
{
    Boot({.drawEvents = true});
    const int surface = Surface_Create(8, 8, -1);
    std::vector<int32_t> drawn;
    bool push = false;
    g_OnDraw = [&](int32_t number) {
        drawn.push_back(number);
        if (number == 73 && push)
            Surface_PushTarget(0, surface);
    };
    RunFrames(1);
    EXPECT_EQ(drawn, (std::vector<int32_t>{73, 64}));
    drawn.clear();
    push = true;
    RunFrames(1);
    EXPECT_EQ(drawn, (std::vector<int32_t>{73}));
    EXPECT_NE(g_Console.find("Unbalanced surface stack. You MUST use surface_reset_target() for each set."),
              std::string::npos);
    while (Surface_StackDepth() > 0)
        Surface_PopTarget();
}

// A particle system is updated by the step and drawn through its layer element: on the instances'
// layer after the instance, then behind it once its depth has changed.
TEST_F(RoomDrawTest, ParticleSystemsUpdateAndDrawOnTheirLayer)
{
    Boot({});
    Particle_InstallServices();
    const int32_t type = ParticleType_Create();
    ParticleType_SetShape(type, PT_SHAPE_SQUARE);
    ParticleType_SetSize(type, 0.125f, 0.125f, 0, 0);
    ParticleType_SetColour1(type, 0x00FF00);
    const int32_t system = ParticleSystem_Create(-1, true);
    // An 8 x 8 square about the sprite's top-left corner: a quarter of it over the sprite.
    ParticleSystem_CreateParticles(system, type, 1, kInstanceX, kInstanceY);
    auto at = [](const std::vector<uint32_t>& pixels, int x, int y) { return pixels[size_t(y) * kWidth + size_t(x)]; };
    RunFrames(1);
    EXPECT_EQ(ParticleSystem_Get(system)->particles[0].age, 1);
    std::vector<uint32_t> pixels = ReadBack();
    EXPECT_EQ(at(pixels, kInstanceX - 3, kInstanceY - 3), 0xFF00FF00u);
    EXPECT_EQ(at(pixels, kInstanceX + 2, kInstanceY + 2), 0xFF00FF00u);
    ParticleSystem_SetDepth(system, 100);
    RunFrames(1);
    EXPECT_EQ(ParticleSystem_Get(system)->particles[0].age, 2);
    pixels = ReadBack();
    EXPECT_EQ(at(pixels, kInstanceX - 3, kInstanceY - 3), 0xFF00FF00u);
    EXPECT_EQ(at(pixels, kInstanceX + 2, kInstanceY + 2), kSpritePixel);
    ParticleSystem_FreeAll();
    ParticleType_FreeAll();
}

} // namespace
