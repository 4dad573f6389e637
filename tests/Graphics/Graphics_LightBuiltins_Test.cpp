// The light definition built-ins over the recording GL: the shader-side light state, the
// renderer's light records, the read-back and what the default lit programs receive.
#include "engine/Function/Function_Graphics.h"
#include "tests/Graphics/Graphics_GpuFixture.h"
#include "tests/support/Test_Builtins.h"

namespace {

class LightBuiltinsTest : public BuiltinCallTest {
protected:
    void SetUp() override
    {
        BuiltinCallTest::SetUp();
        g_ErrorHeadless = true;
        FakeGL_Install();
        Gpu_ResetRenderer();
        D3DLights_Reset();
        Gpu_RegisterFunctions();
        Light_RegisterFunctions();
    }
    void TearDown() override
    {
        D3DLights_Reset();
        Gpu_FreeRenderer();
        FakeGL_Uninstall();
        g_ErrorHeadless = false;
        BuiltinCallTest::TearDown();
    }
    static std::vector<double> Shader4(const float (&v)[4]) { return {v[0], v[1], v[2], v[3]}; }
    static std::vector<double> LightGet(int index)
    {
        const Value v = Call("draw_light_get", {index});
        std::vector<double> out;
        for (int i = 0; i < v.length(); ++i)
            out.push_back(v.at(i));
        return out;
    }
};

TEST_F(LightBuiltinsTest, DirectionalThenPointAtOneIndex)
{
    Call("draw_light_define_direction", {0, 0, 0, 2, 0x00FF00});
    EXPECT_EQ(Shader4(g_ShaderLights.direction[0]), (std::vector<double>{0, 0, -1, 1}));
    for (int k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(g_ShaderLights.colour[0][k], k == 0 || k == 2 ? 0.0f : 1.0f) << k;
    EXPECT_EQ(Shader4(g_ShaderLights.position[0]), (std::vector<double>{0, 0, 0, 0}));
    // The colour reads back as it was given, with an opaque alpha.
    EXPECT_EQ(LightGet(0), (std::vector<double>{0, 0, 0, 0, -1, 1, double(0xFF00FF00u)}));
    // The renderer's record keeps the normalised direction, not negated, with opaque colour.
    const D3DLight& r = g_D3DLights[0];
    EXPECT_EQ(r.type, D3DLight_Directional);
    EXPECT_EQ(r.colour, 0xFF00FF00u);
    EXPECT_EQ((std::vector<double>{r.x, r.y, r.z, r.w, r.range}), (std::vector<double>{0, 0, 1, 0, 1000000}));

    Call("draw_light_define_point", {0, 10, 20, 30, 0, 0x0000FF});
    EXPECT_EQ(Shader4(g_ShaderLights.direction[0]), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(Shader4(g_ShaderLights.position[0]), (std::vector<double>{10, 20, 30, 0}));
    EXPECT_EQ(LightGet(0), (std::vector<double>{0, 1, 10, 20, 30, 0, double(0xFF0000FFu)}));
    EXPECT_EQ(r.type, D3DLight_Point);
    EXPECT_EQ((std::vector<double>{r.x, r.y, r.z, r.w}), (std::vector<double>{10, 20, 30, 1}));
    EXPECT_FLOAT_EQ(r.range, 0.001f);   // a range of 0 keeps a tiny reach

    Call("draw_light_define_ambient", {0x102030});
    EXPECT_EQ(Real("draw_light_get_ambient"), double(0x102030));
    EXPECT_FLOAT_EQ(g_D3DAmbient[0], 0x30 / 255.0f);
    EXPECT_EQ(g_D3DAmbient[3], 1.0f);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LightBuiltinsTest, OutOfRangeIndicesChangeNothing)
{
    Call("draw_light_define_point", {7, 1, 2, 3, 50, 0xFFFFFF});
    const std::vector<double> before = LightGet(7);
    const struct {
        const char* name;
        std::vector<Value> args;
    } cases[] = {
        {"draw_light_define_direction", {8, 1, 0, 0, 0xFF}},
        {"draw_light_define_direction", {-1, 1, 0, 0, 0xFF}},
        {"draw_light_define_point", {8, 5, 5, 5, 9, 0xFF}},
        {"draw_light_enable", {-1, 1}},
        {"draw_light_enable", {8, 1}},
    };
    for (const auto& c : cases) {
        Call(c.name, c.args);
        EXPECT_EQ(TakeReports(), (std::vector<std::string>{
                                     "Light index out of range - must be between 0 and 7 (inclusive)"}))
            << c.name;
    }
    EXPECT_EQ(LightGet(7), before);
    EXPECT_EQ(g_D3DLightEnabledMask, 0u);
    for (int i = 0; i < kD3DLightCount; ++i)
        EXPECT_EQ(g_ShaderLights.enabled[i], 0) << i;
}

TEST_F(LightBuiltinsTest, EnablingALightLeavesLightingOff)
{
    Call("draw_light_define_direction", {3, 1, 0, 0, 0xFFFFFF});
    Call("draw_light_enable", {3, 1});
    EXPECT_EQ(LightGet(3)[0], 1.0);
    EXPECT_TRUE(Light_IsEnabled(3));
    EXPECT_EQ(Real("draw_get_lighting"), 0.0);
    EXPECT_EQ(g_GpuState.GetState(RenderState_Lighting), 0u);
    Call("draw_set_lighting", {1});
    EXPECT_EQ(Real("draw_get_lighting"), 1.0);
    EXPECT_EQ(g_GpuState.GetState(RenderState_Lighting), 1u);
    Call("draw_light_enable", {3, 0});
    EXPECT_FALSE(Light_IsEnabled(3));
    EXPECT_EQ(Real("draw_get_lighting"), 1.0);
}

TEST_F(LightBuiltinsTest, LitProgramReceivesTheEnabledLightsInOrder)
{
    FakeGL_SetActiveUniforms({{"u_LightEnv.ambientcol", GL_FLOAT_VEC4, 1},
                              {"u_LightEnv.m_dirLights_dir[0]", GL_FLOAT_VEC4, 8},
                              {"u_LightEnv.m_dirLights_diffusecol[0]", GL_FLOAT_VEC4, 8}});
    DefaultShader_BuildAll();
    // Three enabled directional lights (one disabled between them) and lighting on: four slots.
    Call("draw_light_define_direction", {0, 0, 0, 1, 0x0000FF});
    Call("draw_light_define_direction", {1, 0, 1, 0, 0x00FF00});
    Call("draw_light_define_direction", {5, 3, 0, 0, 0xFF0000});
    Call("draw_light_define_direction", {6, 0, 0, -4, 0xFFFFFF});
    for (int i : {0, 5, 6})
        Call("draw_light_enable", {i, 1});
    Call("draw_light_define_ambient", {0x000080});
    Call("draw_set_lighting", {1});
    g_GpuState.ApplyDirty();
    FakeGL_Clear();
    EXPECT_EQ(Batch_BindProgram(36), ShaderProgram_Get(g_DefaultPrograms[12 + (2 << 2)]));
    Batch_DisableAttributes();
    std::vector<std::vector<double>> uploads;
    for (const GLCall& c : FakeGL_Calls())
        if (c.name == "glUniform4fv")
            uploads.push_back(c.args);
    const std::vector<std::vector<double>> expected = {
        {100, 1, 128 / 255.0f, 0, 0, 1},
        {101, 4, 0, 0, 1, 1000000, 1, 0, 0, 1000000, 0, 0, -1, 1000000, 0, 1, 0, 1},
        {102, 4, 1, 0, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0},
    };
    EXPECT_EQ(uploads, expected);
}

} // namespace
