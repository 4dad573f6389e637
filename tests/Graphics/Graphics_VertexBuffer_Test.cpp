// Script vertex buffers on the headless context: the checked builder's element bookkeeping and
// messages, the bytes each writer stores, submitting large lists in batches, frozen buffers.
#include "engine/Function/Function_Vertex.h"
#include "tests/Graphics/Graphics_HeadlessFixture.h"
#include "tests/support/Test_Builtins.h"

#include <cstring>

namespace {

using namespace headless;

constexpr uint32_t kGreen = 0xFF00FF00u;

class VertexBufferTest : public HeadlessDrawTest {
protected:
    void SetUp() override
    {
        HeadlessDrawTest::SetUp();
        Code_Function_Clear();
        Test_ClearErrors();
        Error_ClearAbort();
        Test_SetThrowOnFatal(false);
        VertexFormat_InitTable();
        VertexFormat_RegisterFunctions();
        Vertex_RegisterFunctions();
        Gfx_SetupLegacyView(0, 0, kSize, kSize, 0);
        // position 3-D, colour, texture coordinate: stride 24.
        Call("vertex_format_begin");
        Call("vertex_format_add_position_3d");
        Call("vertex_format_add_colour");
        Call("vertex_format_add_texcoord");
        m_format = Call("vertex_format_end").real();
    }
    void TearDown() override
    {
        VertexBuffer_FreeAll();
        VertexFormat_FreeAll();
        Test_SetThrowOnFatal(true);
        Test_ClearErrors();
        Error_ClearAbort();
        Code_Function_Clear();
        HeadlessDrawTest::TearDown();
    }
    static Value Call(const char* name, std::initializer_list<Value> args = {})
    {
        return Test_CallBuiltin(name, args.begin(), args.size());
    }
    // Whether a console line since the last call holds each text, in order; the lines are cleared.
    static std::vector<std::string> TakeLines(const std::vector<std::string>& texts)
    {
        std::vector<std::string> found;
        size_t at = 0;
        for (const std::string& text : texts) {
            for (; at < Gpu_ConsoleLines().size(); ++at) {
                if (Gpu_ConsoleLines()[at].find(text) != std::string::npos) {
                    found.push_back(text);
                    ++at;
                    break;
                }
            }
        }
        Gpu_ConsoleLines().clear();
        Error_ClearAbort();
        return found;
    }
    static bool NothingReported()
    {
        for (const std::string& line : Gpu_ConsoleLines())
            if (line.find("ERROR") != std::string::npos || line.find("warning") != std::string::npos)
                return false;
        return true;
    }
    // One vertex of the test format through the checked writers.
    void Vertex(double buffer, float x, float y, int colour)
    {
        Call("vertex_position_3d", {buffer, x, y, 0});
        Call("vertex_colour", {buffer, colour, 1});
        Call("vertex_texcoord", {buffer, 0, 0});
    }
    double m_format = -1;
};

TEST_F(VertexBufferTest, CheckedBuilderKeepsTheElementOrder)
{
    const double b = Call("vertex_create_buffer").real();
    Call("vertex_begin", {b, m_format});
    Call("vertex_colour", {b, 0x0000FF, 0.5});   // before the position: one warning
    Call("vertex_position_3d", {b, 1, 2, 3});
    Call("vertex_position_3d", {b, 1, 2, 3});   // already written in this vertex
    const std::vector<std::string> expected = {
        "warning - vertex_colour - vertex buffer is being filled out of order, should be filled in same order as "
        "format declaration\n",
        "VERTEX BUILDER: element already written, must write the whole vertex first\n\n"};
    EXPECT_EQ(TakeLines(expected), expected);
    Call("vertex_end", {b});
    ASSERT_EQ(Test_Errors().size(), 1u);
    EXPECT_EQ(Test_Errors()[0], "Must finish writing vertex before end.");
    Test_ClearErrors();
    Error_ClearAbort();
    Call("vertex_float4", {b, 0, 0, 0, 0});
    const std::vector<std::string> missing = {"VERTEX BUILDER: Vertex format does not contain selected type.\n\n"};
    EXPECT_EQ(TakeLines(missing), missing);

    Call("vertex_texcoord", {b, 0.25, 0.5});
    EXPECT_EQ(Call("vertex_get_number", {b}).real(), 1);
    const CVertexBuffer* buffer = VertexBuffer_Get(int32_t(b));
    const uint8_t colour[4] = {0xFF, 0x00, 0x00, 0x7F};
    EXPECT_EQ(std::memcmp(buffer->data + 12, colour, 4), 0);
    EXPECT_EQ(buffer->writeOffset, 24u);
}

TEST_F(VertexBufferTest, WritersStoreTheirBytes)
{
    Call("vertex_format_begin");
    Call("vertex_format_add_colour");
    Call("vertex_format_add_colour");
    Call("vertex_format_add_colour");
    Call("vertex_format_add_custom", {6, 4});   // ubyte4
    const double format = Call("vertex_format_end").real();
    const double b = Call("vertex_create_buffer").real();
    Call("vertex_begin", {b, format});
    Call("vertex_colour", {b, 0x0000FF, 1.2});
    Call("vertex_colour", {b, 0x0000FF, -0.1});
    Call("vertex_argb", {b, double(0x80112233u)});
    Call("vertex_ubyte4", {b, 1, 2, 258, 4});
    Call("vertex_end", {b});
    const uint8_t expected[16] = {0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0x11, 0x22, 0x33, 0x80, 1, 2, 2, 4};
    const uint8_t* data = VertexBuffer_Get(int32_t(b))->data;
    EXPECT_EQ(std::vector<uint8_t>(data, data + 16), std::vector<uint8_t>(expected, expected + 16));
    EXPECT_TRUE(NothingReported());

    // Capacities: 256 at least.
    EXPECT_EQ(Call("vertex_get_buffer_size", {Call("vertex_create_buffer_ext", {100})}).real(), 256);
    EXPECT_EQ(Call("vertex_get_buffer_size", {Call("vertex_create_buffer_ext", {1000})}).real(), 1000);
}

// 20000 vertices go into the batch in two allocations (16383 and 3617); the second chunk's
// triangle reaches the screen as well as the first's. A strip that large is not drawn.
TEST_F(VertexBufferTest, LargeListsAreSubmittedInBatches)
{
    const double b = Call("vertex_create_buffer").real();
    Vertex_SelectWriters(false);   // the unchecked writers fill it quickly
    Vertex_Begin(int32_t(b), int32_t(m_format));
    for (int i = 0; i < 20000; ++i) {
        float x = 0, y = 0;
        int colour = 0;
        if (i < 3) {   // first chunk: the top-left corner, green
            x = i == 1 ? 32.0f : 0.0f;
            y = i == 2 ? 32.0f : 0.0f;
            colour = 0x00FF00;
        } else if (i >= 19995 && i < 19998) {   // the second chunk's last whole triangle, red
            x = i == 19996 ? 32.0f : 64.0f;
            y = i == 19997 ? 32.0f : 64.0f;
            colour = 0x0000FF;
        }
        Vertex_Position3D(int32_t(b), x, y, 0);
        Vertex_Colour(int32_t(b), uint32_t(colour), 1);
        Vertex_TexCoord(int32_t(b), 0, 0);
    }
    Vertex_End(int32_t(b));
    Vertex_SelectWriters(true);
    EXPECT_EQ(Call("vertex_get_number", {b}).real(), 20000);

    Draw_Clear(kBlack);
    Call("vertex_submit", {b, 5, -1});   // strip: nothing
    EXPECT_EQ(ReadBack()[size_t(4) * kSize + 4], kBlack);
    Call("vertex_submit", {b, 4, -1});
    const std::vector<uint32_t> pixels = ReadBack();
    EXPECT_EQ(pixels[size_t(4) * kSize + 4], kGreen);
    EXPECT_EQ(pixels[size_t(60) * kSize + 60], kRed);
    EXPECT_TRUE(NothingReported());
}

// A frozen buffer draws from its GPU copy, keeps its vertices to remake that copy after a reset,
// and refuses fans and rewriting.
TEST_F(VertexBufferTest, FrozenBuffersDrawAndSurviveAReset)
{
    const double b = Call("vertex_create_buffer").real();
    Call("vertex_begin", {b, m_format});
    Vertex(b, 0, 0, 0x0000FF);
    Vertex(b, 32, 0, 0x0000FF);
    Vertex(b, 0, 32, 0x0000FF);
    Call("vertex_end", {b});
    Call("vertex_freeze", {b});
    ASSERT_TRUE(VertexBuffer_Get(int32_t(b))->frozen);
    Call("vertex_submit", {b, 6, -1});
    const std::vector<std::string> fan = {"vertex_submit: Primitive type error."};
    EXPECT_EQ(TakeLines(fan), fan);
    Call("vertex_freeze", {b});
    const std::vector<std::string> again = {"vertex_freeze: Illegal vertex buffer specified."};
    EXPECT_EQ(TakeLines(again), again);

    for (int pass = 0; pass < 2; ++pass) {
        Draw_Clear(kBlack);
        Call("vertex_submit", {b, 4, -1});
        Batch_Flush();
        EXPECT_EQ(ReadBack()[size_t(4) * kSize + 4], kRed) << pass;
        VertexBuffer_ReleaseAllGL();   // the context was reset
    }
    Call("vertex_begin", {b, m_format});
    EXPECT_EQ(Test_Errors(), std::vector<std::string>{"Illegal vertex buffer specified"});
}

} // namespace
