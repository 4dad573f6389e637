// The draw batch over the recording GL: when it cuts, strip joins, growth, and what it draws.
#include "tests/Graphics/Graphics_GpuFixture.h"

#include <cstring>

namespace {

class BatchTest : public GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        DefaultShader_BuildAll();
        m_pageA = GLTexture_CreateFromPixels(std::vector<uint8_t>(16, 255).data(), 2, 2, nullptr);
        m_pageB = GLTexture_CreateFromPixels(std::vector<uint8_t>(16, 128).data(), 2, 2, nullptr);
        // Room for every test's vertices, so only the cuts under test happen.
        Gpu_WarmBatch();
        FakeGL_Clear();
    }

    // A strip of n vertices whose x is first, first + 1, ...
    static void Strip(int n, float first)
    {
        auto* v = static_cast<Vertex16*>(Batch_Alloc(PrimType_TriangleStrip, nullptr, 16, n));
        ASSERT_NE(v, nullptr);
        for (int i = 0; i < n; ++i)
            v[i] = Vertex16{first + float(i), 0.0f, 0.0f, 0xFFFFFFFFu};
    }

    static std::vector<float> DrawnX(const FakeDraw& draw)
    {
        std::vector<float> xs;
        for (size_t at = 0; at + 4 <= draw.bytes.size(); at += size_t(draw.stride)) {
            float x;
            std::memcpy(&x, draw.bytes.data() + at, 4);
            xs.push_back(x);
        }
        return xs;
    }

    static void Quad(GLTexture* texture)
    {
        auto* v = static_cast<Vertex24*>(Batch_Alloc(PrimType_TriangleList, texture, 24, 6));
        ASSERT_NE(v, nullptr);
        std::memset(v, 0, sizeof(Vertex24) * 6);
    }

    GLTexture* m_pageA = nullptr;
    GLTexture* m_pageB = nullptr;
};

TEST_F(BatchTest, TriangleStripsJoinWithDegenerateVertices)
{
    struct Case {
        int first, second;
        std::vector<float> xs;
    } cases[] = {
        // Even count: the last vertex of the first strip, then the first of the second, once each.
        {4, 4, {0, 1, 2, 3, 3, 10, 10, 11, 12, 13}},
        // Odd count: one more copy of the new strip's first vertex keeps its winding.
        {3, 4, {0, 1, 2, 2, 10, 10, 10, 11, 12, 13}},
    };
    for (const Case& c : cases) {
        FakeGL_Clear();
        Strip(c.first, 0.0f);
        Strip(c.second, 10.0f);
        Batch_Flush();
        ASSERT_EQ(FakeGL_Draws().size(), 1u);
        EXPECT_EQ(FakeGL_Draws()[0].mode, GLenum(GL_TRIANGLE_STRIP));
        EXPECT_EQ(FakeGL_Draws()[0].count, 10);
        EXPECT_EQ(DrawnX(FakeGL_Draws()[0]), c.xs);
    }
}

TEST_F(BatchTest, CutsOnlyOnTextureLayoutStateOrUnjoinableTypes)
{
    // Same page and state: one draw for two quads.
    Quad(m_pageA);
    Quad(m_pageA);
    Batch_Flush();
    ASSERT_EQ(FakeGL_Draws().size(), 1u);
    EXPECT_EQ(FakeGL_Draws()[0].count, 12);

    struct Step {
        const char* what;
        void (*between)(GLTexture* other);
    } steps[] = {
        {"texture", [](GLTexture* other) { Quad(other); }},
        {"layout", [](GLTexture*) { Batch_Alloc(PrimType_TriangleList, nullptr, 16, 3); }},
        {"render state",
         [](GLTexture* other) {
             Gfx_SetBlendMode(1);
             Quad(nullptr);
         }},
    };
    for (const Step& s : steps) {
        FakeGL_Clear();
        Quad(nullptr);
        s.between(m_pageB);
        Batch_Flush();
        EXPECT_EQ(FakeGL_Draws().size(), 2u) << s.what;
    }

    // Line strips and fans are drawn one by one.
    for (int type : {PrimType_LineStrip, PrimType_TriangleFan}) {
        FakeGL_Clear();
        for (int i = 0; i < 3; ++i)
            std::memset(Batch_Alloc(type, nullptr, 16, 4), 0, 64);
        Batch_Flush();
        EXPECT_EQ(FakeGL_Draws().size(), 3u) << type;
    }
}

TEST_F(BatchTest, SteadyDrawingFlushesByPageAndNeverReallocates)
{
    const uint8_t* memory = g_DrawBatch.memory;
    const int capacity = g_DrawBatch.capacityBytes;
    const int flushesBefore = g_DrawBatch.flushCount;
    for (int i = 0; i < 1000; ++i)
        Quad(i % 2 ? m_pageA : m_pageB);
    Batch_Flush();
    EXPECT_EQ(g_DrawBatch.flushCount - flushesBefore, 1000);
    EXPECT_EQ(g_DrawBatch.memory, memory);
    EXPECT_EQ(g_DrawBatch.capacityBytes, capacity);

    // A run longer than the memory is cut there; every vertex is still drawn.
    FakeGL_Clear();
    const int quads = capacity / (6 * 24) * 2;
    for (int i = 0; i < quads; ++i)
        Quad(m_pageA);
    Batch_Flush();
    int drawn = 0;
    for (const FakeDraw& d : FakeGL_Draws())
        drawn += d.count;
    EXPECT_EQ(drawn, quads * 6);
    EXPECT_GE(FakeGL_Draws().size(), 2u);
    EXPECT_EQ(g_DrawBatch.capacityBytes & (g_DrawBatch.capacityBytes - 1), 0);
}

TEST_F(BatchTest, UnknownVertexFormatQueuesNothing)
{
    EXPECT_EQ(Batch_Alloc(PrimType_TriangleList, nullptr, kVertexFormatIdBit | 7, 3), nullptr);
    EXPECT_TRUE(Gpu_ConsoleHas("Invalid vertex format: 0x1000007\n"));
    EXPECT_EQ(g_DrawBatch.count, 0);
    Batch_Flush();
    EXPECT_TRUE(FakeGL_Draws().empty());
}

TEST_F(BatchTest, UnreserveGivesBackTheLastVertices)
{
    std::memset(Batch_Alloc(PrimType_TriangleList, nullptr, 16, 9), 0, 9 * 16);
    Batch_Unreserve(3);
    Batch_Flush();
    ASSERT_EQ(FakeGL_Draws().size(), 1u);
    EXPECT_EQ(FakeGL_Draws()[0].count, 6);
}

TEST_F(BatchTest, BuiltInLayoutsPointEachAttribute)
{
    // The fake's locations: position 0, colour 1, texture coordinate 2, normal 3.
    struct Case {
        int layout;
        std::vector<GLCall> pointers;
    } cases[] = {
        {16, {{"glVertexAttribPointer", {0, 3, GL_FLOAT, 0, 16}}, {"glVertexAttribPointer", {1, 4, GL_UNSIGNED_BYTE, 1, 16}}}},
        {24,
         {{"glVertexAttribPointer", {0, 3, GL_FLOAT, 0, 24}},
          {"glVertexAttribPointer", {1, 4, GL_UNSIGNED_BYTE, 1, 24}},
          {"glVertexAttribPointer", {2, 2, GL_FLOAT, 0, 24}}}},
    };
    for (const Case& c : cases) {
        FakeGL_Clear();
        std::memset(Batch_Alloc(PrimType_TriangleList, nullptr, c.layout, 3), 0, size_t(3 * c.layout));
        Batch_Flush();
        std::vector<GLCall> pointers;
        for (const GLCall& call : FakeGL_Calls())
            if (call.name == "glVertexAttribPointer")
                pointers.push_back(call);
        EXPECT_EQ(pointers, c.pointers) << c.layout;
        // Every enabled array is disabled after the draw.
        EXPECT_EQ(FakeGL_Count("glEnableVertexAttribArray"), FakeGL_Count("glDisableVertexAttribArray"));
    }
}

// An opaque texture under opaque vertices with the usual factors draws with blending off, and
// only that draw: blending would give back the source pixels.
TEST_F(BatchTest, OpaqueQuadsDrawWithoutBlendingOnlyWhenBlendingKeepsTheSource)
{
    struct Case {
        const char* what;
        bool blend;
        int mode;            // bm_* of the normal and additive kinds
        bool opaquePage;
        uint8_t vertexAlpha;
        bool unblended;
    } cases[] = {
        {"opaque", true, 0, true, 255, true},
        {"translucent page", true, 0, false, 255, false},
        {"translucent vertex", true, 0, true, 254, false},
        {"additive", true, 1, true, 255, false},
        {"blending off", false, 0, true, 255, false},
    };
    for (const Case& c : cases) {
        g_GpuState.SetState(RenderState_BlendEnable, c.blend ? 1 : 0);
        Gfx_SetBlendMode(c.mode);
        Batch_Flush();
        FakeGL_Clear();
        auto* v = static_cast<Vertex24*>(Batch_Alloc(PrimType_TriangleList, c.opaquePage ? m_pageA : m_pageB, 24, 6));
        ASSERT_NE(v, nullptr);
        std::memset(v, 0, sizeof(Vertex24) * 6);
        for (int i = 0; i < 6; ++i)
            v[i].colour = 0x00FFFFFFu | uint32_t(c.vertexAlpha) << 24;
        Batch_Flush();
        ASSERT_EQ(FakeGL_Draws().size(), 1u) << c.what;
        std::vector<std::string> around;
        for (const GLCall& call : FakeGL_Calls())
            if ((call.name == "glEnable" || call.name == "glDisable") && call.args == std::vector<double>{GL_BLEND})
                around.push_back(call.name);
        const std::vector<std::string> expected =
            c.unblended ? std::vector<std::string>{"glDisable", "glEnable"} : std::vector<std::string>{};
        EXPECT_EQ(around, expected) << c.what;
        EXPECT_EQ(g_GLBlendEnabled, c.blend) << c.what;
    }

    // Pixels written into the page take its opaque mark away.
    GLTexture* page = GLTexture_CreateFromPixels(std::vector<uint8_t>(16, 255).data(), 2, 2, nullptr);
    EXPECT_TRUE(page->flags & GLTexFlag_Opaque);
    const uint8_t clear[4] = {};
    Gfx_WriteTexturePixels(clear, page, 0, 0, 1, 1);
    EXPECT_FALSE(page->flags & GLTexFlag_Opaque);
}

} // namespace
