// Drawing a path: a line strip of one vertex per 4 units of length, placed absolutely or with the
// path's start moved to the given point.
#include "tests/Graphics/Graphics_GpuFixture.h"

#include "engine/Path/Path_Main.h"

namespace {

class PathDrawTest : public GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        DefaultShader_BuildAll();
        Gpu_WarmBatch();
        Batch_Flush();
    }
};

TEST_F(PathDrawTest, OneVertexPerFourUnitsAbsoluteOrRelative)
{
    CPath path;
    path.SetClosed(false);
    path.AddPoint(10, 20, 100);
    path.AddPoint(110, 20, 100);
    path.Draw(true, 0, 0);
    std::vector<Vertex24> queued = Gpu_QueuedVertices();
    ASSERT_EQ(queued.size(), 25u);
    EXPECT_EQ(g_DrawBatch.primitiveType, int(PrimType_LineStrip));
    EXPECT_FLOAT_EQ(queued[0].x, 10);
    EXPECT_FLOAT_EQ(queued[1].x, 14);
    EXPECT_FLOAT_EQ(queued[0].y, 20);
    Batch_Flush();

    path.Draw(false, 200, 300);
    queued = Gpu_QueuedVertices();
    ASSERT_EQ(queued.size(), 25u);
    EXPECT_FLOAT_EQ(queued[0].x, 200);
    EXPECT_FLOAT_EQ(queued[0].y, 300);
    Batch_Flush();

    CPath tiny;
    tiny.AddPoint(0, 0, 100);
    tiny.AddPoint(1, 0, 100);   // closed: length 2, no segment
    tiny.Draw(true, 0, 0);
    EXPECT_EQ(g_DrawBatch.count, 0);
}

} // namespace
