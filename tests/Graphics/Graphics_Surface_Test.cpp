// Surfaces and the surface stack over the recording GL; the window's letterbox and device-to-room
// conversions; cameras and their built-ins.
#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Graphics/Graphics_Camera.h"
#include "engine/Graphics/Graphics_Matrix.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/Room/Room_Draw.h"
#include "engine/Run/Run_Room.h"
#include "engine/Support/Support_Helpers.h"
#include "tests/Graphics/Graphics_GpuFixture.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "tests/support/Test_Builtins.h"

namespace {

class SurfaceTest : public GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        Surface_InitMap();
        RenderTarget_BindScreen(0, 640, 480);
        Test_ClearErrors();
        Test_SetThrowOnFatal(false);
    }
    void TearDown() override
    {
        Surface_FreeAll();
        Test_SetThrowOnFatal(true);
        Test_ClearErrors();
        GpuTest::TearDown();
    }
};

TEST_F(SurfaceTest, IdsOnlyGrow)
{
    EXPECT_EQ(Surface_Create(32, 16, -1), 0);
    EXPECT_EQ(Surface_Create(32, 16, -1), 1);
    Surface_Free(0, false);
    EXPECT_FALSE(Surface_Exists(0));
    EXPECT_EQ(Surface_Create(8, 8, -1), 2);
    EXPECT_EQ(Surface_GetWidth(1), 32);
    EXPECT_EQ(Surface_GetHeight(1), 16);
    EXPECT_EQ(Surface_GetWidth(7), -1);
}

TEST_F(SurfaceTest, StackIsBalancedAndBounded)
{
    const int a = Surface_Create(100, 50, -1);
    const int b = Surface_Create(10, 10, -1);
    // The same surface twice: two entries, one binding; the second pop rebinds.
    EXPECT_EQ(Surface_PushTarget(0, a), 1);
    EXPECT_EQ(g_RenderTargetOrientation, -1);
    EXPECT_EQ(g_ViewportWidth, 100);
    const int binds = FakeGL_Count("glBindFramebuffer");
    EXPECT_EQ(Surface_PushTarget(0, a), 1);
    EXPECT_EQ(FakeGL_Count("glBindFramebuffer"), binds);
    EXPECT_EQ(Surface_StackDepth(), 2);
    EXPECT_EQ(Surface_PopTarget(), 1);
    EXPECT_EQ(Surface_GetTarget(), a);
    EXPECT_EQ(Surface_PopTarget(), 1);
    EXPECT_EQ(Surface_GetTarget(), -1);
    EXPECT_EQ(g_RenderTargetOrientation, 1);
    EXPECT_EQ(g_ViewportWidth, 640);

    // Slots 1..3 push nothing; the pop after them puts all four back.
    EXPECT_EQ(Surface_PushTarget(0, a), 1);
    Surface_PushTarget(1, b);
    EXPECT_EQ(Surface_GetTargetExt(1), b);
    EXPECT_EQ(Surface_StackDepth(), 1);
    EXPECT_EQ(Surface_PopTarget(), 1);
    EXPECT_EQ(Surface_GetTargetExt(1), -1);

    // Seventeen pushes succeed, the eighteenth is refused.
    for (int i = 0; i < kSurfaceStackSize; ++i)
        EXPECT_EQ(Surface_PushTarget(0, i % 2 ? a : b), 1) << i;
    EXPECT_EQ(Surface_PushTarget(0, a), 0);
    EXPECT_EQ(Test_Errors().back(),
              "Surface stack is full - ensure surface_reset_target() is called for each surface_set_target().");
    for (int i = 0; i < kSurfaceStackSize; ++i)
        EXPECT_EQ(Surface_PopTarget(), 1);
    EXPECT_EQ(Surface_PopTarget(), 0);
    EXPECT_EQ(Test_Errors().back(), "Unbalanced surface stack. you are trying to pop a surface that has not been set.");
    EXPECT_EQ(Surface_PushTarget(0, 99), 0);
    EXPECT_EQ(Test_Errors().back(), "Trying to set a surface target that does not exist.");
}

TEST_F(SurfaceTest, TargetsCannotBeResizedAndFreeingPops)
{
    const int a = Surface_Create(100, 50, -1);
    EXPECT_EQ(Surface_PushTarget(0, a), 1);
    EXPECT_EQ(Surface_Resize(a, 20, 20), 0);
    EXPECT_EQ(Test_Errors().back(), "Surface in use via surface_set_target(). It can not be resized until it has been "
                                     "removed from the surface stack.");
    Surface_Free(a, false);
    EXPECT_EQ(Surface_StackDepth(), 0);
    EXPECT_EQ(Surface_GetTarget(), -1);

    const int b = Surface_Create(100, 50, -1);
    EXPECT_EQ(Surface_Resize(b, 20, 30), 1);
    EXPECT_EQ(Surface_GetWidth(b), 20);
    EXPECT_TRUE(Surface_Exists(b));
}

TEST_F(SurfaceTest, ALayerGameFitsTheDefaultCameraToTheTargetAndAppliesTheCameraOnPop)
{
    g_CameraTable.Init();
    RoomDraw_Reset();
    Room_InitDefaultCamera();
    LayerGameFlag = true;
    CViewCamera* view = g_CameraTable.CreateFromRoomView(10, 20, 320, 240, -1, -1, 0, 0, -1);
    g_CameraTable.SetActive(view->id);
    view->Apply();
    const int a = Surface_Create(100, 50, -1);
    ASSERT_EQ(Surface_PushTarget(0, a), 1);
    const CViewCamera* fitted = g_CameraTable.GetActive();
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(fitted->id, g_DefaultCameraId);
    EXPECT_EQ(fitted->viewWidth, 100.0f);
    EXPECT_EQ(fitted->viewHeight, 50.0f);
    EXPECT_FLOAT_EQ(g_LegacyView.width, 100.0f);
    // The pop hands the active camera the matrices in force at the push and applies it.
    ASSERT_EQ(Surface_PopTarget(), 1);
    EXPECT_FLOAT_EQ(g_LegacyView.x, 10.0f);
    EXPECT_FLOAT_EQ(g_LegacyView.y, 20.0f);
    EXPECT_FLOAT_EQ(g_LegacyView.width, 320.0f);
    LayerGameFlag = false;
    g_CameraTable.Free();
}

TEST(WindowTest, ApplicationSurfaceIsLetterboxed)
{
    const int displayW = g_DisplayWidth, displayH = g_DisplayHeight;
    g_KeepAspectOption = true;
    g_Window.appSurfaceInUse = true;
    g_AppSurfaceWidth = 1920;
    g_AppSurfaceHeight = 1080;
    struct Case {
        int w, h;
        int rect[4];
    } cases[] = {{2048, 1536, {0, 192, 2048, 1344}}, {2436, 1125, {218, 0, 2218, 1125}}};
    for (const Case& c : cases) {
        g_DisplayWidth = c.w;
        g_DisplayHeight = c.h;
        int r[4];
        Window_GetAppSurfaceRect(&r[0], &r[1], &r[2], &r[3]);
        EXPECT_EQ(std::vector<int>(r, r + 4), std::vector<int>(c.rect, c.rect + 4)) << c.w;
    }
    g_Window.appSurfaceInUse = false;
    int r[4];
    Window_GetAppSurfaceRect(&r[0], &r[1], &r[2], &r[3]);
    EXPECT_EQ(std::vector<int>(r, r + 4), (std::vector<int>{0, 0, 2436, 1125}));
    g_Window.appSurfaceInUse = true;
    g_KeepAspectOption = false;
    g_DisplayWidth = displayW;
    g_DisplayHeight = displayH;

    Window_SetColour(0x123456);
    EXPECT_EQ(Window_GetColour(), 0x123456u);
    EXPECT_EQ(g_Window.colour, 0xFF123456u);
}

TEST(WindowTest, DeviceToRoomWithoutViewsScalesTheWindow)
{
    Window_Init();
    CGameRoom room;
    room.width = 512;
    room.height = 384;
    Run_CurrentRoom = &room;
    g_Window.backingWidth = 1024;
    g_Window.backingHeight = 768;
    int x = 0, y = 0;
    Window_DeviceToRoom(512, 384, &x, &y);
    EXPECT_EQ(x, 256);
    EXPECT_EQ(y, 192);
    Run_CurrentRoom = nullptr;
}

class CameraTest : public BuiltinCallTest {
protected:
    void SetUp() override
    {
        BuiltinCallTest::SetUp();
        FakeGL_Install();
        Gpu_ResetRenderer();
        g_CameraTable.Init();
        Camera_RegisterFunctions();
    }
    void TearDown() override
    {
        g_CameraTable.Free();
        Gpu_FreeRenderer();
        FakeGL_Uninstall();
        BuiltinCallTest::TearDown();
    }
};

TEST_F(CameraTest, IdsAreSlotsAndReused)
{
    EXPECT_EQ(Real("camera_create"), 0.0);
    EXPECT_EQ(Real("camera_create"), 1.0);
    EXPECT_EQ(g_CameraTable.Capacity(), 2);
    Call("camera_apply", {1.0});
    g_CameraTable.SetActive(1);
    Call("camera_destroy", {1.0});
    EXPECT_EQ(Real("camera_get_active"), -1.0);
    EXPECT_EQ(Real("camera_create"), 1.0);
    EXPECT_EQ(Real("camera_get_view_x", {7.0}), -1.0);
    Call("camera_get_view_x");
    EXPECT_TRUE(Logged("camera_get_view_x() - wrong number of arguments"));

    // Inserting past the end grows to twice the capacity, or id + 16 when that is not enough.
    g_CameraTable.Init();
    g_CameraTable.Insert(static_cast<CViewCamera*>(MEM_ALLOC(sizeof(CViewCamera))), 3);
    EXPECT_EQ(g_CameraTable.Capacity(), 19);
    g_CameraTable.Insert(static_cast<CViewCamera*>(MEM_ALLOC(sizeof(CViewCamera))), 40);
    EXPECT_EQ(g_CameraTable.Capacity(), 56);
}

TEST_F(CameraTest, ViewCamerasLookAtTheirCentreAndFollow)
{
    const double id = Real("camera_create_view", {0.0, 0.0, 320.0, 240.0});
    CViewCamera* camera = g_CameraTable.Find(int(id));
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->speedX, -1.0f);
    EXPECT_EQ(camera->borderY, 0.0f);
    EXPECT_TRUE(camera->Is2D());
    EXPECT_FLOAT_EQ(camera->inverseView[12], 160.0f);
    EXPECT_FLOAT_EQ(camera->inverseView[13], 120.0f);

    // Following with border 32 and speed 4 in a 320-wide view of a 1000-wide room.
    CGameRoom room;
    room.width = 1000;
    room.height = 1000;
    Run_CurrentRoom = &room;
    Instance_StaticInit();
    auto* instance = new CGameInstance(100001, -100, false, 100, 100);
    InstanceIdTable->Insert(instance->id, instance);
    camera->target = 100001;
    camera->borderX = camera->borderY = 32;
    camera->speedX = camera->speedY = 4;
    camera->Update();
    EXPECT_EQ(camera->viewX, 0.0f);
    instance->x = 300;
    camera->Update();
    EXPECT_EQ(camera->viewX, 4.0f);

    // A view wider than the room ends at room width - view width.
    room.width = 200;
    camera->speedX = -1;
    camera->Update();
    EXPECT_EQ(camera->viewX, -120.0f);
    InstanceIdTable->Remove(instance->id);
    delete instance;
    Instance_FreeAll();
    Run_CurrentRoom = nullptr;

    Call("camera_set_view_mat", {id, Value::Reals({1, 2, 3})});
    EXPECT_TRUE(Logged("camera_set_view_mat() - must be 16 entries in array"));
    EXPECT_FLOAT_EQ(camera->inverseView[13], 120.0f);
}

TEST_F(CameraTest, CamerasSaveAndLoadThroughABuffer)
{
    Call("camera_create");
    const double id = Real("camera_create_view", {10.0, 20.0, 320.0, 240.0, 0.0, -1.0, 3.0, 4.0, 5.0});
    IBuffer saved(1024, buffer_grow, 1);
    IBuffer* buffer = &saved;
    g_CameraTable.Save(buffer);
    g_CameraTable.Init();
    EXPECT_EQ(g_CameraTable.Find(int(id)), nullptr);
    buffer->Seek(buffer_seek_start, 0);
    g_CameraTable.Load(buffer);
    const CViewCamera* camera = g_CameraTable.Find(int(id));
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->viewX, 10.0f);
    EXPECT_EQ(camera->speedY, 4.0f);
    EXPECT_EQ(camera->borderX, 5.0f);
    EXPECT_EQ(camera->borderY, 0.0f);
    EXPECT_NE(g_CameraTable.Find(0), nullptr);
}

TEST_F(CameraTest, TilingThroughATiltedCameraDrawsOneFrame)
{
    Gpu_WarmBatch();
    const int page = Texture_CreateFromPixels(4, 4, std::vector<uint8_t>(64, 255).data(), 64);
    TexturePageRegion region{0, 0, 4, 4, 0, 0, 4, 4, 4, 4, int16_t(page)};
    g_CullRect = CullRect{0, 0, 100, 100};
    CViewCamera* camera = g_CameraTable.CreateCamera();
    float perspective[16];
    Matrix_BuildPerspective(perspective, 1, 1, 1, 100);
    camera->SetProjMatrix(perspective);
    EXPECT_FALSE(camera->Is2D());
    g_CameraTable.SetActive(camera->id);
    LayerGameFlag = true;
    EXPECT_EQ(TexturePageRegion_DrawTiled(&region, true, true, 0xFFFFFF, 0, 0, 0, 0, 1, 1, 1), 1);
    EXPECT_EQ(g_DrawBatch.count, 6);
    LayerGameFlag = false;
    Batch_Reset();
}

} // namespace
