// Shader programs and resources over the recording GL: build failures, uniform tables and setters,
// samplers, selection, and the default program chosen per draw.
#include "engine/Runner/Runner_FormRecords.h"
#include "tests/Graphics/Graphics_GpuFixture.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "tests/support/Test_Builtins.h"

#include <algorithm>
#include <cstring>

namespace {

class ShaderTest : public BuiltinCallTest {
protected:
    void SetUp() override
    {
        BuiltinCallTest::SetUp();
        FakeGL_Install();
        Gpu_ResetRenderer();
        Shader_RegisterFunctions();
    }
    void TearDown() override
    {
        Gpu_FreeRenderer();
        FakeGL_Uninstall();
        BuiltinCallTest::TearDown();
    }

    // One SHDR record per name, with sources that the fake compiles.
    static void LoadShaders(std::initializer_list<const char*> names)
    {
        static std::vector<DataFileShader> records;
        records.clear();
        for (const char* name : names) {
            DataFileShader s{};
            s.present = true;
            s.name = name;
            s.type = 1;
            s.glslesVertex = "void main() {}";
            s.glslesFragment = "void main() {}";
            records.push_back(s);
        }
        Shader_ReadChunk(records.data(), uint32_t(records.size()));
    }

    // The recorded calls of one name since the last clear.
    static std::vector<GLCall> CallsOf(const char* name)
    {
        std::vector<GLCall> calls;
        for (const GLCall& c : FakeGL_Calls())
            if (c.name == name)
                calls.push_back(c);
        return calls;
    }
};

TEST_F(ShaderTest, FailedCompileKeepsTheGLLog)
{
    FakeGL_FailCompile(GL_FRAGMENT_SHADER, "0:3(1): error: syntax error %s %n");
    LoadShaders({"shd_Broken"});
    const CShaderResource* shader = Shader_Get(0);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->program, -1);
    ASSERT_NE(shader->errorText, nullptr);
    EXPECT_STREQ(shader->errorText, "0:3(1): error: syntax error %s %n");
    EXPECT_TRUE(Logged("Error compiling shader:\n0:3(1): error: syntax error %s %n\n"));
    EXPECT_EQ(Real("shader_is_compiled", {0.0}), 0.0);

    FakeGL_FailCompile(0, "");
    FakeGL_FailLink("link failed");
    LoadShaders({"shd_Unlinked"});
    EXPECT_STREQ(Shader_Get(0)->errorText, "link failed");
    EXPECT_TRUE(Logged("Error linking program:\nlink failed\n"));
    EXPECT_EQ(ShaderProgram_Count(), 0);

    // A shader without sources builds nothing and says so.
    static DataFileShader empty{};
    empty.present = true;
    empty.name = "shd_Empty";
    Shader_ReadChunk(&empty, 1);
    EXPECT_STREQ(Shader_Get(0)->errorText, "Invalid shader");
    EXPECT_TRUE(Logged("Invalid shader (is it marked as incompatible type for this target?) \"shd_Empty\":\n"));
}

TEST_F(ShaderTest, UniformArraysAreSizedAndPadded)
{
    FakeGL_SetActiveUniforms({{"u_Vec4s[0]", GL_FLOAT_VEC4, 2}, {"u_Vec2", GL_FLOAT_VEC2, 1}});
    LoadShaders({"shd_Test"});
    Call("shader_set", {0.0});
    const double vec4s = Real("shader_get_uniform", {0.0, "u_Vec4s"});
    const double vec2 = Real("shader_get_uniform", {0.0, "u_Vec2"});
    EXPECT_EQ(vec4s, 0.0);
    EXPECT_EQ(vec2, 1.0);
    EXPECT_EQ(Real("shader_get_uniform", {0.0, "u_Dropped"}), -1.0);

    // Six values for vec4[2]: two elements, the second completed with zeros.
    FakeGL_Clear();
    Call("shader_set_uniform_f_array", {vec4s, Value::Reals({1, 2, 3, 4, 5, 6})});
    EXPECT_EQ(CallsOf("glUniform4fv"), (std::vector<GLCall>{{"glUniform4fv", {100, 2, 1, 2, 3, 4, 5, 6, 0, 0}}}));

    // Nine values do not fit: a fatal error and nothing sent.
    FakeGL_Clear();
    Call("shader_set_uniform_f_array", {vec4s, Value::Reals({1, 2, 3, 4, 5, 6, 7, 8, 9})});
    EXPECT_TRUE(CallsOf("glUniform4fv").empty());
    EXPECT_TRUE(Logged("shader_set_uniform_f_array: Array too large for shader"));
    EXPECT_TRUE(Error_AbortUnderWay());
    Error_ClearAbort();

    // Three values on a vec2 send two; a handle of -1 sends nothing.
    FakeGL_Clear();
    Call("shader_set_uniform_f", {vec2, 7.0, 8.0, 9.0});
    Call("shader_set_uniform_f", {-1.0, 7.0});
    EXPECT_EQ(CallsOf("glUniform2fv"), (std::vector<GLCall>{{"glUniform2fv", {101, 1, 7, 8}}}));
    EXPECT_TRUE(CallsOf("glUniform1fv").empty());

    Console().clear();
    Call("shader_set_uniform_f_array", {vec4s, 3.0});
    EXPECT_TRUE(Logged("Illegal argument type"));
    Call("shader_set_uniform_f_array", {vec4s, Value::Reals({})});
    EXPECT_TRUE(Logged("Illegal array count"));
}

TEST_F(ShaderTest, SamplersGetStagesWithTheBaseTextureFirst)
{
    FakeGL_SetActiveUniforms(
        {{"s_First", GL_SAMPLER_2D, 1}, {"qx_BaseTexture", GL_SAMPLER_2D, 1}, {"s_Third", GL_SAMPLER_2D, 1}});
    LoadShaders({"shd_Samplers"});
    EXPECT_EQ(Real("shader_get_sampler_index", {0.0, "s_First"}), 1.0);
    EXPECT_EQ(Real("shader_get_sampler_index", {0.0, "qx_BaseTexture"}), 0.0);
    EXPECT_EQ(Real("shader_get_sampler_index", {0.0, "s_Third"}), 2.0);
    EXPECT_EQ(Real("shader_get_sampler_index", {0.0, "s_None"}), -1.0);
    EXPECT_EQ(Shader_Get(0)->baseTextureStage, 0);
    // Each sampler was pointed at its stage once, at link.
    EXPECT_EQ(CallsOf("glUniform1i"),
              (std::vector<GLCall>{{"glUniform1i", {100, 1}}, {"glUniform1i", {101, 0}}, {"glUniform1i", {102, 2}}}));
}

TEST_F(ShaderTest, SelectionAppliesOnceAndBadHandlesAreRefused)
{
    LoadShaders({"shd_A", "shd_B"});
    EXPECT_EQ(Real("shader_current"), -1.0);
    FakeGL_Clear();
    const int flushes = g_DrawBatch.flushCount;
    Call("shader_set", {-1.0});
    EXPECT_TRUE(FakeGL_Calls().empty());

    Call("shader_set", {1.0});
    Call("shader_set", {1.0});
    EXPECT_EQ(Real("shader_current"), 1.0);
    EXPECT_EQ(CallsOf("glUseProgram").size(), 1u);
    EXPECT_EQ(Shader_Current(), Shader_Get(1));
    EXPECT_EQ(g_DrawBatch.flushCount, flushes);

    Call("shader_set", {5.0});
    EXPECT_TRUE(Logged("Illegal shader handle"));
    EXPECT_EQ(Real("shader_current"), 1.0);
    EXPECT_EQ(Text("shader_get_name", {1.0}), "shd_B");
    Call("shader_get_name", {9.0});
    EXPECT_TRUE(Logged("Illegal shader index 9"));
    Error_ClearAbort();

    Call("shader_reset", {0.0});
    EXPECT_EQ(Real("shader_current"), -1.0);
    EXPECT_EQ(Shader_Current(), nullptr);
    EXPECT_EQ(Shader_FindByName("shd_A"), 0);
}

TEST_F(ShaderTest, DefaultProgramFollowsFogAlphaTestAndLayout)
{
    DefaultShader_BuildAll();
    for (int e = 0; e < kDefaultProgramCount; ++e)
        ASSERT_GE(g_DefaultPrograms[e], 0) << e;
    g_GpuState.ApplyDirty();
    struct Case {
        bool fog, alphaTest;
        int layout;
        int entry;
    } cases[] = {
        {true, false, 24, 1}, {true, false, 16, 9}, {false, true, 24, 2}, {true, true, 36, 7}, {false, false, 16, 8},
    };
    for (const Case& c : cases) {
        Gfx_SetFog(c.fog, 0xFF0000, 10, 10);
        Gfx_SetAlphaTest(c.alphaTest);
        g_GpuState.ApplyDirty();
        EXPECT_EQ(Batch_BindProgram(c.layout), ShaderProgram_Get(g_DefaultPrograms[c.entry])) << c.entry;
        Batch_DisableAttributes();
    }

    // A user format of position and colour draws with the untextured programs.
    Gfx_SetFog(false, 0, 0, 0);
    Gfx_SetAlphaTest(false);
    g_GpuState.ApplyDirty();
    VertexFormat_RegisterFunctions();
    Call("vertex_format_begin");
    Call("vertex_format_add_position");
    Call("vertex_format_add_colour");
    const int format = int(Real("vertex_format_end"));
    EXPECT_EQ(Batch_BindProgram(format), ShaderProgram_Get(g_DefaultPrograms[8]));
    Batch_DisableAttributes();
}

TEST_F(ShaderTest, OpaqueWhiteVerticesDrawTheTexelWithoutTheColourMultiply)
{
    DefaultShader_BuildAll();
    struct Case {
        bool fog, alphaTest;
        int layout;
        int entry;
        bool untinted;   // an untinted program in place of the entry's
    } cases[] = {
        {false, false, 24, 0, true}, {true, true, 24, 3, true}, {false, false, 36, 4, false}, {false, false, 16, 8, false},
    };
    for (const Case& c : cases) {
        Gfx_SetFog(c.fog, 0xFF0000, 10, 10);
        Gfx_SetAlphaTest(c.alphaTest);
        g_GpuState.ApplyDirty();
        const ShaderProgram* tinted = ShaderProgram_Get(g_DefaultPrograms[c.entry]);
        const ShaderProgram* chosen = Batch_BindProgram(c.layout, true);
        Batch_DisableAttributes();
        ASSERT_NE(chosen, nullptr) << c.entry;
        EXPECT_EQ(chosen != tinted, c.untinted) << c.entry;
        EXPECT_EQ(std::string(chosen->fragmentSource).find("colour = texture2D(") != std::string::npos, c.untinted)
            << c.entry;
        EXPECT_EQ(std::string(chosen->fragmentSource).find("#define USE_FOG") != std::string::npos, c.fog) << c.entry;
        // Built once.
        EXPECT_EQ(Batch_BindProgram(c.layout, true), chosen) << c.entry;
        Batch_DisableAttributes();
    }

    // The batch picks it only when every vertex is opaque white.
    Gfx_SetFog(false, 0, 0, 0);
    Gfx_SetAlphaTest(false);
    g_GpuState.ApplyDirty();
    const double tinted = ShaderProgram_Get(g_DefaultPrograms[0])->program;
    const double untinted = Batch_BindProgram(24, true)->program;
    Batch_DisableAttributes();
    for (uint32_t last : {0xFFFFFFFFu, 0xFEFFFFFFu, 0xFFFFFF00u}) {
        Batch_Flush();
        auto* v = static_cast<Vertex24*>(Batch_Alloc(PrimType_TriangleList, nullptr, 24, 3));
        ASSERT_NE(v, nullptr);
        for (int i = 0; i < 3; ++i)
            v[i] = Vertex24{0.0f, 0.0f, 0.0f, i == 2 ? last : 0xFFFFFFFFu, 0.0f, 0.0f};
        ShaderProgram_Use(-1);
        FakeGL_Clear();
        Batch_Flush();
        const std::vector<GLCall>& calls = FakeGL_Calls();
        const bool usesUntinted = std::count(calls.begin(), calls.end(), GLCall{"glUseProgram", {untinted}}) > 0;
        const bool usesTinted = std::count(calls.begin(), calls.end(), GLCall{"glUseProgram", {tinted}}) > 0;
        EXPECT_EQ(usesUntinted, last == 0xFFFFFFFFu) << std::hex << last;
        EXPECT_EQ(usesTinted, last != 0xFFFFFFFFu) << std::hex << last;
    }
}

TEST_F(ShaderTest, DefaultSourcesCarryTheVariantDefines)
{
    char* text = DefaultShader_BuildSource(3 | 2 << 2, "P\n", "C\n", "B\n", true);
    EXPECT_STREQ(text, "P\n#define USE_FOG\n#define USE_ALPHATEST\n#define MAX_VS_LIGHTS 4\nC\nB\n");
    MEM_FREE(text);
    text = DefaultShader_BuildSource(0, "P\n", "C\n", "B\n", false);
    EXPECT_STREQ(text, "P\nC\nB\n");
    MEM_FREE(text);
}

} // namespace
