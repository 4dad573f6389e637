// The retired 3-D calls on the engine's vertex buffers and cameras: what reaches vertex_submit for
// floors, walls and hand-built primitives, the texture-repeat setting around them, and the start-up.
#include "engine/Graphics/Graphics_Camera.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "tests/Game/Game_StandIns.h"
#include "tests/Game/Game_World.h"

#include <cstring>

namespace game {
namespace {

QXS_BUILTIN(camera_get_view_mat);
QXS_BUILTIN(matrix_build_lookat);

// One vertex of the shared format: position, normal, colour bytes, texture coordinate.
struct Vertex36 {
    float x, y, z, nx, ny, nz;
    uint8_t colour[4];
    float u, v;
};
static_assert(sizeof(Vertex36) == 36);

class D3DTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        self = Create(gworld::Mover, 0, 0);
        frame = std::make_unique<GameFrame>("test", self, self, 0, nullptr);
        S("__init_d3d");
        // Texture 7 sits at (0.25, 0.5)-(0.75, 1) on its page.
        GameStandIns_Calls().uvs[7] = {0.25, 0.5, 0.75, 1.0};
    }
    void TearDown() override
    {
        frame.reset();
        GameWorld::TearDown();
    }
    double S(const char* script, const std::vector<Value>& args = {}) { return Script(script, self, args).real(); }
    static std::vector<Vertex36> Vertices(const GameStandInCalls::Submit& submit)
    {
        std::vector<Vertex36> out(submit.bytes.size() / sizeof(Vertex36));
        std::memcpy(out.data(), submit.bytes.data(), out.size() * sizeof(Vertex36));
        return out;
    }
    CGameInstance* self = nullptr;
    std::unique_ptr<GameFrame> frame;
};

TEST_F(D3DTest, StartUpMakesTheSharedBufferFormatAndCamera)
{
    EXPECT_EQ(Global("__d3d").real(), 0);
    EXPECT_EQ(Global("__d3dPrimKind").real(), -1);
    EXPECT_EQ(Global("__d3dPrimTex").real(), -1);
    const VertexFormat* format = VertexFormat_Find(Global("__d3dPrimVF").i32());
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->stride, 36);
    EXPECT_EQ(format->elementCount, 4);
    EXPECT_NE(g_CameraTable.Find(Global("__d3dCamera").i32()), nullptr);
    EXPECT_EQ(Global("__d3dDeprecatedMessage")[0].real(), 0);

    EXPECT_EQ(S("d3d_start"), 0);
    EXPECT_EQ(S("d3d_start"), 1);
    EXPECT_EQ(Global("__d3d").real(), 1);

    // The projection goes to the camera being drawn.
    g_CameraTable.SetActive(Global("__d3dCamera").i32());
    S("d3d_set_projection", {0, 0, -100, 0, 0, 0, 0, 1, 0});
    const Value expected = matrix_build_lookat(0, 0, -100, 0, 0, 0, 0, 1, 0);
    const Value view = camera_get_view_mat(Global("__d3dCamera"));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(view[i].real(), expected[i].real()) << i;
}

TEST_F(D3DTest, FloorsAndWallsAreTexturedFansWithTheirNormals)
{
    GameStandIns_Calls().drawColour = 0x0000FF;
    GameStandIns_Calls().drawAlpha = 0.5;
    const struct {
        const char* script;
        std::vector<Value> args;
        float normal[3];
        float corners[4][5];   // x, y, z, u, v (u and v on the page)
    } cases[] = {
        {"d3d_draw_wall", {0, 0, 0, 10, 0, 20, 7, 2, 1}, {0, -1, 0},
         {{0, 0, 0, 0.25f, 0.5f}, {10, 0, 0, 1.25f, 0.5f}, {10, 0, 20, 1.25f, 1}, {0, 0, 20, 0.25f, 1}}},
        {"d3d_draw_floor", {0, 0, 5, 10, 20, 5, 7, 1, 1}, {0, 0, 1},
         {{0, 0, 5, 0.25f, 0.5f}, {0, 20, 5, 0.25f, 1}, {10, 20, 5, 0.75f, 1}, {10, 0, 5, 0.75f, 0.5f}}},
        // Rising along x: the normal leans back against the slope.
        {"d3d_draw_floor", {0, 0, 0, 3, 8, 4, 2, 1, 1}, {-0.8f, 0, 0.6f},
         {{0, 0, 0, 0, 0}, {0, 8, 0, 0, 1}, {3, 8, 4, 1, 1}, {3, 0, 4, 1, 0}}},
    };
    for (const auto& c : cases) {
        GameStandIns_Calls().submits.clear();
        S(c.script, c.args);
        ASSERT_EQ(GameStandIns_Calls().submits.size(), 1u) << c.script;
        const auto& submit = GameStandIns_Calls().submits[0];
        EXPECT_EQ(submit.kind, 6);
        EXPECT_EQ(submit.texture, c.args[6].real());
        const std::vector<Vertex36> v = Vertices(submit);
        ASSERT_EQ(v.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            const float* k = c.corners[i];
            EXPECT_EQ((std::vector<float>{v[i].x, v[i].y, v[i].z, v[i].u, v[i].v}),
                      (std::vector<float>{k[0], k[1], k[2], k[3], k[4]}))
                << c.script << " corner " << i;
            EXPECT_EQ((std::vector<float>{v[i].nx, v[i].ny, v[i].nz}),
                      (std::vector<float>{c.normal[0], c.normal[1], c.normal[2]}))
                << c.script;
            EXPECT_EQ((std::vector<int>{v[i].colour[0], v[i].colour[1], v[i].colour[2], v[i].colour[3]}),
                      (std::vector<int>{0xFF, 0, 0, 0x7F}));
        }
    }
    EXPECT_EQ(Global("__d3dPrimKind").real(), -1);
}

TEST_F(D3DTest, TextureRepeatIsRestoredAndDegenerateQuadsDrawNothing)
{
    const struct {
        double repeatBefore;
        const char* script;
        std::vector<Value> args;
        size_t submits;
        std::vector<double> repeats;   // every gpu_set_texrepeat, the test's own first
    } cases[] = {
        {0, "d3d_draw_floor", {0, 0, 0, 10, 10, 0, 7, 1, 1}, 1, {0, 1, 0}},
        {1, "d3d_draw_floor", {0, 0, 0, 10, 10, 0, 7, 1, 1}, 1, {1, 1, 1}},
        {0, "d3d_draw_floor", {4, 0, 5, 4, 20, 5, 7, 1, 1}, 0, {0}},
        {0, "d3d_draw_wall", {3, 3, 0, 3, 3, 9, 7, 1, 1}, 0, {0}},
        {1, "d3d_draw_wall", {0, 0, 0, 0, 5, 1, 7, 1, 1}, 1, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        GameStandIns_Calls().texrepeats.clear();
        GameStandIns_Calls().submits.clear();
        GameStandIns_Calls().texrepeat = c.repeatBefore;
        GameStandIns_Calls().texrepeats.push_back(c.repeatBefore);
        S(c.script, c.args);
        EXPECT_EQ(GameStandIns_Calls().submits.size(), c.submits) << c.script;
        EXPECT_EQ(GameStandIns_Calls().texrepeats, c.repeats) << c.script;
        EXPECT_EQ(GameStandIns_Calls().texrepeat, c.repeatBefore);
    }
}

TEST_F(D3DTest, PrimitivesOpenOnceAndEndOnce)
{
    auto& submits = GameStandIns_Calls().submits;
    // A second begin replaces the first: its vertex is not drawn.
    S("d3d_primitive_begin_texture", {4, 7});
    S("d3d_vertex_normal_texture", {9, 9, 9, 0, 0, 1, 0, 0});
    S("d3d_primitive_begin_texture", {5, 2});
    for (int i = 0; i < 3; ++i)
        S("d3d_vertex_normal_texture", {i, 2 * i, 0, 0, 0, 1, 0.5, 0.5});
    S("d3d_primitive_end");
    ASSERT_EQ(submits.size(), 1u);
    EXPECT_EQ(submits[0].kind, 5);
    EXPECT_EQ(submits[0].texture, 2);
    const std::vector<Vertex36> v = Vertices(submits[0]);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[2].x, 2);
    EXPECT_EQ(v[2].y, 4);
    EXPECT_EQ(v[0].u, 0.5f);   // texture 2 covers its whole page
    // The second end finds nothing open: nothing more is drawn and the texture stays.
    S("d3d_primitive_end");
    EXPECT_EQ(submits.size(), 1u);
    EXPECT_EQ(Global("__d3dPrimTex").real(), 2);
}

} // namespace
} // namespace game
