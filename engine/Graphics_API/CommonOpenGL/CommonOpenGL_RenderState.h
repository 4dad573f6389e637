// Render and sampler states as GL sees them: the translation the state cache calls at a flush.
#pragma once

#include "engine/Graphics/Graphics_GpuState.h"

#include <GLES2/gl2.h>

#include <cstdint>

// Values GL ES 2 has no fixed-function state for; the shader code uploads them as uniforms.
extern bool g_GLAlphaTestEnabled;
extern int g_GLAlphaTestRef;
extern bool g_GLFogEnabled;
extern float g_GLFogColour[4];
extern float g_GLFogStart;
extern float g_GLFogEnd;
extern bool g_GLLightingEnabled;
// The depth and stencil tests as last given to GL: a render target's depth buffer is needed only
// while one of them is on.
extern bool g_GLDepthTestEnabled;
extern bool g_GLStencilTestEnabled;
// Blending as last given to GL.
extern bool g_GLBlendEnabled;

// Copies from which the combined GL calls (blend function, front face, stencil) are formed.
extern GLenum g_GLBlendSrc;
extern GLenum g_GLBlendDst;
extern GLenum g_GLBlendSrcAlpha;
extern GLenum g_GLBlendDstAlpha;
extern uint32_t g_GLCullMode;
extern uint32_t g_GLStencilFail;
extern uint32_t g_GLStencilZFail;
extern uint32_t g_GLStencilPass;
extern uint32_t g_GLStencilFunc;
extern uint32_t g_GLStencilRef;
extern uint32_t g_GLStencilReadMask;

// Sampler values per sampler index (mipenable has none) and stage, as last applied, and a counter
// bumped on every sampler change so a texture can tell when its parameters are out of date.
constexpr int kGLSamplerArrayCount = 9;
extern uint32_t g_GLSampler[kGLSamplerArrayCount][kTextureStageCount];
extern int g_GLSamplerVersion;

GLenum GL_BlendFactor(uint32_t code);
GLenum GL_CompareFunc(uint32_t code);
GLenum GL_StencilOpCode(uint32_t code);

void GL_ApplyRenderState(int index, uint32_t value);
void GL_ApplySamplerState(int stage, int index, uint32_t value);

// Zeroes the copies and the shader-side values (module start and tests).
void GL_ResetRenderStateCopies();
