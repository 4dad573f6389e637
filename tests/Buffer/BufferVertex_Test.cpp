// Binary buffers made from and filled with vertex-buffer vertices, and vertex buffers made back
// from them: the bytes carried over and the order of the refusals.
#include "engine/Function/Function_Vertex.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "tests/Buffer/Buffer_Harness.h"

#include <cstring>

namespace {

class BufferVertexTest : public BufferHarness {
protected:
    void SetUp() override
    {
        BufferHarness::SetUp();
        g_ErrorHeadless = true;
        VertexFormat_InitTable();
        VertexFormat_RegisterFunctions();
        Vertex_RegisterFunctions();
        // A 2-D position: stride 8.
        Call("vertex_format_begin");
        Call("vertex_format_add_position");
        m_format = Real("vertex_format_end");
        // Five vertices (i, 10 i).
        m_vb = Real("vertex_create_buffer");
        Call("vertex_begin", {m_vb, m_format});
        for (int i = 0; i < 5; ++i)
            Call("vertex_position", {m_vb, i, 10 * i});
        Call("vertex_end", {m_vb});
    }
    void TearDown() override
    {
        VertexBuffer_FreeAll();
        VertexFormat_FreeAll();
        g_ErrorHeadless = false;
        BufferHarness::TearDown();
    }
    // The bytes of vertices [first, first + count) of the test buffer.
    std::string VertexBytes(int first, int count) const
    {
        const CVertexBuffer* vb = VertexBuffer_Get(int32_t(m_vb));
        return std::string(reinterpret_cast<const char*>(vb->data) + first * 8, size_t(count) * 8);
    }
    double m_format = -1;
    double m_vb = -1;
};

TEST_F(BufferVertexTest, VerticesRoundTripThroughBinaryBuffers)
{
    const double whole = Real("buffer_create_from_vertex_buffer", {m_vb, buffer_grow, 1});
    ASSERT_GE(whole, 0);
    EXPECT_EQ(Contents(int32_t(whole)), VertexBytes(0, 5));
    EXPECT_EQ(Real("buffer_peek", {whole, 4 * 8 + 4, buffer_f32}), 40.0);   // y of the last vertex

    // Back into a vertex buffer: five vertices, the same bytes.
    const double back = Real("vertex_create_buffer_from_buffer", {whole, m_format});
    ASSERT_GE(back, 0);
    const CVertexBuffer* copy = VertexBuffer_Get(int32_t(back));
    EXPECT_EQ(copy->vertexCount, 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy->data), 40), VertexBytes(0, 5));

    // From vertex 3, ten asked: the two there are.
    const double tail = Real("buffer_create_from_vertex_buffer_ext", {m_vb, buffer_fixed, 4, 3, 10});
    ASSERT_GE(tail, 0);
    EXPECT_EQ(Real("buffer_get_size", {tail}), 16.0);
    EXPECT_EQ(Real("buffer_get_alignment", {tail}), 4.0);
    EXPECT_EQ(Contents(int32_t(tail)), VertexBytes(3, 2));
    const double two = Real("vertex_create_buffer_from_buffer_ext", {whole, m_format, 24, 2});
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(VertexBuffer_Get(int32_t(two))->data), 16), VertexBytes(3, 2));

    // Into a fixed buffer at offset 4, and into a wrap buffer across its end.
    const int32_t fixed = BufferWith(std::string(32, 'x'), buffer_fixed);
    Call("buffer_copy_from_vertex_buffer", {m_vb, 1, 2, fixed, 4});
    EXPECT_EQ(Contents(fixed), "xxxx" + VertexBytes(1, 2) + std::string(12, 'x'));
    const int32_t wrap = BufferWith(std::string(12, 'w'), buffer_wrap);
    Call("buffer_copy_from_vertex_buffer", {m_vb, 4, 1, wrap, 8});
    const std::string last = VertexBytes(4, 1);
    EXPECT_EQ(Contents(wrap), last.substr(4) + "wwww" + last.substr(0, 4));
    // A grow buffer grows to take them.
    const int32_t grow = Buffer_Create(1, buffer_grow, 1);
    Call("buffer_copy_from_vertex_buffer", {m_vb, 0, 5, grow, 0});
    EXPECT_EQ(Contents(grow), VertexBytes(0, 5));
    EXPECT_TRUE(TakeReports().empty());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(BufferVertexTest, RefusalsComeInTheirOrder)
{
    const double empty = Real("vertex_create_buffer");
    const double frozen = Real("vertex_create_buffer_from_buffer",
                               {double(BufferWith(VertexBytes(0, 5))), m_format});
    VertexBuffer_Get(int32_t(frozen))->frozen = true;
    const double dest = BufferWith(std::string(8, 'd'), buffer_fixed);
    const std::string create = "buffer_create_from_vertex_buffer: ";
    const std::string ext = "buffer_create_from_vertex_buffer_ext: ";
    const std::string copy = "buffer_copy_from_vertex_buffer: ";
    const struct {
        const char* name;
        std::vector<Value> args;
        std::string report;
    } cases[] = {
        // Each case also breaks every later check, so only the first one may speak.
        {"buffer_create_from_vertex_buffer", {99, buffer_grow, 0}, create + "Specified vertex buffer doesn't exist."},
        {"buffer_create_from_vertex_buffer", {frozen, buffer_grow, 0},
         create + "Can't create buffer from frozen vertex buffer."},
        {"buffer_create_from_vertex_buffer", {empty, buffer_grow, 0},
         create + "Can't create buffer from empty vertex buffer."},
        {"buffer_create_from_vertex_buffer", {m_vb, buffer_grow, 0}, create + "Illegal alignment size"},
        {"buffer_create_from_vertex_buffer", {m_vb, buffer_grow, 1025}, create + "Illegal alignment size"},
        {"buffer_create_from_vertex_buffer_ext", {-1, buffer_grow, 0, -1, 0},
         ext + "Specified vertex buffer doesn't exist."},
        {"buffer_create_from_vertex_buffer_ext", {frozen, buffer_grow, 0, -1, 0},
         ext + "Can't create buffer from frozen vertex buffer."},
        {"buffer_create_from_vertex_buffer_ext", {empty, buffer_grow, 0, -1, 0},
         ext + "Can't create buffer from empty vertex buffer."},
        {"buffer_create_from_vertex_buffer_ext", {m_vb, buffer_grow, 2048, -1, 0}, ext + "Illegal alignment size"},
        {"buffer_create_from_vertex_buffer_ext", {m_vb, buffer_grow, 1, -1, 0},
         ext + "Specified number of verts invalid."},
        {"buffer_create_from_vertex_buffer_ext", {m_vb, buffer_grow, 1, -1, 1},
         ext + "Specified start vertex out of range."},
        {"buffer_create_from_vertex_buffer_ext", {m_vb, buffer_grow, 1, 5, 1},
         ext + "Specified start vertex out of range."},
        {"buffer_copy_from_vertex_buffer", {99, -1, 0, -1, 0}, copy + "Illegal Vertex Buffer Index"},
        {"buffer_copy_from_vertex_buffer", {frozen, -1, 0, -1, 0}, copy + "Can't copy from frozen vertex buffer."},
        {"buffer_copy_from_vertex_buffer", {empty, -1, 0, -1, 0}, copy + "Can't copy from empty vertex buffer."},
        {"buffer_copy_from_vertex_buffer", {m_vb, -1, 0, -1, 0}, copy + "Specified number of verts invalid."},
        {"buffer_copy_from_vertex_buffer", {m_vb, -1, 1, -1, 0}, copy + "Specified start vertex out of range."},
        {"buffer_copy_from_vertex_buffer", {m_vb, 0, 1, -1, 0}, copy + "Illegal Destination Buffer Index"},
    };
    const int32_t buffers = Buffer_CountInUse();
    for (const auto& c : cases) {
        EXPECT_EQ(Call(c.name, c.args).real(), -1.0) << c.report;
        EXPECT_EQ(TakeReports(), std::vector<std::string>{c.report});
    }
    EXPECT_EQ(Buffer_CountInUse(), buffers);
    EXPECT_EQ(Contents(int32_t(dest)), std::string(8, 'd'));
    EXPECT_TRUE(Errors().empty());

    // A format deleted after the vertices were written: the range form cannot size them.
    Call("vertex_format_delete", {m_format});
    Call("buffer_create_from_vertex_buffer_ext", {m_vb, buffer_grow, 1, 0, 1});
    Call("buffer_copy_from_vertex_buffer", {m_vb, 0, 1, dest, 0});
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{ext + "vertex format is invalid.",
                                                        copy + "vertex format is invalid."}));
    // The whole-buffer form copies what was written.
    const double kept = Real("buffer_create_from_vertex_buffer", {m_vb, buffer_grow, 1});
    EXPECT_EQ(Contents(int32_t(kept)), VertexBytes(0, 5));
    // An unknown kind makes no buffer: the table's own fatal error stops the game there.
    const int32_t before = Buffer_CountInUse();
    EXPECT_EQ(Real("buffer_create_from_vertex_buffer", {m_vb, 9, 1}), -1.0);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Unknown buffer type, should be one of buffer_fixed, "
                                                      "buffer_grow, buffer_wrap, buffer_fast, buffer_vbuffer"});
    EXPECT_EQ(Buffer_CountInUse(), before);
    TakeErrors();
}

} // namespace
