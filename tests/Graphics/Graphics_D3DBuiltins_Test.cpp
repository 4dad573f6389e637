// The legacy 3-D names over the recording GL: which names each kind of game gets from the 3-D
// registrar, and the switches, transforms and lights they reach.
#include "engine/Function/Function_Graphics.h"
#include "engine/Graphics/Graphics_Model3D.h"
#include "engine/Support/Support_Helpers.h"
#include "tests/Graphics/Graphics_GpuFixture.h"
#include "tests/support/Test_Builtins.h"
#include "tests/support/Test_FileAreas.h"

#include <bit>

namespace {

class D3DBuiltinsTest : public BuiltinCallTest {
protected:
    void SetUp() override
    {
        BuiltinCallTest::SetUp();
        FakeGL_Install();
        Gpu_ResetRenderer();
        D3DLights_Reset();
    }
    void TearDown() override
    {
        LayerGameFlag = false;
        D3DLights_Reset();
        Model3D_FreeAll();
        Gpu_FreeRenderer();
        FakeGL_Uninstall();
        BuiltinCallTest::TearDown();
    }
    static bool Registered(const char* name)
    {
        int32_t index = -1;
        return Code_Function_Find(name, &index);
    }
};

TEST_F(D3DBuiltinsTest, EachKindOfGameGetsItsOwnNames)
{
    const char* legacy[] = {"d3d_start", "d3d_set_fog", "Quill_EnableAlphaBlend", "d3d_transform_vertex",
                            "d3d_set_lighting", "d3d_light_define_point", "d3d_light_enable",
                            "d3d_primitive_begin_texture", "d3d_vertex_normal_texture_colour",
                            "d3d_draw_ellipsoid", "d3d_model_load", "d3d_model_floor"};
    const char* layered[] = {"matrix_stack_push", "gpu_set_blendmode", "draw_light_get", "draw_set_lighting",
                             "draw_light_define_direction", "draw_light_enable"};
    for (bool layers : {false, true}) {
        Code_Function_Clear();
        LayerGameFlag = layers;
        D3D_RegisterFunctions();
        for (const char* name : legacy)
            EXPECT_EQ(Registered(name), !layers) << name;
        for (const char* name : layered)
            EXPECT_EQ(Registered(name), layers) << name;
        EXPECT_TRUE(Registered("matrix_build_lookat"));
        // The last name of the layer games' set is the last light definition.
        EXPECT_STREQ(Code_Function_Entry(Code_Function_Count() - 1)->name,
                     layers ? "draw_set_lighting" : "draw_flush");
    }
}

TEST_F(D3DBuiltinsTest, SwitchesTransformsAndLightsReachTheRenderer)
{
    D3D_RegisterFunctions();
    // Fog start and end are cut to 16 bits; the colour is rounded.
    Call("d3d_set_fog", {1, 255.6, 70000, -70000});
    EXPECT_EQ(g_GpuState.GetState(RenderState_FogStart), std::bit_cast<uint32_t>(4464.0f));
    EXPECT_EQ(g_GpuState.GetState(RenderState_FogEnd), std::bit_cast<uint32_t>(-4464.0f));
    EXPECT_EQ(g_GpuState.GetState(RenderState_FogColour), 0xFF000100u);
    Call("draw_enable_alphablend", {0});
    EXPECT_EQ(g_GpuState.GetState(RenderState_BlendEnable), 0u);
    EXPECT_EQ(Real("d3d_start"), 1.0);

    Call("d3d_transform_set_translation", {5, 6, 7});
    const Value p = Call("d3d_transform_vertex", {1, 1, 1});
    ASSERT_EQ(p.length(), 3);
    EXPECT_EQ((std::vector<double>{p.at(0), p.at(1), p.at(2)}), (std::vector<double>{6, 7, 8}));
    EXPECT_EQ(Real("d3d_transform_stack_empty"), 1.0);
    EXPECT_EQ(Real("d3d_transform_stack_push"), 1.0);
    EXPECT_EQ(Real("d3d_transform_stack_empty"), 0.0);
    Call("d3d_transform_set_identity");
    EXPECT_EQ(Real("d3d_transform_stack_pop"), 1.0);
    EXPECT_EQ(Call("d3d_transform_vertex", {0, 0, 0}).at(0), 5.0);

    // The d3d light names share the draw_light_* bodies.
    Call("d3d_light_define_point", {2, 1, 2, 3, 40, 0x00FF00});
    Call("d3d_light_enable", {2, 1});
    Call("d3d_set_lighting", {1});
    EXPECT_EQ(g_ShaderLights.type[2], D3DLight_Point);
    EXPECT_EQ(g_ShaderLights.position[2][3], 40.0f);
    EXPECT_TRUE(Light_IsEnabled(2));
    EXPECT_EQ(g_ShaderLights.lightingEnabled, 1);
    EXPECT_EQ(g_GpuState.GetState(RenderState_Lighting), 1u);
}

TEST_F(D3DBuiltinsTest, ModelsLoadFromTheSaveAreaThenTheBundle)
{
    TestFileAreas areas;
    D3D_RegisterFunctions();
    const double model = Real("d3d_model_create");
    Call("d3d_model_cylinder", {model, 0, 0, 0, 4, 4, 4, 1, 1, 1, 24});
    Call("d3d_model_save", {model, "sub/saved.d3d"});
    EXPECT_EQ(TestFileAreas::Read(areas.save + "sub/saved.d3d").substr(0, 6), "100\n1\n");

    TestFileAreas::Write(areas.bundle + "bundled.d3d", "100\n1\n2 8 0 0 0 0 0 0 0 0 0");
    const struct {
        const char* name;
        double result;
        size_t commands;
    } cases[] = {{"missing.d3d", 0, 1}, {"bundled.d3d", 1, 1}, {"sub/saved.d3d", 1, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(Real("d3d_model_load", {model, c.name}), c.result) << c.name;
        EXPECT_EQ(Model3D_Get(int(model))->commands.size(), c.commands) << c.name;
    }
    EXPECT_TRUE(Logged("d3d_model_load - unable to find file missing.d3d"));
    EXPECT_EQ(Model3D_Get(int(model))->commands[0].kind, ModelCmd_Cylinder);
    Call("d3d_model_load", {model, "bundled.d3d"});
    EXPECT_EQ(Model3D_Get(int(model))->commands[0].values[0], 8.0f);
}

} // namespace
