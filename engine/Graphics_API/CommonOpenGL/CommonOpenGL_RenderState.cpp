// Sends render and sampler states to GL; the state cache calls this only for states that changed.
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_RenderState.h"

#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Entry.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_RenderTarget.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Textures.h"

#include <bit>
#include <cstring>

bool g_GLAlphaTestEnabled = false;
bool g_GLDepthTestEnabled = false;
bool g_GLBlendEnabled = false;
bool g_GLStencilTestEnabled = false;
int g_GLAlphaTestRef = 0;
bool g_GLFogEnabled = false;
float g_GLFogColour[4] = {};
float g_GLFogStart = 0.0f;
float g_GLFogEnd = 0.0f;
bool g_GLLightingEnabled = false;

GLenum g_GLBlendSrc = GL_ZERO;
GLenum g_GLBlendDst = GL_ZERO;
GLenum g_GLBlendSrcAlpha = GL_ZERO;
GLenum g_GLBlendDstAlpha = GL_ZERO;
uint32_t g_GLCullMode = 0;
uint32_t g_GLStencilFail = 0;
uint32_t g_GLStencilZFail = 0;
uint32_t g_GLStencilPass = 0;
uint32_t g_GLStencilFunc = 0;
uint32_t g_GLStencilRef = 0;
uint32_t g_GLStencilReadMask = 0;

uint32_t g_GLSampler[kGLSamplerArrayCount][kTextureStageCount] = {};
int g_GLSamplerVersion = 0;

GLenum GL_BlendFactor(uint32_t code)
{
    static const GLenum kFactors[] = {
        GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
        GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA_SATURATE,
    };
    return (code >= 1 && code <= 11) ? kFactors[code - 1] : GL_ZERO;
}

GLenum GL_CompareFunc(uint32_t code)
{
    static const GLenum kFuncs[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL,
                                    GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return (code >= 1 && code <= 8) ? kFuncs[code - 1] : GL_ALWAYS;
}

GLenum GL_StencilOpCode(uint32_t code)
{
    // 7 and 8 are the wrapping variants elsewhere; GL ES 2 drivers of the time lacked them.
    static const GLenum kOps[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR, GL_DECR};
    return (code >= 1 && code <= 8) ? kOps[code - 1] : GL_KEEP;
}

namespace {

void EnableIf(GLenum cap, uint32_t value)
{
    if (value)
        g_GL.Enable(cap);
    else
        g_GL.Disable(cap);
}

void ApplyBlend()
{
    g_GL.BlendFuncSeparate(g_GLBlendSrc, g_GLBlendDst, g_GLBlendSrcAlpha, g_GLBlendDstAlpha);
}

void ApplyStencilOp()
{
    g_GL.StencilOp(GL_StencilOpCode(g_GLStencilFail), GL_StencilOpCode(g_GLStencilZFail),
                   GL_StencilOpCode(g_GLStencilPass));
}

void ApplyStencilFunc()
{
    g_GL.StencilFunc(GL_CompareFunc(g_GLStencilFunc), GLint(g_GLStencilRef), g_GLStencilReadMask);
}

} // namespace

void GL_ApplyRenderState(int index, uint32_t value)
{
    switch (index) {
    case RenderState_ZTestEnable:
        g_GLDepthTestEnabled = value != 0;
        EnableIf(GL_DEPTH_TEST, value);
        break;
    case RenderState_ZWriteEnable: g_GL.DepthMask(value ? GL_TRUE : GL_FALSE); break;
    case RenderState_AlphaTestEnable: g_GLAlphaTestEnabled = value != 0; break;
    case RenderState_SrcBlend: g_GLBlendSrc = GL_BlendFactor(value); ApplyBlend(); break;
    case RenderState_DestBlend: g_GLBlendDst = GL_BlendFactor(value); ApplyBlend(); break;
    case RenderState_SrcBlendAlpha: g_GLBlendSrcAlpha = GL_BlendFactor(value); ApplyBlend(); break;
    case RenderState_DestBlendAlpha: g_GLBlendDstAlpha = GL_BlendFactor(value); ApplyBlend(); break;
    case RenderState_CullMode:
        g_GLCullMode = value;
        // The winding flips with the target: surfaces are drawn upside down relative to the screen.
        if (value == 1 || value == 2) {
            g_GL.Enable(GL_CULL_FACE);
            const bool screen = g_RenderTargetOrientation == 1;
            if (value == 1)
                g_GL.FrontFace(screen ? GL_CCW : GL_CW);
            else
                g_GL.FrontFace(screen ? GL_CW : GL_CCW);
        } else {
            g_GL.Disable(GL_CULL_FACE);
        }
        break;
    case RenderState_ZFunc: g_GL.DepthFunc(GL_CompareFunc(value)); break;
    case RenderState_AlphaTestRef: g_GLAlphaTestRef = int(value); break;
    case RenderState_BlendEnable:
        g_GLBlendEnabled = value != 0;
        EnableIf(GL_BLEND, value);
        break;
    case RenderState_FogEnable: g_GLFogEnabled = value != 0; break;
    case RenderState_FogColour:
        g_GLFogColour[0] = float(value & 0xFF) / 255.0f;
        g_GLFogColour[1] = float((value >> 8) & 0xFF) / 255.0f;
        g_GLFogColour[2] = float((value >> 16) & 0xFF) / 255.0f;
        g_GLFogColour[3] = 1.0f;
        break;
    case RenderState_FogStart: g_GLFogStart = std::bit_cast<float>(value); break;
    case RenderState_FogEnd: g_GLFogEnd = std::bit_cast<float>(value); break;
    case RenderState_Lighting: g_GLLightingEnabled = value != 0; break;
    case RenderState_ColourWriteEnable:
        g_GL.ColorMask((value & 1) ? GL_TRUE : GL_FALSE, (value & 2) ? GL_TRUE : GL_FALSE,
                       (value & 4) ? GL_TRUE : GL_FALSE, (value & 8) ? GL_TRUE : GL_FALSE);
        break;
    case RenderState_StencilEnable:
        g_GLStencilTestEnabled = value != 0;
        EnableIf(GL_STENCIL_TEST, value);
        break;
    case RenderState_StencilFail: g_GLStencilFail = value; ApplyStencilOp(); break;
    case RenderState_StencilZFail: g_GLStencilZFail = value; ApplyStencilOp(); break;
    case RenderState_StencilPass: g_GLStencilPass = value; ApplyStencilOp(); break;
    case RenderState_StencilFunc: g_GLStencilFunc = value; ApplyStencilFunc(); break;
    case RenderState_StencilRef: g_GLStencilRef = value; ApplyStencilFunc(); break;
    case RenderState_StencilReadMask: g_GLStencilReadMask = value; ApplyStencilFunc(); break;
    case RenderState_StencilWriteMask: g_GL.StencilMask(value); break;
    default: break;
    }
}

void GL_ApplySamplerState(int stage, int index, uint32_t value)
{
    if (stage < 0 || stage >= kTextureStageCount)
        return;
    if (index >= 0 && index < kGLSamplerArrayCount)
        g_GLSampler[index][stage] = value;
    ++g_GLSamplerVersion;
    GLTexture_ApplySamplerToUnit(stage);
}

void GL_ResetRenderStateCopies()
{
    g_GLAlphaTestEnabled = false;
    g_GLDepthTestEnabled = false;
    g_GLStencilTestEnabled = false;
    g_GLBlendEnabled = false;
    g_GLAlphaTestRef = 0;
    g_GLFogEnabled = false;
    std::memset(g_GLFogColour, 0, sizeof g_GLFogColour);
    g_GLFogStart = 0.0f;
    g_GLFogEnd = 0.0f;
    g_GLLightingEnabled = false;
    g_GLBlendSrc = g_GLBlendDst = g_GLBlendSrcAlpha = g_GLBlendDstAlpha = GL_ZERO;
    g_GLCullMode = 0;
    g_GLStencilFail = g_GLStencilZFail = g_GLStencilPass = 0;
    g_GLStencilFunc = g_GLStencilRef = g_GLStencilReadMask = 0;
    std::memset(g_GLSampler, 0, sizeof g_GLSampler);
    g_GLSamplerVersion = 0;
}
