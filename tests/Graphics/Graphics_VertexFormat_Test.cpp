// The vertex_format_* built-ins and the formats they build.
#include "tests/Graphics/Graphics_GpuFixture.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "tests/support/Test_Builtins.h"

namespace {

class VertexFormatTest : public BuiltinCallTest {
protected:
    void SetUp() override
    {
        BuiltinCallTest::SetUp();
        FakeGL_Install();
        Gpu_ResetRenderer();
        VertexFormat_RegisterFunctions();
    }
    void TearDown() override
    {
        Gpu_FreeRenderer();
        FakeGL_Uninstall();
        BuiltinCallTest::TearDown();
    }
};

TEST_F(VertexFormatTest, ElementsLayOutInOrder)
{
    EXPECT_EQ(Real("vertex_format_begin"), -1.0);
    Call("vertex_format_add_colour");
    Call("vertex_format_add_position_3d");
    const int id = int(Real("vertex_format_end"));
    EXPECT_EQ(id, 0x1000000);
    const VertexFormat* format = VertexFormat_Find(id);
    ASSERT_NE(format, nullptr);
    ASSERT_EQ(format->elementCount, 2);
    EXPECT_EQ(format->elements[0].offset, 0);
    EXPECT_EQ(format->elements[1].offset, 4);
    EXPECT_EQ(format->stride, 16);
    EXPECT_EQ(format->usageMask, 0b110);
    EXPECT_EQ(VertexLayout_Stride(id), 16);

    // Two colours get usage ordinals 0 and 1; custom usages 5 and 6 are texture coordinates.
    Call("vertex_format_begin");
    Call("vertex_format_add_color");
    Call("vertex_format_add_custom", {5.0, 2.0});
    Call("vertex_format_add_custom", {4.0, 6.0});
    Call("vertex_format_add_texcoord");
    const VertexFormat* second = VertexFormat_Find(int(Real("vertex_format_end")));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->id, 0x1000001);
    EXPECT_EQ(second->attributes[1].ordinal, 1);
    EXPECT_TRUE(second->attributes[1].normalised);
    EXPECT_EQ(second->elements[2].usage, VFUsage_TextureCoord);
    EXPECT_EQ(second->attributes[3].ordinal, 1);
    EXPECT_EQ(second->stride, 4 + 4 + 16 + 8);
    EXPECT_TRUE(Console().empty());
}

TEST_F(VertexFormatTest, MisuseGivesEachBuiltInsText)
{
    struct Case {
        std::vector<const char*> calls;
        const char* message;
    } cases[] = {
        {{"vertex_format_begin", "vertex_format_begin"},
         "vertex_format_begin(): Can't start a new format, still creating another one."},
        {{"vertex_format_end"}, "vertex_format_end(): Can't end format, you haven't started one yet."},
        {{"vertex_format_add_position"}, "vertex_format_add_position(): haven't started a new format."},
        {{"vertex_format_add_color"}, "vertex_format_add_colour(): haven't started a new format."},
        {{"vertex_format_add_texcoord"}, "vertex_format_add_textcoord(): haven't started a new format."},
        {{"vertex_format_add_normal"}, "vertex_format_add_normal(): haven't started a new format."},
    };
    for (const Case& c : cases) {
        Console().clear();
        for (const char* name : c.calls)
            Call(name);
        EXPECT_TRUE(Logged(c.message)) << c.message;
        Call("vertex_format_end");
    }
    Console().clear();
    Call("vertex_format_begin", {1.0});
    EXPECT_TRUE(Logged("vertex_format_begin(): Illegal argument count"));

    Call("vertex_format_begin");
    Call("vertex_format_add_custom", {7.0, 1.0});
    EXPECT_TRUE(Logged("vertex_format_add_custom(): illegal types"));
    Call("vertex_format_add_custom", {1.0, 15.0});
    EXPECT_TRUE(Logged("vertex_format_add_custom(): illegal usage"));

    // 32 elements fit the element bits; the 33rd does not, and the format is left as it was.
    Console().clear();
    for (int i = 0; i < 32; ++i)
        Call("vertex_format_add_position");
    EXPECT_TRUE(Console().empty());
    Call("vertex_format_add_position_3d");
    EXPECT_TRUE(Logged("vertex_format_add_position_3d(): Too many elements"));
    const VertexFormat* format = VertexFormat_Find(int(Real("vertex_format_end")));
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->elementCount, 32);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(VertexFormatTest, DeletedFormatsAreGoneAndUnknownIdsIgnored)
{
    Call("vertex_format_begin");
    Call("vertex_format_add_position");
    const double id = Real("vertex_format_end");
    Call("vertex_format_delete", {id + 5});
    EXPECT_NE(VertexFormat_Find(int(id)), nullptr);
    Call("vertex_format_delete", {id});
    EXPECT_EQ(VertexFormat_Find(int(id)), nullptr);
    // A deleted format refuses batch room rather than guessing a stride.
    EXPECT_EQ(Batch_Alloc(PrimType_TriangleList, nullptr, int(id), 3), nullptr);
    EXPECT_TRUE(Console().empty() || Logged("Invalid vertex format: 0x1000000"));
}

TEST(VertexFormatSwap, ReversesEveryWordAndWrapsInRings)
{
    VertexFormat_InitTable();
    VertexFormat format{};
    VertexFormat_AddElement(&format, VFType_Float2, VFUsage_Position, 1);
    VertexFormat_AddElement(&format, VFType_Colour, VFUsage_Colour, 2);
    std::vector<uint8_t> bytes(24);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i);
    // Two vertices of 12 bytes: every 4-byte word reversed.
    VertexFormat_SwapBytes(&format, bytes.data(), 2, 0, 24, false);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[3], 0);
    EXPECT_EQ(bytes[20], 23);
    // The count is cut where the size ends.
    std::vector<uint8_t> cut(20, 0);
    cut[12] = 1;
    VertexFormat_SwapBytes(&format, cut.data(), 2, 0, 20, false);
    EXPECT_EQ(cut[12], 1);
    // In a ring, a vertex that starts near the end continues at the start.
    std::vector<uint8_t> ring(24);
    for (size_t i = 0; i < ring.size(); ++i)
        ring[i] = uint8_t(i);
    VertexFormat_SwapBytes(&format, ring.data(), 1, 20, 24, true);
    EXPECT_EQ(ring[20], 23);
    EXPECT_EQ(ring[0], 3);
    EXPECT_EQ(ring[4], 7);
    MEM_FREE(format.elements);
}

} // namespace
