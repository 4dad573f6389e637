// Shader programs (linked GLSL ES programs with the engine's built-in uniforms, samplers and
// uniform tables) and the shader resources of the data file as scripts see them.
#pragma once

#include <cstdint>

struct DataFileShader;

struct ShaderSamplerEntry {
    char* name;
    int location;
    int stage;
};

struct ShaderUniformEntry {
    char* name;
    int location;
    int type;
    int components;     // per column, 1..4
    int columns;        // 2, 3, 4 for matrices, else 1
    int floatsPerElement;
    int arraySize;
};

// Built-in uniforms every program may have, in the order their locations are kept.
enum ShaderBuiltinUniform {
    SU_Matrices,
    SU_BaseTexture,
    SU_LightingEnabled,
    SU_VSFogEnabled,
    SU_FogStart,
    SU_RcpFogRange,
    SU_PSFogEnabled,
    SU_FogColour,
    SU_AlphaTestEnabled,
    SU_AlphaRefValue,
    SU_LightAmbient,
    SU_DirLightsDir,
    SU_DirLightsColour,
    SU_PointLightsPosRange,
    SU_PointLightsColour,
    SU_Count
};

// Attribute slots of the four built-in attribute names.
enum ShaderAttribute { SA_Position, SA_Normal, SA_TextureCoord, SA_Colour, SA_Count };

struct ShaderProgram {
    int vertexShader;     // GL names: 0 at creation, -1 after release
    int fragmentShader;
    int program;
    char* vertexSource;
    char* fragmentSource;
    ShaderSamplerEntry* samplers;
    int samplerCount;
    int attributeLocations[SA_Count];
    // Only with attribute names: locations, usages and usage ordinals in declaration order.
    int* attribLocations;
    int* attribUsages;
    int* attribOrdinals;
    int attribCount;
    int uniformLocations[SU_Count];
    ShaderUniformEntry* uniforms;
    int uniformCount;
    int matrixStamp;      // matrix generation last uploaded by the default-program path, -1 never
};

// ---- programs

// Compiles and links a program; its index in the program table, or -1 (error text, when asked
// for, gets an owned copy of the GL log).
int ShaderProgram_Add(const char* vertexSource, const char* fragmentSource, char** errorText, int attributeCount,
                      const char* const* attributeNames);
ShaderProgram* ShaderProgram_Get(int index);
int ShaderProgram_Count();
// glUseProgram through a one-entry cache.
void ShaderProgram_Use(int glProgram);
void ShaderProgram_Request(int index);
void ShaderProgram_ApplyRequested();
bool ShaderProgram_ChangePending();
// The user program the batch draws with, -1 for the default programs.
int ShaderProgram_Current();
void ShaderProgram_RestoreAll();
void ShaderProgram_ReleaseAllGL();
void ShaderProgram_FreeAll();
// The entry of a program's uniform table with that GL location, or -1.
int ShaderProgram_UniformIndexAt(const ShaderProgram* program, int location);

// GL uploads; a location of -1 or null data sends nothing. The float form does not flush.
void GL_UploadFloatVectors(int location, int components, int count, const float* data);
void GL_UploadIntVectors(int location, int components, int count, const int* data);
void GL_UploadMatrices(int location, int columns, int count, const float* data);

// ---- shader resources

struct CShaderResource {
    int index;
    const char* name;
    int type;
    const char* glslesVertex;
    const char* glslesFragment;
    const char* glslVertex;
    const char* glslFragment;
    const char* hlsl9Vertex;
    const char* hlsl9Fragment;
    const uint8_t* hlsl11Vertex;
    const uint8_t* hlsl11Fragment;
    char* errorText;          // owned; null when the shader built
    int attributeCount;
    const char** attributes;  // owned array of texts in the data file
    int program;              // -1 when none
    int baseTextureStage;     // -1 without qx_BaseTexture
    int matricesUniform;      // uniform-table indices, -1 when absent
    int lightsDirectionUniform;
    int lightsPosRangeUniform;
    int lightsColourUniform;
    int ambientColourUniform;
    int lightingEnabledUniform;
};

// Builds the shader table from the data file's SHDR records and compiles every shader.
bool Shader_ReadChunk(const DataFileShader* shaders, uint32_t count);
bool Shader_Load(CShaderResource* shader);
CShaderResource* Shader_Get(int index);
bool Shader_Exists(int index);
int Shader_Count();
int Shader_FindByName(const char* name);
// Frees every shader resource (their programs stay in the program table).
void Shader_FreeAll();

void Shader_Select(int index);
void Shader_Deselect();
void Shader_SetPending(CShaderResource* shader);
void Shader_ApplyPending();
CShaderResource* Shader_Current();
// The stage the batch binds its texture to: the current shader's qx_BaseTexture stage, 0 without
// a user shader, -1 when the shader has no base texture.
int Shader_BaseTextureStage();

bool ShaderUniform_SetInts(int uniform, int count, const int* values);
bool ShaderUniform_SetFloats(int uniform, int count, const float* values);
bool ShaderUniform_SetIntArray(int uniform, int count, const int* values);
bool ShaderUniform_SetFloatArray(int uniform, int count, const float* values);
bool ShaderUniform_SetMatrices(int uniform, int matrixCount, const float* values);

// Module start: empty tables and no selection.
void Shader_Init();
// shader_* and texture_* stage built-ins.
void Shader_RegisterFunctions();
