// Sprite drawing into the batch: which frame is drawn, culling by the bounding circle, stretching,
// and what a frame that cannot be drawn reports.
#include "engine/Graphics/Graphics_Camera.h"
#include "engine/Graphics/Graphics_FrameState.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Run/Run_Room.h"
#include "engine/Runner/Runner_FormRecords.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Support/Support_Helpers.h"
#include "tests/Graphics/Graphics_GpuFixture.h"

#include <cstring>

namespace {

constexpr int kFrames = 5;

class SpriteDrawTest : public GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        DefaultShader_BuildAll();
        Gpu_WarmBatch();
        m_page = Texture_CreateFromPixels(128, 32, std::vector<uint8_t>(128 * 32 * 4, 255).data(), 128 * 32 * 4);
        // Five 16 x 16 frames side by side on one page, as SPRT gives them; origin in the middle.
        for (int f = 0; f < kFrames; ++f) {
            m_regions[f] = TexturePageRegion{int16_t(16 * f), 0, 16, 16, 0, 0, 16, 16, 16, 16, int16_t(m_page)};
            m_regionFields[f] = reinterpret_cast<const uint8_t*>(&m_regions[f]);
        }
        DataFileSprite entry{};
        entry.present = true;
        entry.name = "spr_Five";
        entry.width = entry.height = 16;
        entry.originX = entry.originY = 8;
        entry.frameCount = kFrames;
        entry.regionCount = kFrames;
        entry.regions = m_regionFields;
        m_sprite.LoadFromChunk(entry, 2);
        m_sprite.name = entry.name;
        Gfx_SetupLegacyView(0, 0, 64, 64, 0);
        Batch_Flush();
    }
    void TearDown() override
    {
        m_sprite.Clear();
        LayerGameFlag = false;
        GpuTest::TearDown();
    }

    static std::vector<Vertex24> Queued() { return Gpu_QueuedVertices(); }

    // The frame the last queued quad shows, from its first texture coordinate; -1 when none.
    static int DrawnFrame()
    {
        const std::vector<Vertex24> v = Queued();
        return v.empty() ? -1 : int(v[0].u * 128.0f + 0.5f) / 16;
    }

    static int Drawn()
    {
        const int n = g_DrawBatch.count / 6;
        Batch_Flush();
        return n;
    }

    int m_page = -1;
    TexturePageRegion m_regions[kFrames];
    DataFileRegion m_regionFields[kFrames];
    CSprite m_sprite;
};

TEST_F(SpriteDrawTest, FramesWrapBothWays)
{
    struct Case {
        float frame;
        int drawn;
    } cases[] = {{0, 0}, {-1, 4}, {7, 2}, {2.9f, 2}, {-0.5f, 4}, {-6, 4}, {1e30f, 2147483647 % kFrames}};
    for (const Case& c : cases) {
        SpriteDraw(&m_sprite, 0xFFFFFF, c.frame, 32, 32, 1, 1, 0, 1);
        EXPECT_EQ(DrawnFrame(), c.drawn) << c.frame;
        Batch_Flush();
    }
    SpriteDrawSimple(&m_sprite, -1, 32, 32);
    EXPECT_EQ(DrawnFrame(), 4);
    Batch_Flush();

    // Instances truncate their image index toward zero, so -0.5 is frame 0, and use their own
    // place, scales and blend.
    CGameRoom room;
    Run_CurrentRoom = &room;
    Instance_StaticInit();
    auto* instance = new CGameInstance(100001, -100, false, 20, 30);
    struct InstanceCase {
        float imageIndex;
        int drawn;
    } instanceCases[] = {{-0.5f, 0}, {-1.0f, 4}, {7.9f, 2}};
    for (const InstanceCase& c : instanceCases) {
        instance->image_index = c.imageIndex;
        m_sprite.DrawInstance(instance);
        EXPECT_EQ(DrawnFrame(), c.drawn) << c.imageIndex;
        Batch_Flush();
        m_sprite.DrawInstanceSimple(instance);
        EXPECT_EQ(DrawnFrame(), c.drawn) << c.imageIndex;
        Batch_Flush();
    }
    instance->image_index = 0;
    instance->image_xscale = 2;
    instance->image_blend = 0x0000FF;
    instance->image_alpha = 0.5f;
    m_sprite.DrawInstance(instance);
    const std::vector<Vertex24> v = Queued();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].x, 20 - 16.0f);
    EXPECT_EQ(v[0].y, 30 - 8.0f);
    EXPECT_EQ(v[2].x, 20 + 16.0f);
    EXPECT_EQ(v[0].colour, 0x7F0000FFu);
    Batch_Flush();
    delete instance;
    Instance_FreeAll();
    Run_CurrentRoom = nullptr;
}

// The 16 x 16 sprite with its origin in the middle has radius 12; the view shows (0, 0)..(64, 64).
TEST_F(SpriteDrawTest, CullingByTheBoundingCircle)
{
    ASSERT_EQ(m_sprite.boundingRadius, 12);
    struct Case {
        float x, y, scale;
        int drawn;
    } cases[] = {
        {-12, 32, 1, 1}, {-13, 32, 1, 0}, {76, 32, 1, 1},  {77, 32, 1, 0},  {32, -13, 1, 0},
        {32, 77, 1, 0},  {-24, 32, 2, 1}, {-25, 32, 2, 0}, {-24, 32, -2, 1}, {-25, 32, -2, 0},
    };
    for (const Case& c : cases) {
        SpriteDraw(&m_sprite, 0xFFFFFF, 0, c.x, c.y, c.scale, c.scale, 0, 1);
        EXPECT_EQ(Drawn(), c.drawn) << c.x << ", " << c.y << " scale " << c.scale;
    }
    SpriteDrawSimple(&m_sprite, 0, -13, 32);
    EXPECT_EQ(Drawn(), 0);

    // 3-D mode draws it through SpriteDraw only; an orthographic projection from
    // D3D_SetProjectionOrtho draws it through both.
    Gfx_Set3DMode(true);
    SpriteDraw(&m_sprite, 0xFFFFFF, 0, -13, 32, 1, 1, 0, 1);
    EXPECT_EQ(Drawn(), 1);
    SpriteDrawSimple(&m_sprite, 0, -13, 32);
    EXPECT_EQ(Drawn(), 0);
    Gfx_Set3DMode(false);
    D3D_SetProjectionOrtho(0, 0, 64, 64, 0);
    SpriteDraw(&m_sprite, 0xFFFFFF, 0, -13, 32, 1, 1, 0, 1);
    EXPECT_EQ(Drawn(), 1);
    SpriteDrawSimple(&m_sprite, 0, -13, 32);
    EXPECT_EQ(Drawn(), 1);
    g_OrthoProjection = false;
    Gfx_SetupLegacyView(0, 0, 64, 64, 0);

    // A camera that is not 2-D draws it when the data is of version 2, not before.
    g_CameraTable.Init();
    CViewCamera* camera = g_CameraTable.CreateCamera();
    camera->is2D = false;
    g_CameraTable.SetActive(camera->id);
    SpriteDraw(&m_sprite, 0xFFFFFF, 0, -13, 32, 1, 1, 0, 1);
    EXPECT_EQ(Drawn(), 0);
    LayerGameFlag = true;
    SpriteDraw(&m_sprite, 0xFFFFFF, 0, -13, 32, 1, 1, 0, 1);
    EXPECT_EQ(Drawn(), 1);
    camera->is2D = true;
    SpriteDraw(&m_sprite, 0xFFFFFF, 0, -13, 32, 1, 1, 0, 1);
    EXPECT_EQ(Drawn(), 0);
    g_CameraTable.Free();

    // Under a world transform the rectangle is taken back into the untransformed room.
    D3D_TransformSetTranslation(-100, 0, 0);
    SpriteDraw(&m_sprite, 0xFFFFFF, 0, 120, 32, 1, 1, 0, 1);
    EXPECT_EQ(Drawn(), 1);
    SpriteDraw(&m_sprite, 0xFFFFFF, 0, 32, 32, 1, 1, 0, 1);
    EXPECT_EQ(Drawn(), 0);
    D3D_TransformSetIdentity();
}

TEST_F(SpriteDrawTest, StretchedPartGeneralAndPos)
{
    // 32 x 16 stretched to 64 x 64: scales 2 and 4, the origin ignored.
    m_sprite.width = 32;
    m_regions[0] = TexturePageRegion{0, 0, 32, 16, 0, 0, 32, 16, 32, 16, int16_t(m_page)};
    m_sprite.DrawStretched(0, 0xFFFFFF, 10, 20, 64, 64, 1);
    std::vector<Vertex24> v = Queued();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ((std::vector<float>{v[0].x, v[0].y, v[2].x, v[2].y}), (std::vector<float>{10, 20, 74, 84}));
    Batch_Flush();
    for (float w : {0.0f, -5.0f}) {
        m_sprite.DrawStretched(0, 0xFFFFFF, 10, 20, w, 64, 1);
        EXPECT_EQ(Drawn(), 0);
    }

    m_sprite.DrawPart(1, 0xFFFFFF, 4, 4, 8, 8, 0, 0, 1, 1, 1);
    EXPECT_EQ(DrawnFrame(), 1);
    Batch_Flush();
    m_sprite.DrawGeneral(-1, 0xFF, 0xFF00, 0xFF0000, 0xFFFFFF, 0, 0, 16, 16, 10, 10, 1, 1, 0, 1);
    EXPECT_EQ(DrawnFrame(), 4);
    v = Queued();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[1].colour, 0xFF00FF00u);
    Batch_Flush();
    // The general form culls the circle around its turned part: (-30, -30) with a 16 x 16 part
    // lies well outside.
    m_sprite.DrawGeneral(0, 0, 0, 0, 0, 0, 0, 16, 16, -30, -30, 1, 1, 0, 1);
    EXPECT_EQ(Drawn(), 0);
    m_sprite.DrawPos(2, 0xFFFFFF, 0, 0, 10, 0, 12, 12, 0, 10, 1);
    v = Queued();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ((std::vector<float>{v[2].x, v[2].y}), (std::vector<float>{12, 12}));
    EXPECT_EQ(DrawnFrame(), 2);
    Batch_Flush();
}

// A frame without a region reports the sprite by name and the call goes on; sprites of other kinds
// and without frames draw nothing.
TEST_F(SpriteDrawTest, UndrawableFrames)
{
    m_sprite.frames[3] = nullptr;
    SpriteDraw(&m_sprite, 0xFFFFFF, 3, 32, 32, 1, 1, 0, 1);
    EXPECT_EQ(Drawn(), 0);
    EXPECT_TRUE(Gpu_ConsoleHas("Error attempting to draw sprite spr_Five\n"));
    Gpu_ConsoleLines().clear();
    SpriteDrawSimple(&m_sprite, 3, 32, 32);
    EXPECT_TRUE(Gpu_ConsoleHas("Error attempting to draw sprite spr_Five\n"));

    Gpu_ConsoleLines().clear();
    m_sprite.type = SPRITE_TYPE_VECTOR;
    SpriteDraw(&m_sprite, 0xFFFFFF, 0, 32, 32, 1, 1, 0, 1);
    m_sprite.DrawPart(0, 0xFFFFFF, 0, 0, 8, 8, 0, 0, 1, 1, 1);
    m_sprite.type = SPRITE_TYPE_BITMAP;
    m_sprite.frameCount = 0;
    SpriteDraw(&m_sprite, 0xFFFFFF, 0, 32, 32, 1, 1, 0, 1);
    m_sprite.frameCount = kFrames;
    EXPECT_EQ(Drawn(), 0);
    EXPECT_TRUE(Gpu_ConsoleLines().empty());
}

} // namespace
