// The renderer's own programs for drawing without a user shader, one per vertex layout, fog,
// alpha test and light count, and the choice of program before each batch draw.
#pragma once

struct ShaderProgram;

constexpr int kDefaultProgramCount = 28;

// Program indices of the default programs, -1 where not built yet: each is built at its first
// draw (Batch_BindProgram), or all at once by DefaultShader_BuildAll.
extern int g_DefaultPrograms[kDefaultProgramCount];

// An owned text (MEM_FREE it): prefix, the variant's defines, common part, body.
char* DefaultShader_BuildSource(int variant, const char* prefix, const char* common, const char* body, bool lit);
void DefaultShader_BuildAll();
void DefaultShader_ResetTable();
// Chooses and uses the program for a layout, uploads its built-in uniforms and enables the
// layout's attribute arrays; null when nothing can be drawn. `untinted`: every vertex of the draw is
// opaque white, so the unlit textured programs may skip the colour multiply (same pixels, and the
// software rasteriser fills markedly faster).
const ShaderProgram* Batch_BindProgram(int layout, bool untinted = false);
// Turns off the attribute arrays Batch_BindProgram enabled.
void Batch_DisableAttributes();
void DefaultShader_UploadFog(const ShaderProgram* program);
void DefaultShader_UploadLights(const ShaderProgram* program, int lightCount);
inline int Gfx_GetFogMode() { return 1; }
