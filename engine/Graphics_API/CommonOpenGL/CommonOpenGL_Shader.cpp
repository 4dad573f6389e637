// Shader programs and shader resources: compiling and linking, uniform and sampler tables,
// selection, uniform setters and the shader built-ins.
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Shader.h"

#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Common.h"
#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_Draw.h"
#include "engine/Graphics/Graphics_GpuState.h"
#include "engine/Graphics/Graphics_Lights.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Graphics/Graphics_Transform.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Entry.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Textures.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Runner/Runner_FormRecords.h"
#include "engine/Support/Support_Console.h"

#include <cstdio>
#include <cstring>

namespace {

const char* const kAttributeNames[SA_Count] = {"in_Position", "in_Normal", "in_TextureCoord", "in_Colour"};
const char* const kUniformNames[SU_Count] = {
    "qx_Matrices",          "qx_BaseTexture",   "qx_LightingEnabled",
    "qx_VS_FogEnabled",     "qx_FogStart",      "qx_RcpFogRange",
    "qx_PS_FogEnabled",     "qx_FogColour",     "qx_AlphaTestEnabled",
    "qx_AlphaRefValue",     "u_LightEnv.ambientcol", "u_LightEnv.m_dirLights_dir",
    "u_LightEnv.m_dirLights_diffusecol", "u_LightEnv.m_pointLights_posrange", "u_LightEnv.m_pointLights_diffusecol",
};

ShaderProgram** g_Programs;
int g_ProgramCount;
int g_ProgramCapacity;
int g_CurrentProgram = -1;
int g_RequestedProgram = -1;
bool g_ProgramChangePending;
int g_GLProgramInUse;

CShaderResource** g_Shaders;
int g_ShaderCount;
CShaderResource* g_CurrentShader;
CShaderResource* g_PendingShader;
bool g_PendingDiffers;
int g_BaseTextureStage;

char* CopyText(const char* text)
{
    const size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(MEM_ALLOC(n));
    std::memcpy(copy, text, n);
    return copy;
}

void SetErrorText(char** errorText, const char* text)
{
    if (!errorText)
        return;
    DebugOutput("Copying error %s\n", text);
    MEM_FREE(*errorText);
    *errorText = CopyText(text);
}

// The GL log of a shader or program; the reported length, or 1024 bytes when that is below 2.
char* ReadLog(GLuint name, bool program)
{
    GLint length = 0;
    if (program)
        g_GL.GetProgramiv(name, GL_INFO_LOG_LENGTH, &length);
    else
        g_GL.GetShaderiv(name, GL_INFO_LOG_LENGTH, &length);
    if (length < 2)
        length = 1024;
    char* log = static_cast<char*>(MEM_ALLOC(size_t(length) + 1));
    if (program)
        g_GL.GetProgramInfoLog(name, length, nullptr, log);
    else
        g_GL.GetShaderInfoLog(name, length, nullptr, log);
    log[length] = '\0';
    return log;
}

bool CompileStage(GLenum stage, const char* source, int* name, char** errorText)
{
    const GLuint shader = g_GL.CreateShader(stage);
    if (shader == 0) {
        SetErrorText(errorText, "Could not create GL shader object\n");
        return false;
    }
    *name = int(shader);
    g_GL.ShaderSource(shader, 1, &source, nullptr);
    g_GL.CompileShader(shader);
    GLint ok = 0;
    g_GL.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok)
        return true;
    char* log = ReadLog(shader, false);
    DebugOutput("Error compiling shader:\n%s\n", log);
    DebugOutput("\n%s\n", source);
    SetErrorText(errorText, log);
    MEM_FREE(log);
    g_GL.DeleteShader(shader);
    *name = 0;
    return false;
}

void FreeSamplers(ShaderProgram* p)
{
    for (int i = 0; i < p->samplerCount; ++i)
        MEM_FREE(p->samplers[i].name);
    MEM_FREE(p->samplers);
    p->samplers = nullptr;
    p->samplerCount = 0;
}

void FreeUniforms(ShaderProgram* p)
{
    for (int i = 0; i < p->uniformCount; ++i)
        MEM_FREE(p->uniforms[i].name);
    MEM_FREE(p->uniforms);
    p->uniforms = nullptr;
    p->uniformCount = 0;
}

void FreeAttributeList(ShaderProgram* p)
{
    MEM_FREE(p->attribLocations);
    MEM_FREE(p->attribUsages);
    MEM_FREE(p->attribOrdinals);
    p->attribLocations = p->attribUsages = p->attribOrdinals = nullptr;
    p->attribCount = 0;
}

void ReleaseGL(ShaderProgram* p)
{
    if (p->program > 0)
        g_GL.DeleteProgram(GLuint(p->program));
    if (p->vertexShader > 0)
        g_GL.DeleteShader(GLuint(p->vertexShader));
    if (p->fragmentShader > 0)
        g_GL.DeleteShader(GLuint(p->fragmentShader));
    p->program = p->vertexShader = p->fragmentShader = -1;
}

void FreeProgram(ShaderProgram* p)
{
    ReleaseGL(p);
    FreeSamplers(p);
    FreeUniforms(p);
    FreeAttributeList(p);
    MEM_FREE(p->vertexSource);
    MEM_FREE(p->fragmentSource);
    MEM_FREE(p);
}

int ComponentsOf(GLenum type)
{
    switch (type) {
    case GL_INT:
    case GL_FLOAT:
    case GL_BOOL: return 1;
    case GL_FLOAT_VEC2:
    case GL_INT_VEC2:
    case GL_BOOL_VEC2:
    case GL_FLOAT_MAT2: return 2;
    case GL_FLOAT_VEC3:
    case GL_INT_VEC3:
    case GL_BOOL_VEC3:
    case GL_FLOAT_MAT3: return 3;
    default: return 4;
    }
}

int ColumnsOf(GLenum type)
{
    switch (type) {
    case GL_FLOAT_MAT2: return 2;
    case GL_FLOAT_MAT3: return 3;
    case GL_FLOAT_MAT4: return 4;
    default: return 1;
    }
}

void ReadUniforms(ShaderProgram* p)
{
    FreeSamplers(p);
    FreeUniforms(p);
    ShaderProgram_Use(p->program);
    GLint active = 0;
    g_GL.GetProgramiv(GLuint(p->program), GL_ACTIVE_UNIFORMS, &active);
    if (active < 0)
        active = 0;
    p->samplers = static_cast<ShaderSamplerEntry*>(MEM_ALLOC(sizeof(ShaderSamplerEntry) * size_t(active + 1)));
    p->uniforms = static_cast<ShaderUniformEntry*>(MEM_ALLOC(sizeof(ShaderUniformEntry) * size_t(active + 1)));
    bool hasBase = false;
    for (GLint i = 0; i < active; ++i) {
        char name[128] = {};
        GLint size = 0;
        GLenum type = 0;
        g_GL.GetActiveUniform(GLuint(p->program), GLuint(i), sizeof name, nullptr, &size, &type, name);
        if (type == GL_SAMPLER_2D && std::strcmp(name, "qx_BaseTexture") == 0)
            hasBase = true;
    }
    int nextStage = hasBase ? 1 : 0;
    for (GLint i = 0; i < active; ++i) {
        char name[128] = {};
        GLint size = 0;
        GLenum type = 0;
        g_GL.GetActiveUniform(GLuint(p->program), GLuint(i), sizeof name, nullptr, &size, &type, name);
        const GLint location = g_GL.GetUniformLocation(GLuint(p->program), name);
        if (type == GL_SAMPLER_CUBE)
            continue;
        if (type == GL_SAMPLER_2D) {
            const bool base = std::strcmp(name, "qx_BaseTexture") == 0;
            // qx_BaseTexture is entry 0 and stage 0; the others follow in active order.
            ShaderSamplerEntry entry{CopyText(name), location, base ? 0 : nextStage++};
            if (base) {
                std::memmove(p->samplers + 1, p->samplers, sizeof(ShaderSamplerEntry) * size_t(p->samplerCount));
                p->samplers[0] = entry;
            } else {
                p->samplers[p->samplerCount] = entry;
            }
            ++p->samplerCount;
            g_GL.Uniform1i(location, entry.stage);
            continue;
        }
        ShaderUniformEntry& u = p->uniforms[p->uniformCount++];
        u.name = CopyText(name);
        u.location = location;
        u.type = int(type);
        u.components = ComponentsOf(type);
        u.columns = ColumnsOf(type);
        u.floatsPerElement = u.columns * u.components;
        u.arraySize = size;
    }
    ShaderProgram_Use(0);
}

int UsageOfName(const char* name)
{
    if (std::strcmp(name, "in_Position") == 0)
        return 1;
    if (std::strcmp(name, "in_Normal") == 0)
        return 3;
    for (const char* stem : {"in_Colour", "in_Color"}) {
        const size_t n = std::strlen(stem);
        if (std::strncmp(name, stem, n) != 0)
            continue;
        const char* rest = name + n;
        if (*rest == '\0')
            return 2;
        // in_Colour0 .. in_Colour16
        char* end = nullptr;
        const long k = std::strtol(rest, &end, 10);
        if (*end == '\0' && rest[0] >= '0' && rest[0] <= '9' && k >= 0 && k <= 16)
            return 2;
    }
    return 4;
}

void BindAttributes(ShaderProgram* p, int count, const char* const* names)
{
    FreeAttributeList(p);
    p->attribLocations = static_cast<int*>(MEM_ALLOC(sizeof(int) * size_t(count)));
    p->attribUsages = static_cast<int*>(MEM_ALLOC(sizeof(int) * size_t(count)));
    p->attribOrdinals = static_cast<int*>(MEM_ALLOC(sizeof(int) * size_t(count)));
    p->attribCount = count;
    for (int i = 0; i < count; ++i) {
        const char* name = names[i] ? names[i] : "";
        p->attribLocations[i] = g_GL.GetAttribLocation(GLuint(p->program), name);
        p->attribUsages[i] = UsageOfName(name);
        int ordinal = 0;
        for (int j = 0; j < i; ++j)
            if (p->attribUsages[j] == p->attribUsages[i])
                ++ordinal;
        p->attribOrdinals[i] = ordinal;
    }
}

// Compiles, links and reads a program's tables; false leaves GL objects to the caller's release.
bool CompileAndLink(ShaderProgram* p, char** errorText, int attributeCount, const char* const* attributeNames)
{
    const bool vertexOk = CompileStage(GL_VERTEX_SHADER, p->vertexSource, &p->vertexShader, errorText);
    const bool fragmentOk = CompileStage(GL_FRAGMENT_SHADER, p->fragmentSource, &p->fragmentShader, errorText);
    if (!vertexOk || !fragmentOk)
        return false;
    const GLuint program = g_GL.CreateProgram();
    if (program == 0) {
        SetErrorText(errorText, "Could not create GL program object\n");
        return false;
    }
    p->program = int(program);
    g_GL.AttachShader(program, GLuint(p->vertexShader));
    g_GL.AttachShader(program, GLuint(p->fragmentShader));
    g_GL.LinkProgram(program);
    GLint ok = 0;
    g_GL.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char* log = ReadLog(program, true);
        DebugOutput("Error linking program:\n%s\n", log);
        SetErrorText(errorText, log);
        MEM_FREE(log);
        return false;
    }
    for (int i = 0; i < SA_Count; ++i)
        p->attributeLocations[i] = g_GL.GetAttribLocation(program, kAttributeNames[i]);
    for (int i = 0; i < SU_Count; ++i)
        p->uniformLocations[i] = g_GL.GetUniformLocation(program, kUniformNames[i]);
    ReadUniforms(p);
    if (attributeCount > 0 && attributeNames)
        BindAttributes(p, attributeCount, attributeNames);
    return true;
}

ShaderProgram* NewProgram(const char* vertexSource, const char* fragmentSource)
{
    auto* p = static_cast<ShaderProgram*>(MEM_ALLOC(sizeof(ShaderProgram)));
    p->vertexSource = CopyText(vertexSource);
    p->fragmentSource = CopyText(fragmentSource);
    for (int& l : p->attributeLocations)
        l = -1;
    for (int& l : p->uniformLocations)
        l = -1;
    p->matrixStamp = -1;
    return p;
}

ShaderProgram* ProgramOf(const CShaderResource* shader)
{
    return shader ? ShaderProgram_Get(shader->program) : nullptr;
}

// The current shader's program made the one in use, ready for a uniform upload.
ShaderProgram* CurrentProgramForUpload()
{
    Shader_ApplyPending();
    ShaderProgram* program = ProgramOf(g_CurrentShader);
    if (program)
        ShaderProgram_Use(program->program);
    return program;
}

const ShaderUniformEntry* UniformOf(const ShaderProgram* program, int uniform)
{
    if (!program || uniform < 0 || uniform >= program->uniformCount)
        return nullptr;
    return &program->uniforms[uniform];
}

void FreeShader(CShaderResource* shader)
{
    MEM_FREE(shader->errorText);
    MEM_FREE(shader->attributes);
    MEM_FREE(shader);
}

// Uniform index of a name in a shader's program: its GL location, then the table entry there.
int UniformIndexOfName(const CShaderResource* shader, const char* name)
{
    const ShaderProgram* program = ProgramOf(shader);
    if (!program || program->program <= 0)
        return -1;
    const GLint location = g_GL.GetUniformLocation(GLuint(program->program), name);
    if (location < 0)
        return -1;
    return ShaderProgram_UniformIndexAt(program, location);
}

void UploadLightsToUserShader(const CShaderResource* shader)
{
    const ShaderProgram* program = ProgramOf(shader);
    auto location = [&](int uniform) { return uniform >= 0 ? program->uniforms[uniform].location : -1; };
    float ambient[4];
    Colour_ToFloats(g_ShaderLights.ambientColour, ambient);
    GL_UploadFloatVectors(location(shader->ambientColourUniform), 4, 1, ambient);
    float colour[kD3DLightCount][4];
    for (int i = 0; i < kD3DLightCount; ++i) {
        for (int k = 0; k < 4; ++k)
            colour[i][k] = g_ShaderLights.colour[i][k] * float(g_ShaderLights.enabled[i]);
    }
    const float* direction = &g_ShaderLights.direction[0][0];
    const float* posRange = &g_ShaderLights.position[0][0];
    GL_UploadFloatVectors(location(shader->lightsDirectionUniform), 4, kD3DLightCount, direction);
    GL_UploadFloatVectors(location(shader->lightsColourUniform), 4, kD3DLightCount, &colour[0][0]);
    GL_UploadFloatVectors(location(shader->lightsPosRangeUniform), 4, kD3DLightCount, posRange);
    const int lit = g_ShaderLights.lightingEnabled;
    if (shader->lightingEnabledUniform >= 0)
        g_GL.Uniform1iv(location(shader->lightingEnabledUniform), 1, &lit);
}

// ---- built-ins

bool BadShader(int index)
{
    if (Shader_Exists(index))
        return false;
    Error_ShowRuntime("Illegal shader handle", false);
    return true;
}

BUILTIN(F_ShaderSet)
{
    Shader_Select(QVGI32(args, 0));
}

BUILTIN(F_ShaderGetName)
{
    const int index = QVGI32(args, 0);
    if (index < 0 || index >= g_ShaderCount || !g_Shaders[index]) {
        char message[64];
        std::snprintf(message, sizeof message, "Illegal shader index %d", index);
        Error_ShowRuntime(message, true);
        return;
    }
    Value_SetString(*result, g_Shaders[index]->name);
}

BUILTIN(F_ShaderReset)
{
    Shader_Deselect();
}

BUILTIN(F_ShaderCurrent)
{
    Result_SetReal(result, g_PendingShader ? g_PendingShader->index : -1);
}

BUILTIN(F_ShaderGetUniform)
{
    Result_SetReal(result, -1.0);
    const int index = QVGI32(args, 0);
    if (BadShader(index))
        return;
    Result_SetReal(result, UniformIndexOfName(g_Shaders[index], QVGS(args, 1)));
}

BUILTIN(F_ShaderGetSamplerIndex)
{
    Result_SetReal(result, -1.0);
    const int index = QVGI32(args, 0);
    if (BadShader(index))
        return;
    const ShaderProgram* program = ProgramOf(g_Shaders[index]);
    const char* name = QVGS(args, 1);
    if (!program)
        return;
    for (int i = 0; i < program->samplerCount; ++i) {
        if (std::strcmp(program->samplers[i].name, name) == 0) {
            Result_SetReal(result, program->samplers[i].stage);
            return;
        }
    }
}

BUILTIN(F_ShaderSetUniformI)
{
    int values[4] = {};
    const int n = argc - 1 < 4 ? argc - 1 : 4;
    for (int i = 0; i < n; ++i)
        values[i] = QVGI32(args, i + 1);
    ShaderUniform_SetInts(QVGI32(args, 0), n, values);
}

BUILTIN(F_ShaderSetUniformF)
{
    float values[4] = {};
    const int n = argc - 1 < 4 ? argc - 1 : 4;
    for (int i = 0; i < n; ++i)
        values[i] = QVGF(args, i + 1);
    ShaderUniform_SetFloats(QVGI32(args, 0), n, values);
}

// The first row of an array argument, or null after the built-in's error.
const ArrayRow* ArrayArgument(const DynValue& value)
{
    if (value.Kind() != KIND_ARRAY || !value.arr) {
        Error_ShowRuntime("Illegal argument type", false);
        return nullptr;
    }
    if (value.arr->rowCount < 1 || value.arr->rows[0].length < 1) {
        Error_ShowRuntime("Illegal array count", false);
        return nullptr;
    }
    return &value.arr->rows[0];
}

float* RowFloats(const ArrayRow* row, int extra)
{
    float* values = static_cast<float*>(MEM_ALLOC(sizeof(float) * size_t(row->length + extra)));
    for (int i = 0; i < row->length; ++i)
        values[i] = float(DynValue_ToReal(row->elements[i]));
    return values;
}

BUILTIN(F_ShaderSetUniformIArray)
{
    const ArrayRow* row = ArrayArgument(args[1]);
    if (!row)
        return;
    int* values = static_cast<int*>(MEM_ALLOC(sizeof(int) * size_t(row->length)));
    for (int i = 0; i < row->length; ++i)
        values[i] = int(DynValue_ToReal(row->elements[i]));
    ShaderUniform_SetIntArray(QVGI32(args, 0), row->length, values);
    MEM_FREE(values);
}

BUILTIN(F_ShaderSetUniformFArray)
{
    const ArrayRow* row = ArrayArgument(args[1]);
    if (!row)
        return;
    float* values = RowFloats(row, 0);
    ShaderUniform_SetFloatArray(QVGI32(args, 0), row->length, values);
    MEM_FREE(values);
}

BUILTIN(F_ShaderSetUniformMatrix)
{
    ShaderProgram* program = CurrentProgramForUpload();
    const ShaderUniformEntry* u = UniformOf(program, QVGI32(args, 0));
    if (!u || u->type != GL_FLOAT_MAT4)
        return;
    GL_UploadMatrices(u->location, 4, 1, g_Matrices[MatrixSlot_World]);
}

BUILTIN(F_ShaderSetUniformMatrixArray)
{
    const ArrayRow* row = ArrayArgument(args[1]);
    if (!row)
        return;
    if (row->length < 16) {
        Error_ShowRuntime("Illegal array count", false);
        return;
    }
    float* values = RowFloats(row, 0);
    ShaderUniform_SetMatrices(QVGI32(args, 0), row->length / 16, values);
    MEM_FREE(values);
}

BUILTIN(F_ShaderIsCompiled)
{
    Result_SetReal(result, 0.0);
    const int index = QVGI32(args, 0);
    if (BadShader(index))
        return;
    Result_SetReal(result, g_Shaders[index]->program >= 0 && !g_Shaders[index]->errorText ? 1.0 : 0.0);
}

BUILTIN(F_ShadersAreSupported)
{
    Result_SetReal(result, 1.0);
}

BUILTIN(F_TextureSetStage)
{
    Batch_Flush();
    const int stage = QVGI32(args, 0);
    GLTexture_SetOnStage(stage, Texture_FromValue(args[1]));
}

BUILTIN(F_TextureGetTexelWidth)
{
    const GLTexture* texture = Texture_FromValue(args[0]);
    Result_SetReal(result, texture && texture->width > 0 ? 1.0 / texture->width : 1.0);
}

BUILTIN(F_TextureGetTexelHeight)
{
    const GLTexture* texture = Texture_FromValue(args[0]);
    Result_SetReal(result, texture && texture->height > 0 ? 1.0 / texture->height : 1.0);
}

} // namespace

// ---- programs

int ShaderProgram_Add(const char* vertexSource, const char* fragmentSource, char** errorText, int attributeCount,
                      const char* const* attributeNames)
{
    if (!vertexSource || !*vertexSource || !fragmentSource || !*fragmentSource)
        return -1;
    ShaderProgram* p = NewProgram(vertexSource, fragmentSource);
    if (!CompileAndLink(p, errorText, attributeCount, attributeNames)) {
        FreeProgram(p);
        return -1;
    }
    if (g_ProgramCount == g_ProgramCapacity) {
        g_ProgramCapacity = g_ProgramCapacity ? g_ProgramCapacity * 2 : 32;
        MEM_GROW(g_Programs, sizeof(ShaderProgram*) * size_t(g_ProgramCapacity));
    }
    g_Programs[g_ProgramCount] = p;
    return g_ProgramCount++;
}

ShaderProgram* ShaderProgram_Get(int index)
{
    return index >= 0 && index < g_ProgramCount ? g_Programs[index] : nullptr;
}

int ShaderProgram_Count()
{
    return g_ProgramCount;
}

void ShaderProgram_Use(int glProgram)
{
    if (glProgram == g_GLProgramInUse)
        return;
    g_GLProgramInUse = glProgram;
    g_GL.UseProgram(GLuint(glProgram < 0 ? 0 : glProgram));
}

void ShaderProgram_Request(int index)
{
    if (index == g_RequestedProgram)
        return;
    g_RequestedProgram = index;
    g_ProgramChangePending = index != g_CurrentProgram;
}

void ShaderProgram_ApplyRequested()
{
    if (!g_ProgramChangePending)
        return;
    g_ProgramChangePending = false;
    g_CurrentProgram = g_RequestedProgram;
    if (ShaderProgram* p = ShaderProgram_Get(g_CurrentProgram))
        ShaderProgram_Use(p->program);
    else
        g_CurrentProgram = -1;
}

bool ShaderProgram_ChangePending()
{
    return g_ProgramChangePending;
}

int ShaderProgram_Current()
{
    return g_CurrentProgram;
}

void ShaderProgram_RestoreAll()
{
    g_GLProgramInUse = 0;
    for (int i = 0; i < g_ProgramCount; ++i) {
        ShaderProgram* p = g_Programs[i];
        if (p->program != -1)
            continue;
        p->vertexShader = p->fragmentShader = p->program = 0;
        if (!CompileAndLink(p, nullptr, 0, nullptr))
            ReleaseGL(p);
        p->matrixStamp = -1;
    }
    if (ShaderProgram* p = ShaderProgram_Get(g_CurrentProgram))
        ShaderProgram_Use(p->program);
    else
        g_CurrentProgram = -1;
    if (g_CurrentProgram != g_RequestedProgram) {
        g_ProgramChangePending = false;
        g_RequestedProgram = g_CurrentProgram;
    }
}

void ShaderProgram_ReleaseAllGL()
{
    ShaderProgram_Use(0);
    for (int i = 0; i < g_ProgramCount; ++i)
        ReleaseGL(g_Programs[i]);
}

void ShaderProgram_FreeAll()
{
    for (int i = 0; i < g_ProgramCount; ++i)
        FreeProgram(g_Programs[i]);
    MEM_FREE(g_Programs);
    g_Programs = nullptr;
    g_ProgramCount = g_ProgramCapacity = 0;
    g_CurrentProgram = g_RequestedProgram = -1;
    g_ProgramChangePending = false;
    g_GLProgramInUse = 0;
}

int ShaderProgram_UniformIndexAt(const ShaderProgram* program, int location)
{
    for (int i = 0; i < program->uniformCount; ++i)
        if (program->uniforms[i].location == location)
            return i;
    return -1;
}

void GL_UploadFloatVectors(int location, int components, int count, const float* data)
{
    if (location < 0 || !data || count <= 0)
        return;
    switch (components) {
    case 1: g_GL.Uniform1fv(location, count, data); break;
    case 2: g_GL.Uniform2fv(location, count, data); break;
    case 3: g_GL.Uniform3fv(location, count, data); break;
    default: g_GL.Uniform4fv(location, count, data); break;
    }
}

void GL_UploadIntVectors(int location, int components, int count, const int* data)
{
    if (location < 0 || !data || count <= 0)
        return;
    Batch_Flush();
    switch (components) {
    case 1: g_GL.Uniform1iv(location, count, data); break;
    case 2: g_GL.Uniform2iv(location, count, data); break;
    case 3: g_GL.Uniform3iv(location, count, data); break;
    default: g_GL.Uniform4iv(location, count, data); break;
    }
}

void GL_UploadMatrices(int location, int columns, int count, const float* data)
{
    if (location < 0 || !data || count <= 0)
        return;
    Batch_Flush();
    switch (columns) {
    case 2: g_GL.UniformMatrix2fv(location, count, GL_FALSE, data); break;
    case 3: g_GL.UniformMatrix3fv(location, count, GL_FALSE, data); break;
    default: g_GL.UniformMatrix4fv(location, count, GL_FALSE, data); break;
    }
}

// ---- shader resources

bool Shader_ReadChunk(const DataFileShader* shaders, uint32_t count)
{
    Shader_FreeAll();
    if (count > 0)
        g_Shaders = static_cast<CShaderResource**>(MEM_ALLOC(sizeof(CShaderResource*) * count));
    for (uint32_t i = 0; i < count; ++i) {
        const DataFileShader& d = shaders[i];
        if (!d.present)
            continue;
        auto* s = static_cast<CShaderResource*>(MEM_ALLOC(sizeof(CShaderResource)));
        s->index = g_ShaderCount;
        s->name = d.name ? d.name : "";
        s->type = int(d.type);
        s->glslesVertex = d.glslesVertex;
        s->glslesFragment = d.glslesFragment;
        s->glslVertex = d.glslVertex;
        s->glslFragment = d.glslFragment;
        s->hlsl9Vertex = d.hlsl9Vertex;
        s->hlsl9Fragment = d.hlsl9Fragment;
        s->hlsl11Vertex = d.hlsl11Vertex;
        s->hlsl11Fragment = d.hlsl11Fragment;
        s->attributeCount = int(d.attributeCount);
        if (d.attributeCount > 0) {
            s->attributes = static_cast<const char**>(MEM_ALLOC(sizeof(const char*) * d.attributeCount));
            for (uint32_t a = 0; a < d.attributeCount; ++a)
                s->attributes[a] = d.attributes[a];
        }
        s->program = -1;
        s->baseTextureStage = -1;
        s->matricesUniform = s->lightsDirectionUniform = s->lightsPosRangeUniform = -1;
        s->lightsColourUniform = s->ambientColourUniform = s->lightingEnabledUniform = -1;
        g_Shaders[g_ShaderCount++] = s;
        if (!Shader_Load(s) && !s->errorText) {
            DebugOutput("Invalid shader (is it marked as incompatible type for this target?) \"%s\":\n", s->name);
            s->errorText = CopyText("Invalid shader");
        }
    }
    return true;
}

bool Shader_Load(CShaderResource* shader)
{
    // Without a GL device (a loader run before graphics start) there is no pipeline to build on.
    if (!g_DeviceInitialised) {
        DebugOutput("NOGL2!!! Shader_Load\n");
        return false;
    }
    const int index = ShaderProgram_Add(shader->glslesVertex, shader->glslesFragment, &shader->errorText,
                                        shader->attributeCount, shader->attributes);
    if (index < 0)
        return false;
    shader->program = index;
    const ShaderProgram* p = g_Programs[index];
    for (int i = 0; i < p->samplerCount; ++i)
        if (std::strcmp(p->samplers[i].name, "qx_BaseTexture") == 0)
            shader->baseTextureStage = p->samplers[i].stage;
    struct {
        int* slot;
        const char* name;
    } uniforms[] = {
        {&shader->matricesUniform, "qx_Matrices"},
        {&shader->lightsDirectionUniform, "qx_Lights_Direction"},
        {&shader->lightsPosRangeUniform, "qx_Lights_PosRange"},
        {&shader->lightsColourUniform, "qx_Lights_Colour"},
        {&shader->ambientColourUniform, "qx_AmbientColour"},
        {&shader->lightingEnabledUniform, "qx_LightingEnabled"},
    };
    for (auto& u : uniforms)
        *u.slot = UniformIndexOfName(shader, u.name);
    return true;
}

CShaderResource* Shader_Get(int index)
{
    return index >= 0 && index < g_ShaderCount ? g_Shaders[index] : nullptr;
}

bool Shader_Exists(int index)
{
    return Shader_Get(index) != nullptr;
}

int Shader_Count()
{
    return g_ShaderCount;
}

int Shader_FindByName(const char* name)
{
    for (int i = 0; i < g_ShaderCount; ++i)
        if (g_Shaders[i] && name && std::strcmp(g_Shaders[i]->name, name) == 0)
            return i;
    return -1;
}

void Shader_FreeAll()
{
    for (int i = 0; i < g_ShaderCount; ++i)
        FreeShader(g_Shaders[i]);
    MEM_FREE(g_Shaders);
    g_Shaders = nullptr;
    g_ShaderCount = 0;
    g_CurrentShader = g_PendingShader = nullptr;
    g_PendingDiffers = false;
    g_BaseTextureStage = 0;
}

void Shader_Select(int index)
{
    CShaderResource* wanted = nullptr;
    if (index != -1) {
        wanted = Shader_Get(index);
        if (!wanted) {
            Error_ShowRuntime("Illegal shader handle", false);
            return;
        }
    }
    if (wanted != g_PendingShader) {
        g_PendingShader = wanted;
        g_PendingDiffers = g_PendingShader != g_CurrentShader;
        if (!g_PendingDiffers)
            return;
    } else if (!g_PendingDiffers) {
        return;
    }
    Shader_ApplyPending();
}

void Shader_Deselect()
{
    Batch_Flush();
    if (!g_PendingShader) {
        if (g_PendingDiffers)
            Shader_ApplyPending();
        return;
    }
    g_PendingDiffers = g_CurrentShader != nullptr;
    g_PendingShader = nullptr;
    if (g_CurrentShader)
        Shader_ApplyPending();
}

void Shader_SetPending(CShaderResource* shader)
{
    g_PendingShader = shader;
    g_PendingDiffers = shader != g_CurrentShader;
}

void Shader_ApplyPending()
{
    Batch_Flush();
    g_PendingDiffers = false;
    g_CurrentShader = g_PendingShader;
    ShaderProgram* program = ProgramOf(g_CurrentShader);
    ShaderProgram_Request(program ? g_CurrentShader->program : -1);
    if (!g_CurrentShader) {
        g_BaseTextureStage = 0;
        return;
    }
    if (program)
        ShaderProgram_Use(program->program);
    const ShaderUniformEntry* matrices = UniformOf(program, g_CurrentShader->matricesUniform);
    if (matrices && matrices->type == GL_FLOAT_MAT4)
        g_GL.UniformMatrix4fv(matrices->location, MatrixSlot_Count, GL_FALSE, &g_Matrices[0][0]);
    g_BaseTextureStage = g_CurrentShader->baseTextureStage;
    if (program)
        UploadLightsToUserShader(g_CurrentShader);
}

CShaderResource* Shader_Current()
{
    return g_CurrentShader;
}

int Shader_BaseTextureStage()
{
    return g_BaseTextureStage;
}

namespace {

// One vector of up to the uniform's components, after any pending selection; ints and floats
// differ only in the upload.
template <typename T>
bool SetVector(int uniform, int count, const T* values, void (*upload)(int, int, int, const T*))
{
    Batch_Flush();
    ShaderProgram* program = CurrentProgramForUpload();
    const ShaderUniformEntry* u = UniformOf(program, uniform);
    if (!u)
        return false;
    if (count > u->components)
        count = u->components;
    if (count > 0)
        upload(u->location, count, 1, values);
    return true;
}

} // namespace

bool ShaderUniform_SetInts(int uniform, int count, const int* values)
{
    return SetVector(uniform, count, values, GL_UploadIntVectors);
}

bool ShaderUniform_SetFloats(int uniform, int count, const float* values)
{
    return SetVector(uniform, count, values, GL_UploadFloatVectors);
}

bool ShaderUniform_SetIntArray(int uniform, int count, const int* values)
{
    Batch_Flush();
    ShaderProgram* program = CurrentProgramForUpload();
    const ShaderUniformEntry* u = UniformOf(program, uniform);
    if (!u)
        return false;
    if (u->columns >= 2) {
        const int n = count / u->floatsPerElement;
        if (n <= 0)
            return true;
        float* floats = static_cast<float*>(MEM_ALLOC(sizeof(float) * size_t(count)));
        for (int i = 0; i < count; ++i)
            floats[i] = float(values[i]);
        GL_UploadMatrices(u->location, u->columns, n, floats);
        MEM_FREE(floats);
        return true;
    }
    GL_UploadIntVectors(u->location, u->components, count / u->components, values);
    return true;
}

bool ShaderUniform_SetFloatArray(int uniform, int count, const float* values)
{
    Batch_Flush();
    ShaderProgram* program = CurrentProgramForUpload();
    const ShaderUniformEntry* u = UniformOf(program, uniform);
    if (!u)
        return false;
    if (u->columns >= 2) {
        const int n = count / u->floatsPerElement;
        if (n > 0)
            GL_UploadMatrices(u->location, u->columns, n, values);
        return true;
    }
    if (count > u->components * u->arraySize) {
        Error_ShowRuntime("shader_set_uniform_f_array: Array too large for shader", true);
        return false;
    }
    int elements = count / u->components;
    if (count % u->components != 0) {
        // The last element's missing components are zeros: the caller leaves room for them.
        float* padded = static_cast<float*>(MEM_ALLOC(sizeof(float) * size_t(count + 4)));
        std::memcpy(padded, values, sizeof(float) * size_t(count));
        GL_UploadFloatVectors(u->location, u->components, elements + 1, padded);
        MEM_FREE(padded);
        return true;
    }
    GL_UploadFloatVectors(u->location, u->components, elements, values);
    return true;
}

bool ShaderUniform_SetMatrices(int uniform, int matrixCount, const float* values)
{
    ShaderProgram* program = CurrentProgramForUpload();
    const ShaderUniformEntry* u = UniformOf(program, uniform);
    if (!u || u->type != GL_FLOAT_MAT4 || matrixCount <= 0)
        return false;
    GL_UploadMatrices(u->location, 4, matrixCount, values);
    return true;
}

void Shader_Init()
{
    Shader_FreeAll();
    ShaderProgram_FreeAll();
}

void Shader_RegisterFunctions()
{
    Code_Function_Add("shader_set", F_ShaderSet, 1);
    Code_Function_Add("shader_get_name", F_ShaderGetName, 1);
    Code_Function_Add("shader_reset", F_ShaderReset, 1);
    Code_Function_Add("shader_current", F_ShaderCurrent, 0);
    Code_Function_Add("shader_get_uniform", F_ShaderGetUniform, 2);
    Code_Function_Add("shader_get_sampler_index", F_ShaderGetSamplerIndex, 2);
    Code_Function_Add("shader_set_uniform_i", F_ShaderSetUniformI, -1);
    Code_Function_Add("shader_set_uniform_i_array", F_ShaderSetUniformIArray, 2);
    Code_Function_Add("shader_set_uniform_f", F_ShaderSetUniformF, -1);
    Code_Function_Add("shader_set_uniform_f_array", F_ShaderSetUniformFArray, 2);
    Code_Function_Add("shader_set_uniform_matrix", F_ShaderSetUniformMatrix, 1);
    Code_Function_Add("shader_set_uniform_matrix_array", F_ShaderSetUniformMatrixArray, 2);
    Code_Function_Add("shader_is_compiled", F_ShaderIsCompiled, 1);
    Code_Function_Add("shaders_are_supported", F_ShadersAreSupported, 0);
    Code_Function_Add("texture_set_stage", F_TextureSetStage, 2);
    Code_Function_Add("texture_get_texel_width", F_TextureGetTexelWidth, 1);
    Code_Function_Add("texture_get_texel_height", F_TextureGetTexelHeight, 1);
}
