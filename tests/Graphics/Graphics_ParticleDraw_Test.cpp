// Particle drawing: the shape quad's corners and colour, sprite frames over a particle's life, the
// blend mode left behind, and a disk particle on a real GL ES context.
#include "engine/Particle/Particle_Main.h"
#include "engine/Runner/Runner_FormRecords.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Random.h"
#include "tests/Graphics/Graphics_GpuFixture.h"
#include "tests/Graphics/Graphics_HeadlessFixture.h"

namespace {

class ParticleDrawTest : public GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        DefaultShader_BuildAll();
        Gpu_WarmBatch();
        Random_Seed(5);
        m_type = ParticleType_Create();
        m_system = ParticleSystem_Create(-1, true);
        Gfx_SetupLegacyView(0, 0, 64, 64, 0);
        Batch_Flush();
    }
    void TearDown() override
    {
        Batch_Flush();
        ParticleSystem_FreeAll();
        ParticleType_FreeAll();
        Sprite_FreeNames();
        GpuTest::TearDown();
    }
    CParticle& Add(float x, float y)
    {
        ParticleSystem_CreateParticles(m_system, m_type, 1, x, y);
        CParticleSystem* s = ParticleSystem_Get(m_system);
        return s->particles[s->count - 1];
    }

    // A sprite of eight 16 x 16 frames side by side on one 128 x 16 page, in the sprite table.
    int32_t EightFrameSprite()
    {
        m_page = Texture_CreateFromPixels(128, 16, std::vector<uint8_t>(128 * 16 * 4, 255).data(), 128 * 16 * 4);
        for (int f = 0; f < 8; ++f) {
            m_regions[f] = TexturePageRegion{int16_t(16 * f), 0, 16, 16, 0, 0, 16, 16, 16, 16, int16_t(m_page)};
            m_fields[f] = reinterpret_cast<const uint8_t*>(&m_regions[f]);
        }
        DataFileSprite entry{};
        entry.present = true;
        entry.name = "spr_Eight";
        entry.width = entry.height = 16;
        entry.originX = entry.originY = 8;
        entry.frameCount = entry.regionCount = 8;
        entry.regions = m_fields;
        auto* sprite = new CSprite;
        sprite->LoadFromChunk(entry, 2);
        sprite->name = entry.name;
        return Sprite_Register(sprite);
    }

    int32_t m_type = -1, m_system = -1, m_page = -1;
    TexturePageRegion m_regions[8];
    DataFileRegion m_fields[8];
};

TEST_F(ParticleDrawTest, ShapeQuadAboutTheWholePixelPosition)
{
    ParticleType_SetColour1(m_type, 0x00FF00);
    ParticleType_SetAlpha1(m_type, 0.5f);
    ParticleType_SetScale(m_type, 2, 1);
    Add(10.7f, 20.2f);
    ParticleSystem_Draw(m_system);
    const std::vector<Vertex24> v = Gpu_QueuedVertices();
    ASSERT_EQ(v.size(), 6u);
    // Top-left, top-right, bottom-right, bottom-right, bottom-left, top-left.
    const float xs[6] = {10 - 64, 10 + 64, 10 + 64, 10 + 64, 10 - 64, 10 - 64};
    const float ys[6] = {20 - 32, 20 - 32, 20 + 32, 20 + 32, 20 + 32, 20 - 32};
    const float us[6] = {0, 1, 1, 1, 0, 0}, vs[6] = {0, 0, 1, 1, 1, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(v[i].x, xs[i]) << i;
        EXPECT_EQ(v[i].y, ys[i]) << i;
        EXPECT_EQ(v[i].u, us[i]) << i;
        EXPECT_EQ(v[i].v, vs[i]) << i;
        EXPECT_EQ(v[i].colour, 0x7F00FF00u) << i;
    }
    Batch_Flush();

    // Turned by 90 degrees: the top-left corner offset (-32, -32) becomes (-32, 32).
    ParticleType_SetScale(m_type, 1, 1);
    ParticleType_SetOrientation(m_type, false, 90, 90, 0, 0);
    ParticleSystem_ClearParticles(m_system);
    Add(0, 0);
    ParticleSystem_Draw(m_system);
    const std::vector<Vertex24> turned = Gpu_QueuedVertices();
    ASSERT_EQ(turned.size(), 6u);
    EXPECT_NEAR(turned[0].x, -32.0f, 1e-4);
    EXPECT_NEAR(turned[0].y, 32.0f, 1e-4);
}

TEST_F(ParticleDrawTest, StretchedSpriteFramesFollowTheLife)
{
    const int32_t sprite = EightFrameSprite();
    ParticleType_SetSprite(m_type, sprite, true, true, false);
    ParticleType_SetLife(m_type, 40, 40);
    CParticle& p = Add(32, 32);
    p.age = 20;
    ParticleSystem_Draw(m_system);
    const std::vector<Vertex24> v = Gpu_QueuedVertices();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(int(v[0].u * 128.0f + 0.5f) / 16, 4);
}

// An additive particle and then one that stops the drawing: the normal blend mode is back.
TEST_F(ParticleDrawTest, EarlyStopRestoresTheNormalBlendMode)
{
    const uint32_t src = g_GpuState.GetState(RenderState_SrcBlend), dst = g_GpuState.GetState(RenderState_DestBlend);
    ParticleType_SetBlend(m_type, true);
    Add(5, 5);
    Add(6, 6).life = 0;
    Add(7, 7);
    ParticleSystem_Draw(m_system);
    EXPECT_EQ(Gpu_QueuedVertices().size(), 6u);
    EXPECT_EQ(g_GpuState.GetState(RenderState_SrcBlend), src);
    EXPECT_EQ(g_GpuState.GetState(RenderState_DestBlend), dst);
}

using headless::HeadlessDrawTest;

// A red disk of size 0.5 (radius 15) in the middle of the 64 x 64 screen.
TEST_F(HeadlessDrawTest, DiskParticleCoversItsCircle)
{
    const int32_t type = ParticleType_Create();
    ParticleType_SetShape(type, PT_SHAPE_DISK);
    ParticleType_SetSize(type, 0.5f, 0.5f, 0, 0);
    ParticleType_SetColour1(type, 0x0000FF);
    const int32_t system = ParticleSystem_Create(-1, true);
    ParticleSystem_CreateParticles(system, type, 1, 32, 32);
    Gfx_SetupLegacyView(0, 0, headless::kSize, headless::kSize, 0);
    Draw_Clear(headless::kBlack);
    ParticleSystem_Draw(system);
    Batch_Flush();
    const std::vector<uint32_t> pixels = ReadBack();
    auto at = [&](int x, int y) { return pixels[size_t(y) * headless::kSize + size_t(x)]; };
    for (const auto& [x, y] : {std::pair{32, 32}, {22, 32}, {42, 32}, {32, 22}, {32, 42}, {25, 25}, {38, 38}})
        EXPECT_EQ(at(x, y), headless::kRed) << x << ", " << y;
    for (const auto& [x, y] : {std::pair{0, 0}, {63, 63}, {32, 50}, {50, 32}, {14, 32}, {20, 20}, {44, 44}})
        EXPECT_EQ(at(x, y), headless::kBlack) << x << ", " << y;
    ParticleSystem_FreeAll();
    ParticleType_FreeAll();
}

} // namespace
