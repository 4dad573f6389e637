// The gpu_* built-ins over the recording GL: blend modes, fog, sampler states and the state map.
#include "engine/Function/Function_Data_Structures/Ds_AsyncMap.h"
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Function/Function_Graphics.h"
#include "tests/Graphics/Graphics_GpuFixture.h"
#include "tests/support/Test_Builtins.h"

#include <cstring>

namespace {

class GpuBuiltinsTest : public GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        Ds_Init();
        Code_Function_Clear();
        Test_ClearErrors();
        Test_SetThrowOnFatal(false);
        Gpu_RegisterFunctions();
    }
    void TearDown() override
    {
        Test_SetThrowOnFatal(true);
        Test_ClearErrors();
        Error_ClearAbort();
        Code_Function_Clear();
        Ds_Free();
        GpuTest::TearDown();
    }
    static Value Call(const char* name, std::initializer_list<Value> args = {})
    {
        return Test_CallBuiltin(name, args.begin(), args.size());
    }
    static double Real(const char* name, std::initializer_list<Value> args = {}) { return Call(name, args).real(); }
};

TEST_F(GpuBuiltinsTest, BlendModesReadBack)
{
    const struct {
        std::initializer_list<Value> ext;
        const char* setter;
        double mode;
    } cases[] = {
        {{7}, "gpu_set_blendmode", 0},
        {{1}, "gpu_set_blendmode", 1},
        {{3}, "gpu_set_blendmode", 3},
        {{5, 6, 5, 6}, "gpu_set_blendmode_ext_sepalpha", 0},
        {{5, 7}, "gpu_set_blendmode_ext", -1},
        {{5, 6, 5, 2}, "gpu_set_blendmode_ext_sepalpha", -1},
    };
    for (const auto& c : cases) {
        Test_CallBuiltin(c.setter, c.ext.begin(), c.ext.size());
        EXPECT_EQ(Real("gpu_get_blendmode"), c.mode) << c.setter;
    }
    EXPECT_EQ(g_GpuState.GetState(RenderState_SepAlphaEnable), 1u);
    Call("gpu_set_blendmode_ext", {Value::Reals({1, 2, 3})});   // an array of at least two
    EXPECT_EQ(g_GpuState.GetState(RenderState_DestBlend), 2u);
    EXPECT_EQ(g_GpuState.GetState(RenderState_SepAlphaEnable), 0u);
}

TEST_F(GpuBuiltinsTest, FogAndSamplers)
{
    Call("gpu_set_fog", {1, 255, 10, 100});
    const Value fog = Call("gpu_get_fog");
    ASSERT_EQ(fog.length(), 4);
    EXPECT_EQ(fog.at(0), 1);
    EXPECT_EQ(fog.at(1), 4278190335.0);
    EXPECT_EQ(fog.at(2), 10);
    EXPECT_EQ(fog.at(3), 100);
    Call("gpu_set_fog", {0, 0, 0, 0});
    EXPECT_EQ(Call("gpu_get_fog").at(1), 4278190335.0);   // only the enable changes
    EXPECT_EQ(Call("gpu_get_fog").at(0), 0);

    Call("gpu_set_texrepeat", {1});
    for (int stage = 0; stage < kTextureStageCount; ++stage)
        EXPECT_EQ(g_GpuState.GetStageState(stage, SamplerState_AddressV), 0u) << stage;
    EXPECT_EQ(Real("gpu_get_texrepeat"), 1);
    const uint32_t aniso = g_GpuState.GetStageState(0, SamplerState_MaxAniso);
    Call("gpu_set_tex_max_aniso", {0});
    Call("gpu_set_tex_max_aniso", {17});
    EXPECT_EQ(g_GpuState.GetStageState(0, SamplerState_MaxAniso), aniso);
    EXPECT_TRUE(Gpu_ConsoleHas("gpu_set_tex_max_aniso() - value must be between 1 and 16"));
    EXPECT_EQ(Real("gpu_get_texfilter_ext", {8}), 0);
    EXPECT_EQ(Real("gpu_get_tex_max_aniso_ext", {8}), -1);
}

// Reading the state into a map and setting it back changes nothing; single keys reach one stage.
TEST_F(GpuBuiltinsTest, StateMapRoundTrips)
{
    // Distinct values everywhere so a key sent to the wrong state shows.
    for (int i = 1; i < kRenderStateCount; ++i)
        g_GpuState.SetState(i, uint32_t(i * 3));
    g_GpuState.SetState(RenderState_FogStart, 0x41200000u);   // 10.0f
    g_GpuState.SetState(RenderState_FogEnd, 0x42c80000u);     // 100.0f
    for (int stage = 0; stage < kTextureStageCount; ++stage)
        for (int s = 0; s < kSamplerStateCount; ++s)
            g_GpuState.SetStageState(stage, s, uint32_t(stage * 16 + s + 1));
    for (int stage = 0; stage < kTextureStageCount; ++stage)
        for (int s : {SamplerState_MinMip, SamplerState_MaxMip, SamplerState_MipBias})
            g_GpuState.SetStageState(stage, s, 0x3f800000u + uint32_t(stage));   // floats near 1
    uint32_t render[kRenderStateCount], stages[kTextureStageCount][kSamplerStateCount];
    for (int i = 0; i < kRenderStateCount; ++i)
        render[i] = g_GpuState.GetState(i);
    for (int stage = 0; stage < kTextureStageCount; ++stage)
        for (int s = 0; s < kSamplerStateCount; ++s)
            stages[stage][s] = g_GpuState.GetStageState(stage, s);

    const double map = Real("gpu_get_state");
    ASSERT_GE(map, 0);
    EXPECT_EQ(DsMap_GetMap(int32_t(map))->Size(), 98);
    // Scramble, then restore from the map.
    for (int i = 1; i < kRenderStateCount; ++i)
        g_GpuState.SetState(i, 7777);
    for (int stage = 0; stage < kTextureStageCount; ++stage)
        for (int s = 0; s < kSamplerStateCount; ++s)
            g_GpuState.SetStageState(stage, s, 7777);
    Call("gpu_set_state", {map});
    const int mapped[] = {1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 17, 18, 24, 33, 34, 35};
    for (int i : mapped)
        EXPECT_EQ(g_GpuState.GetState(i), render[i]) << "render state " << i;
    for (int stage = 0; stage < kTextureStageCount; ++stage)
        for (int s = 0; s < kSamplerStateCount; ++s)
            EXPECT_EQ(g_GpuState.GetStageState(stage, s), stages[stage][s]) << stage << " " << s;

    // A stage digit picks the stage; no digit is stage 0; stage 9 is no stage.
    const int32_t keys = DsMap_CreateWithValues(0, nullptr);
    CDsMap* single = DsMap_GetMap(keys);
    single->AddKeyValue("maxaniso3", nullptr, 4);
    single->AddKeyValue("maxaniso", nullptr, 5);
    single->AddKeyValue("maxaniso9", nullptr, 6);
    single->AddKeyValue("nothing", nullptr, 7);
    Call("gpu_set_state", {keys});
    for (int stage = 0; stage < kTextureStageCount; ++stage) {
        const uint32_t expected = stage == 3 ? 4u : stage == 0 ? 5u : stages[stage][SamplerState_MaxAniso];
        EXPECT_EQ(g_GpuState.GetStageState(stage, SamplerState_MaxAniso), expected) << stage;
    }
}

} // namespace
