// 3-D primitives, shapes and models over the recording GL: pieces of long strips and fans,
// what recordings keep, re-colouring, and the model text format.
#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Buffer/Buffer_Table.h"
#include "engine/Graphics/Graphics_Model3D.h"
#include "engine/Graphics/Graphics_Prim3D.h"
#include "engine/Graphics_API/Graphics_API_Recorder.h"
#include "tests/Graphics/Graphics_GpuFixture.h"
#include "tests/support/Test_FileAreas.h"

#include <array>
#include <cstring>

namespace {

class Model3DTest : public GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        DefaultShader_BuildAll();
        Gpu_WarmBatch();
        Prim3D_Reset();
        Buffer_Init();
        Draw_SetColour(0x102030);
        Draw_SetAlpha(1.0);
        FakeGL_Clear();
    }
    void TearDown() override
    {
        g_CurrentRecorder = nullptr;
        Model3D_FreeAll();
        Buffer_Free();
        GpuTest::TearDown();
    }
    using Tri = std::array<float, 3>;   // the x of a triangle's three corners
    static std::vector<Tri> Xs(const std::vector<Vertex36>& list)
    {
        std::vector<Tri> out;
        for (size_t i = 0; i + 2 < list.size(); i += 3)
            out.push_back({list[i].x, list[i + 1].x, list[i + 2].x});
        return out;
    }
    static GraphicsRecorder* Recording(int model, size_t i = 0)
    {
        Model3D* m = Model3D_Get(model);
        return m && i < m->recordings.size() ? m->recordings[i].get() : nullptr;
    }
};

TEST_F(Model3DTest, LongStripsAndFansArePiecedWithoutLosingATriangle)
{
    // Vertex i has x = i; the recorder turns the pieces into triangles, which must be those of the
    // whole primitive in its winding.
    struct {
        int type, n;
    } cases[] = {{PrimType_TriangleStrip, 5},    {PrimType_TriangleStrip, 1001}, {PrimType_TriangleStrip, 2500},
                 {PrimType_TriangleFan, 2500},   {PrimType_TriangleList, 2400},  {PrimType_LineStrip, 1500},
                 {PrimType_PointList, 1200}};
    for (const auto& c : cases) {
        GraphicsRecorder recorder;
        g_CurrentRecorder = &recorder;
        Prim3D_Begin(c.type, Texture3D{});
        for (int i = 0; i < c.n; ++i)
            Prim3D_Vertex(float(i), 0, 0);
        Prim3D_End();
        g_CurrentRecorder = nullptr;
        std::vector<Tri> expected;
        std::vector<float> lineXs;
        for (int i = 0; c.type == PrimType_TriangleStrip && i + 2 < c.n; ++i)
            expected.push_back(i % 2 == 0 ? Tri{float(i), float(i + 1), float(i + 2)}
                                          : Tri{float(i + 2), float(i + 1), float(i)});
        for (int i = 1; c.type == PrimType_TriangleFan && i + 1 < c.n; ++i)
            expected.push_back({0, float(i), float(i + 1)});
        for (int i = 0; c.type == PrimType_TriangleList && i + 2 < c.n; i += 3)
            expected.push_back({float(i), float(i + 1), float(i + 2)});
        for (int i = 0; c.type == PrimType_LineStrip && i + 1 < c.n; ++i)
            lineXs.insert(lineXs.end(), {float(i), float(i + 1)});
        EXPECT_EQ(Xs(recorder.triangles), expected) << c.type << " " << c.n;
        std::vector<float> recordedLines;
        for (const Vertex36& v : recorder.lines)
            recordedLines.push_back(v.x);
        EXPECT_EQ(recordedLines, lineXs) << c.type << " " << c.n;
        EXPECT_EQ(recorder.points.size(), size_t(c.type == PrimType_PointList ? c.n : 0));
    }
}

TEST_F(Model3DTest, AStripOf1001GoesToTheBatchAsPiecesOf1000And3)
{
    Prim3D_Begin(PrimType_LineStrip, Texture3D{});
    for (int i = 0; i < 1001; ++i)
        Prim3D_Vertex(float(i), 0, 0);
    Prim3D_End();
    Batch_Flush();
    // Line strips are never joined in the batch: one draw per piece, the second going on from the last vertex.
    ASSERT_EQ(FakeGL_Draws().size(), 2u);
    EXPECT_EQ(FakeGL_Draws()[0].count, 1000);
    EXPECT_EQ(FakeGL_Draws()[1].count, 2);
    float x;
    std::memcpy(&x, FakeGL_Draws()[1].bytes.data(), 4);
    EXPECT_EQ(x, 999.0f);

    // A type outside 1..6 collects and draws nothing.
    FakeGL_Clear();
    Prim3D_Begin(7, Texture3D{});
    Prim3D_Vertex(1, 2, 3);
    Prim3D_End();
    Batch_Flush();
    EXPECT_TRUE(FakeGL_Draws().empty());
}

TEST_F(Model3DTest, VertexColoursTellOwnColoursFromTheDrawColour)
{
    GraphicsRecorder recorder;
    g_CurrentRecorder = &recorder;
    Draw_SetColour(0x0000FF);   // bit 0 set: cleared in uncoloured vertices
    Prim3D_Begin(PrimType_PointList, Texture3D{});
    Prim3D_Vertex(0, 0, 0);
    Prim3D_VertexColour(0x00FF00, 0, 0, 0, 0.5f);
    Prim3D_VertexNormalTextureColour(0x123456, 0, 0, 0, 0, 0, 1, 0, 0, 7.0f);
    Prim3D_End();
    g_CurrentRecorder = nullptr;
    ASSERT_EQ(recorder.points.size(), 3u);
    EXPECT_EQ(recorder.points[0].colour, 0xFF0000FEu);
    EXPECT_EQ(recorder.points[1].colour, 0x7F00FF01u);
    EXPECT_EQ(recorder.points[2].colour, 0xFF123457u);
}

TEST_F(Model3DTest, RoundShapesClampTheirStepsAndDegenerateShapesDrawNothing)
{
    struct {
        int steps;
        size_t triangles;   // closed cylinder: two caps of `steps` triangles and a side of 2 * steps
    } cases[] = {{2, 12}, {24, 96}, {500, 512}};
    for (const auto& c : cases) {
        GraphicsRecorder recorder;
        g_CurrentRecorder = &recorder;
        Prim3D_DrawCylinder(Texture3D{}, true, c.steps, 0, 0, 0, 10, 10, 5, 1, 1);
        g_CurrentRecorder = nullptr;
        EXPECT_EQ(recorder.triangles.size() / 3, c.triangles) << c.steps;
    }
    GraphicsRecorder recorder;
    g_CurrentRecorder = &recorder;
    Prim3D_DrawBlock(Texture3D{}, 0, 0, 0, 1, 1, 1, 1, 1);
    EXPECT_EQ(recorder.triangles.size(), 36u);
    Prim3D_DrawEllipsoid(Texture3D{}, 4, 0, 0, 0, 2, 2, 2, 1, 1);   // 2 rings of strips of 10
    EXPECT_EQ(recorder.triangles.size(), 36u + 2 * 8 * 3);
    Gfx_SetTextureRepeat(0);
    Prim3D_DrawWall(Texture3D{}, 3, 3, 0, 3, 3, 9, 1, 1);
    Prim3D_DrawFloor(Texture3D{}, 3, 0, 4, 3, 9, 4, 1, 1);
    g_CurrentRecorder = nullptr;
    EXPECT_EQ(recorder.triangles.size(), 36u + 48u);
    EXPECT_EQ(Gfx_GetTextureRepeat(), 0);
}

TEST_F(Model3DTest, ABlockOnARegionMapsItsRepeatsThroughTheRegion)
{
    const int page = Texture_CreateFromPixels(64, 32, std::vector<uint8_t>(64 * 32 * 4, 255).data(), 64 * 32 * 4);
    TexturePageRegion region{8, 4, 16, 8, 0, 0, 16, 8, 16, 8, int16_t(page)};
    GraphicsRecorder recorder;
    g_CurrentRecorder = &recorder;
    Prim3D_DrawBlock(Texture3D{-1, &region}, 0, 0, 0, 1, 1, 1, 2, 3);
    g_CurrentRecorder = nullptr;
    ASSERT_EQ(recorder.triangles.size(), 36u);
    // The bottom face's C corner has (hrepeat, vrepeat) = (2, 3).
    EXPECT_FLOAT_EQ(recorder.triangles[2].u, (8.0f + 16.0f * 2) / 64.0f);
    EXPECT_FLOAT_EQ(recorder.triangles[2].v, (4.0f + 8.0f * 3) / 32.0f);
    EXPECT_FLOAT_EQ(recorder.triangles[0].u, 8.0f / 64.0f);
}

TEST_F(Model3DTest, RecordingsArePerTextureAndReColourOnlyUncolouredVertices)
{
    const int model = Model3D_Create();
    Model3D_PrimitiveBegin(model, PrimType_TriangleStrip);
    for (int i = 0; i < 5; ++i)
        Model3D_Vertex(model, float(i), 0, 0);
    Model3D_PrimitiveEnd(model);
    Model3D_PrimitiveBegin(model, PrimType_TriangleList);
    Model3D_VertexColour(model, 0, 0, 0, 0x00FF00, 1.0f);
    Model3D_VertexColour(model, 1, 0, 0, 0x00FF00, 1.0f);
    Model3D_VertexColour(model, 2, 0, 0, 0x00FF00, 1.0f);
    Model3D_PrimitiveEnd(model);

    const int texture = Texture_CreateFromPixels(2, 2, std::vector<uint8_t>(16, 255).data(), 16);
    Model3D_Draw(model, Texture3D{}, 0, 0, 0);
    Model3D_Draw(model, Texture3D{texture, nullptr}, 0, 0, 0);
    Model3D_Draw(model, Texture3D{}, 5, 0, 0);
    ASSERT_EQ(Model3D_Get(model)->recordings.size(), 2u);
    GraphicsRecorder* r = Recording(model);
    EXPECT_EQ(Xs(r->triangles), (std::vector<Tri>{{0, 1, 2}, {3, 2, 1}, {2, 3, 4}, {0, 1, 2}}));
    EXPECT_EQ(r->recordedColour, 0xFF102030u);

    Draw_SetColour(0x445566);
    Model3D_Draw(model, Texture3D{}, 0, 0, 0);
    EXPECT_EQ(Model3D_Get(model)->recordings.size(), 2u);
    EXPECT_EQ(r->triangles[0].colour, 0xFF445566u);
    EXPECT_EQ(r->triangles[9].colour, 0xFF00FF01u);

    // The world matrix is restored after each draw.
    float world[16];
    Gfx_GetMatrix(MatrixSlot_World, world);
    EXPECT_EQ(world[12], 0.0f);

    // Destroyed: a stale index does nothing, and the slot is reused.
    Model3D_Destroy(model);
    Model3D_Draw(model, Texture3D{}, 0, 0, 0);
    EXPECT_EQ(Model3D_Create(), model);
}

TEST_F(Model3DTest, AClosedCylinderSurvivesSaveAndLoadThroughFilesAndBuffers)
{
    TestFileAreas areas;
    const int model = Model3D_Create();
    Model3D_Cylinder(model, 0, 0, 0, 10, 10, 5, 2, 1, true, 24);
    Model3D_VertexNormalTextureColour(model, 1, 2, 3, 0, 0, 1, 0.5f, 0.25f, 0xFFFFFF, 0.5f);
    const std::string path = areas.save + "models/m.d3d";
    ASSERT_TRUE(Model3D_Save(model, path.c_str()));
    const std::string text = TestFileAreas::Read(path);
    EXPECT_EQ(text.substr(0, 7), "100\n2\n1");
    EXPECT_NE(text.find("    1.0000    24.0000\n"), std::string::npos);

    const int buffer = Buffer_Create(16, buffer_grow, 1);
    ASSERT_TRUE(Model3D_SaveBuffer(model, buffer));
    EXPECT_EQ(Buffer_Get(buffer)->cursor, 0);

    for (int from = 0; from < 2; ++from) {
        const int copy = Model3D_Create();
        ASSERT_TRUE(from == 0 ? Model3D_Load(copy, path.c_str()) : Model3D_LoadBuffer(copy, buffer)) << from;
        const Model3D* m = Model3D_Get(copy);
        ASSERT_EQ(m->commands.size(), 2u);
        EXPECT_EQ(m->commands[0].kind, ModelCmd_Cylinder);
        EXPECT_EQ(m->commands[0].Int(8), 1);
        EXPECT_EQ(m->commands[0].Int(9), 24);
        EXPECT_EQ(m->commands[0].values[3], 10.0f);
        EXPECT_EQ(m->commands[1].Int(8), 0xFFFFFF);
        EXPECT_EQ(m->commands[1].values[9], 0.5f);
        Model3D_Destroy(copy);
    }
}

TEST_F(Model3DTest, LoadingKeepsToTheLinesThereAndRefusesOtherHeaders)
{
    const int model = Model3D_Create();
    struct {
        const char* text;
        bool ok;
        size_t commands;
        float lastX;
    } cases[] = {
        {"101\n1\n2 1 2 3 0 0 0 0 0 0 0\n", false, 0, 0},
        {"", false, 0, 0},
        // Empty lines and CR line ends vanish; the last line needs no line break.
        {"100\r\n\r\n2\r\n2 1 2 3 0 0 0 0 0 0 0\n\n2 4 5 6", true, 2, 4},
        // An announced count far above the lines present reads what is there.
        {"100\n2147483647\n2 7 0 0 0 0 0 0 0 0 0\n", true, 1, 7},
        {"100\n1\n2 1 0 0 0 0 0 0 0 0 0\n2 9 0 0 0 0 0 0 0 0 0\n", true, 1, 1},
        {"100\n-5\n2 1 0 0 0 0 0 0 0 0 0\n", true, 0, 0},
    };
    for (const auto& c : cases) {
        Model3D_Vertex(model, 1, 1, 1);
        EXPECT_EQ(Model3D_LoadText(model, c.text, std::strlen(c.text)), c.ok) << c.text;
        const Model3D* m = Model3D_Get(model);
        ASSERT_EQ(m->commands.size(), c.commands) << c.text;
        if (c.commands)
            EXPECT_EQ(m->commands.back().values[0], c.lastX) << c.text;
    }
    EXPECT_FALSE(Model3D_Load(model, "/nonexistent/model.d3d"));
    EXPECT_FALSE(Model3D_LoadText(99, "100\n0\n", 6));
}

} // namespace
