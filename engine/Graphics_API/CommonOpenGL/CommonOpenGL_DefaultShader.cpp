// The default programs: their GLSL ES texts, building them, and choosing one per draw.
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_DefaultShader.h"

#include "engine/Graphics/Graphics_Draw.h"
#include "engine/Graphics/Graphics_Lights.h"
#include "engine/Graphics/Graphics_Transform.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Entry.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_RenderState.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Shader.h"
#include "engine/Platform/Platform_MemoryManager.h"

#include <cstdio>
#include <cstring>

int g_DefaultPrograms[kDefaultProgramCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                               -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

namespace {

const char kVertexPrefix[] = "#define LOWPREC lowp\n";

const char kVertexCommon[] =
    "#define MATRIX_VIEW 0\n"
    "#define MATRIX_PROJECTION 1\n"
    "#define MATRIX_WORLD 2\n"
    "#define MATRIX_WORLD_VIEW 3\n"
    "#define MATRIX_WORLD_VIEW_PROJECTION 4\n"
    "#define MATRICES_MAX 5\n"
    "uniform mat4 qx_Matrices[MATRICES_MAX];\n"
    "uniform bool qx_LightingEnabled;\n"
    "uniform bool qx_VS_FogEnabled;\n"
    "uniform float qx_FogStart;\n"
    "uniform float qx_RcpFogRange;\n"
    "#ifndef MAX_VS_LIGHTS\n"
    "#define MAX_VS_LIGHTS 8\n"
    "#endif\n"
    "#define MIRROR_WIN32_LIGHTING_EQUATION\n"
    "struct LightEnv {\n"
    "    vec4 ambientcol;\n"
    "    vec4 m_dirLights_dir[MAX_VS_LIGHTS];\n"
    "    vec4 m_dirLights_diffusecol[MAX_VS_LIGHTS];\n"
    "    vec4 m_pointLights_posrange[MAX_VS_LIGHTS];\n"
    "    vec4 m_pointLights_diffusecol[MAX_VS_LIGHTS];\n"
    "};\n"
    "uniform LightEnv u_LightEnv;\n"
    "float CalcFogFactor(vec4 pos)\n"
    "{\n"
    "#ifdef USE_FOG\n"
    "    vec4 viewpos = qx_Matrices[MATRIX_WORLD_VIEW] * pos;\n"
    "    return (viewpos.z - qx_FogStart) * qx_RcpFogRange;\n"
    "#else\n"
    "    return 0.0;\n"
    "#endif\n"
    "}\n"
    "vec4 DoDirLight(vec3 ws_normal, vec4 dir, vec4 diffusecol)\n"
    "{\n"
    "    return max(0.0, dot(ws_normal, dir.xyz)) * diffusecol;\n"
    "}\n"
    "vec4 DoPointLight(vec3 ws_pos, vec3 ws_normal, vec4 posrange, vec4 diffusecol)\n"
    "{\n"
    "    vec3 diffvec = ws_pos - posrange.xyz;\n"
    "    float veclen = length(diffvec);\n"
    "    diffvec /= veclen;\n"
    "    float atten = veclen < posrange.w ? 1.0 : 0.0;\n"
    "    return max(0.0, dot(ws_normal, diffvec)) * atten * diffusecol;\n"
    "}\n"
    "vec4 DoLighting(vec4 vertexcolour, vec4 objectspacepos, vec3 objectspacenormal)\n"
    "{\n"
    "    vec3 ws_normal = -normalize((qx_Matrices[MATRIX_WORLD] * vec4(objectspacenormal, 0.0)).xyz);\n"
    "    vec3 ws_pos = (qx_Matrices[MATRIX_WORLD] * objectspacepos).xyz;\n"
    "    vec4 accumcol = vec4(0.0);\n"
    "    for (int i = 0; i < MAX_VS_LIGHTS; i++)\n"
    "        accumcol += DoDirLight(ws_normal, u_LightEnv.m_dirLights_dir[i], u_LightEnv.m_dirLights_diffusecol[i]);\n"
    "    for (int i = 0; i < MAX_VS_LIGHTS; i++)\n"
    "        accumcol += DoPointLight(ws_pos, ws_normal, u_LightEnv.m_pointLights_posrange[i],\n"
    "                                 u_LightEnv.m_pointLights_diffusecol[i]);\n"
    "    accumcol *= vertexcolour;\n"
    "    accumcol += u_LightEnv.ambientcol;\n"
    "    accumcol = min(vec4(1.0), accumcol);\n"
    "    accumcol.a = vertexcolour.a;\n"
    "    return accumcol;\n"
    "}\n";

const char kFragmentPrefix[] =
    "precision mediump float;\n"
    "#define HIGHPREC highp\n"
    "#define LOWPREC lowp\n";

const char kFragmentCommon[] =
    "uniform sampler2D qx_BaseTexture;\n"
    "uniform bool qx_PS_FogEnabled;\n"
    "uniform LOWPREC vec4 qx_FogColour;\n"
    "uniform bool qx_AlphaTestEnabled;\n"
    "uniform LOWPREC float qx_AlphaRefValue;\n"
    "void DoAlphaTest(vec4 colour)\n"
    "{\n"
    "#ifdef USE_ALPHATEST\n"
    "    if (colour.a <= qx_AlphaRefValue)\n"
    "        discard;\n"
    "#endif\n"
    "}\n"
    "vec4 DoFog(vec4 colour, float fogval)\n"
    "{\n"
    "#ifdef USE_FOG\n"
    "    return vec4(mix(colour.rgb, qx_FogColour.rgb, clamp(fogval, 0.0, 1.0)), colour.a);\n"
    "#else\n"
    "    return colour;\n"
    "#endif\n"
    "}\n";

const char kVertexTextured[] =
    "attribute vec3 in_Position;\n"
    "attribute vec2 in_TextureCoord;\n"
    "attribute LOWPREC vec4 in_Colour;\n"
    "varying vec2 v_vTexcoord;\n"
    "varying LOWPREC vec4 v_vColour;\n"
    "varying float v_fFog;\n"
    "void main()\n"
    "{\n"
    "    vec4 pos = vec4(in_Position, 1.0);\n"
    "    gl_Position = qx_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * pos;\n"
    "    gl_PointSize = 1.0;\n"
    "    v_fFog = CalcFogFactor(pos);\n"
    "    v_vColour = in_Colour;\n"
    "    v_vTexcoord = in_TextureCoord;\n"
    "}\n";

const char kVertexUntextured[] =
    "attribute vec3 in_Position;\n"
    "attribute LOWPREC vec4 in_Colour;\n"
    "varying LOWPREC vec4 v_vColour;\n"
    "varying float v_fFog;\n"
    "void main()\n"
    "{\n"
    "    vec4 pos = vec4(in_Position, 1.0);\n"
    "    gl_Position = qx_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * pos;\n"
    "    gl_PointSize = 1.0;\n"
    "    v_fFog = CalcFogFactor(pos);\n"
    "    v_vColour = in_Colour;\n"
    "}\n";

const char kVertexLit[] =
    "attribute vec3 in_Position;\n"
    "attribute vec3 in_Normal;\n"
    "attribute vec2 in_TextureCoord;\n"
    "attribute LOWPREC vec4 in_Colour;\n"
    "varying vec2 v_vTexcoord;\n"
    "varying LOWPREC vec4 v_vColour;\n"
    "varying float v_fFog;\n"
    "void main()\n"
    "{\n"
    "    vec4 pos = vec4(in_Position, 1.0);\n"
    "    gl_Position = qx_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * pos;\n"
    "    gl_PointSize = 1.0;\n"
    "    v_fFog = CalcFogFactor(pos);\n"
    "    v_vColour = DoLighting(in_Colour, pos, in_Normal);\n"
    "    v_vTexcoord = in_TextureCoord;\n"
    "}\n";

const char kFragmentTextured[] =
    "varying HIGHPREC vec2 v_vTexcoord;\n"
    "varying LOWPREC vec4 v_vColour;\n"
    "varying float v_fFog;\n"
    "void main()\n"
    "{\n"
    "    vec4 colour = v_vColour * texture2D(qx_BaseTexture, v_vTexcoord);\n"
    "    DoAlphaTest(colour);\n"
    "    colour = DoFog(colour, v_fFog);\n"
    "    gl_FragColor = colour;\n"
    "}\n";

// The textured body for vertices that are all opaque white: the texel as it is.
const char kFragmentUntinted[] =
    "varying HIGHPREC vec2 v_vTexcoord;\n"
    "varying float v_fFog;\n"
    "void main()\n"
    "{\n"
    "    vec4 colour = texture2D(qx_BaseTexture, v_vTexcoord);\n"
    "    DoAlphaTest(colour);\n"
    "    colour = DoFog(colour, v_fFog);\n"
    "    gl_FragColor = colour;\n"
    "}\n";

// Untinted variants of the unlit textured programs (fog, alpha test), built at first use.
int g_UntintedPrograms[4] = {-1, -1, -1, -1};

const char kFragmentUntextured[] =
    "varying LOWPREC vec4 v_vColour;\n"
    "varying float v_fFog;\n"
    "void main()\n"
    "{\n"
    "    vec4 colour = v_vColour;\n"
    "    DoAlphaTest(colour);\n"
    "    colour = DoFog(colour, v_fFog);\n"
    "    gl_FragColor = colour;\n"
    "}\n";

// The uploaded light count and light class by the larger of the enabled directional and point
// light counts.
const int kLightsUploaded[9] = {1, 1, 2, 4, 4, 8, 8, 8, 8};
const int kLightClass[9] = {0, 0, 1, 2, 2, 3, 3, 3, 3};

enum { Attr_Position = 1, Attr_Colour = 2, Attr_TextureCoord = 4, Attr_Normal = 8 };

int g_Enabled[16];
int g_EnabledCount;

void Enable(int location)
{
    if (location < 0 || g_EnabledCount >= 16)
        return;
    g_GL.EnableVertexAttribArray(GLuint(location));
    g_Enabled[g_EnabledCount++] = location;
}

int AttributeSet(int layout)
{
    if (layout & kVertexFormatIdBit) {
        const VertexFormat* format = VertexFormat_Find(layout);
        if (!format)
            return 0;
        int set = 0;
        if (format->usageMask & (1 << VFUsage_Position))
            set |= Attr_Position;
        if (format->usageMask & (1 << VFUsage_Colour))
            set |= Attr_Colour;
        if (format->usageMask & (1 << VFUsage_TextureCoord))
            set |= Attr_TextureCoord;
        if (format->usageMask & (1 << VFUsage_Normal))
            set |= Attr_Normal;
        return set;
    }
    if (layout == 16)
        return Attr_Position | Attr_Colour;
    if (layout == 24)
        return Attr_Position | Attr_Colour | Attr_TextureCoord;
    return Attr_Position | Attr_Colour | Attr_TextureCoord | Attr_Normal;
}

int BuildVariant(int variant, const char* vertexBody, const char* fragmentBody, bool lit)
{
    char* vertex = DefaultShader_BuildSource(variant, kVertexPrefix, kVertexCommon, vertexBody, lit);
    char* fragment = DefaultShader_BuildSource(variant, kFragmentPrefix, kFragmentCommon, fragmentBody, false);
    const int program = ShaderProgram_Add(vertex, fragment, nullptr, 0, nullptr);
    MEM_FREE(vertex);
    MEM_FREE(fragment);
    return program;
}

// Entries: 0-3 unlit textured, 4-7 unlit textured for the 36-byte layout, 8-11 untextured, 12-27 lit.
void Build(int entry)
{
    const bool lit = entry >= 12;
    const char* vertexBody = lit ? kVertexLit : entry >= 8 ? kVertexUntextured : kVertexTextured;
    const char* fragmentBody = entry >= 8 && !lit ? kFragmentUntextured : kFragmentTextured;
    g_DefaultPrograms[entry] = BuildVariant(lit ? entry - 12 : entry & 3, vertexBody, fragmentBody, lit);
}

// The entry's program, built at its first use: a start compiles only what its frames draw with.
ShaderProgram* DefaultProgram(int entry)
{
    if (g_DefaultPrograms[entry] == -1)
        Build(entry);
    return ShaderProgram_Get(g_DefaultPrograms[entry]);
}

ShaderProgram* UntintedProgram(int variant)
{
    if (g_UntintedPrograms[variant] == -1)
        g_UntintedPrograms[variant] = BuildVariant(variant, kVertexTextured, kFragmentUntinted, false);
    return ShaderProgram_Get(g_UntintedPrograms[variant]);
}

} // namespace

char* DefaultShader_BuildSource(int variant, const char* prefix, const char* common, const char* body, bool lit)
{
    char defines[96] = {};
    int n = 0;
    if (variant & 1)
        n += std::snprintf(defines + n, sizeof defines - size_t(n), "#define USE_FOG\n");
    if (variant & 2)
        n += std::snprintf(defines + n, sizeof defines - size_t(n), "#define USE_ALPHATEST\n");
    if (lit)
        std::snprintf(defines + n, sizeof defines - size_t(n), "#define MAX_VS_LIGHTS %d\n", 1 << ((variant >> 2) & 3));
    const size_t length = std::strlen(prefix) + std::strlen(defines) + std::strlen(common) + std::strlen(body) + 1;
    char* text = static_cast<char*>(MEM_ALLOC(length));
    std::snprintf(text, length, "%s%s%s%s", prefix, defines, common, body);
    return text;
}

void DefaultShader_BuildAll()
{
    for (int e = 0; e < kDefaultProgramCount; ++e)
        if (g_DefaultPrograms[e] == -1)
            Build(e);
}

void DefaultShader_ResetTable()
{
    for (int& entry : g_DefaultPrograms)
        entry = -1;
    for (int& entry : g_UntintedPrograms)
        entry = -1;
}

const ShaderProgram* Batch_BindProgram(int layout, bool untinted)
{
    g_EnabledCount = 0;
    const int set = AttributeSet(layout);
    const ShaderProgram* program = ShaderProgram_Get(ShaderProgram_Current());
    bool lit = false;
    int lightCount = 0;
    if (program) {
        ShaderProgram_Use(program->program);
    } else {
        const int variant = (g_GLFogEnabled ? 1 : 0) | (g_GLAlphaTestEnabled ? 2 : 0);
        int entry = -1;
        if (set == (Attr_Position | Attr_Colour | Attr_TextureCoord | Attr_Normal)) {
            if (g_GLLightingEnabled) {
                const int enabled = Light_EnabledCount();
                lightCount = kLightsUploaded[enabled];
                entry = 12 + (variant | kLightClass[enabled] << 2);
                lit = true;
            } else {
                entry = 4 + variant;
            }
        } else if (set == (Attr_Position | Attr_Colour | Attr_TextureCoord)) {
            entry = variant;
        } else if (set == (Attr_Position | Attr_Colour)) {
            entry = 8 + variant;
        }
        ShaderProgram* chosen = untinted && entry >= 0 && entry < 4 ? UntintedProgram(entry) : nullptr;
        if (!chosen && entry >= 0)
            chosen = DefaultProgram(entry);
        if (!chosen)
            return nullptr;
        ShaderProgram_Use(chosen->program);
        if (chosen->matrixStamp != g_MatrixGeneration) {
            if (chosen->uniformLocations[SU_Matrices] >= 0)
                g_GL.UniformMatrix4fv(chosen->uniformLocations[SU_Matrices], MatrixSlot_Count, GL_FALSE,
                                      &g_Matrices[0][0]);
            chosen->matrixStamp = g_MatrixGeneration;
        }
        program = chosen;
    }
    if (g_GLFogEnabled)
        DefaultShader_UploadFog(program);
    if (g_GLAlphaTestEnabled) {
        if (program->uniformLocations[SU_AlphaTestEnabled] >= 0)
            g_GL.Uniform1i(program->uniformLocations[SU_AlphaTestEnabled], 1);
        const float ref = float(g_GLAlphaTestRef) / 255.0f;
        GL_UploadFloatVectors(program->uniformLocations[SU_AlphaRefValue], 1, 1, &ref);
    }
    if (lit)
        DefaultShader_UploadLights(program, lightCount);

    const VertexFormat* format = (layout & kVertexFormatIdBit) ? VertexFormat_Find(layout) : nullptr;
    if (format && program->attribLocations) {
        if (program->attribUsages) {
            for (int a = 0; a < program->attribCount; ++a)
                if (program->attribLocations[a] >= 0 &&
                    VertexFormat_MatchElement(format, program->attribUsages[a], program->attribOrdinals[a]) >= 0)
                    Enable(program->attribLocations[a]);
        } else {
            const int n = program->attribCount < format->elementCount ? program->attribCount : format->elementCount;
            for (int a = 0; a < n; ++a)
                Enable(program->attribLocations[a]);
        }
    } else {
        if (set & Attr_Position)
            Enable(program->attributeLocations[SA_Position]);
        if (set & Attr_Normal)
            Enable(program->attributeLocations[SA_Normal]);
        if (set & Attr_Colour)
            Enable(program->attributeLocations[SA_Colour]);
        if (set & Attr_TextureCoord)
            Enable(program->attributeLocations[SA_TextureCoord]);
    }
    return program;
}

void Batch_DisableAttributes()
{
    for (int i = 0; i < g_EnabledCount; ++i)
        g_GL.DisableVertexAttribArray(GLuint(g_Enabled[i]));
    g_EnabledCount = 0;
}

void DefaultShader_UploadFog(const ShaderProgram* program)
{
    const int* at = program->uniformLocations;
    const int on = g_GLFogEnabled ? 1 : 0;
    if (at[SU_VSFogEnabled] >= 0)
        g_GL.Uniform1i(at[SU_VSFogEnabled], on);
    if (at[SU_PSFogEnabled] >= 0)
        g_GL.Uniform1i(at[SU_PSFogEnabled], on);
    GL_UploadFloatVectors(at[SU_FogStart], 1, 1, &g_GLFogStart);
    const float range = g_GLFogEnd - g_GLFogStart;
    const float reciprocal = range > 0.0f ? 1.0f / range : 1.0f;
    GL_UploadFloatVectors(at[SU_RcpFogRange], 1, 1, &reciprocal);
    GL_UploadFloatVectors(at[SU_FogColour], 4, 1, g_GLFogColour);
}

void DefaultShader_UploadLights(const ShaderProgram* program, int lightCount)
{
    float dirColour[32] = {}, dirDirection[32] = {}, pointColour[32] = {}, pointPosition[32] = {};
    int dirs = 0, points = 0;
    for (int i = 0; i < kD3DLightCount; ++i) {
        if (!Light_IsEnabled(i))
            continue;
        const D3DLight& light = g_D3DLights[i];
        float* colour;
        float* place;
        if (light.type == D3DLight_Directional && dirs < kD3DLightCount) {
            colour = dirColour + dirs * 4;
            place = dirDirection + dirs * 4;
            ++dirs;
        } else if (light.type == D3DLight_Point && points < kD3DLightCount) {
            colour = pointColour + points * 4;
            place = pointPosition + points * 4;
            ++points;
        } else {
            continue;
        }
        Colour_ToFloats(light.colour, colour);
        colour[3] = 1.0f;
        place[0] = light.x;
        place[1] = light.y;
        place[2] = light.z;
        place[3] = light.range;
    }
    // Unused slots: no colour and a harmless unit vector.
    for (int i = dirs; i < lightCount; ++i) {
        dirDirection[i * 4 + 1] = 1.0f;
        dirDirection[i * 4 + 3] = 1.0f;
    }
    for (int i = points; i < lightCount; ++i) {
        pointPosition[i * 4 + 1] = 1.0f;
        pointPosition[i * 4 + 3] = 1.0f;
    }
    const int* at = program->uniformLocations;
    GL_UploadFloatVectors(at[SU_LightAmbient], 4, 1, g_D3DAmbient);
    GL_UploadFloatVectors(at[SU_DirLightsDir], 4, lightCount, dirDirection);
    GL_UploadFloatVectors(at[SU_DirLightsColour], 4, lightCount, dirColour);
    GL_UploadFloatVectors(at[SU_PointLightsPosRange], 4, lightCount, pointPosition);
    GL_UploadFloatVectors(at[SU_PointLightsColour], 4, lightCount, pointColour);
}
