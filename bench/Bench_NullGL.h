// A GL that does nothing but answer names, statuses and draws, and a renderer started over it:
// the draw benchmarks measure the engine's CPU work alone.
#pragma once

#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_Draw.h"
#include "engine/Graphics/Graphics_GpuState.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_Transform.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_DefaultShader.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Entry.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_RenderTarget.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Textures.h"

#include <type_traits>
#include <vector>

namespace bench_gl {

// Every GL entry does nothing, except that names, statuses and draws are answered.
inline GLuint g_NextName = 1;
inline long g_DrawCalls = 0;

template <typename R, typename... A>
R NoOp(A...)
{
    if constexpr (!std::is_void_v<R>)
        return R{};
}

inline void GenNames(GLsizei n, GLuint* out)
{
    for (GLsizei i = 0; i < n; ++i)
        out[i] = g_NextName++;
}

inline GLuint NewName()
{
    return g_NextName++;
}

inline GLuint NewShader(GLenum)
{
    return g_NextName++;
}

inline void StatusOk(GLuint, GLenum pname, GLint* out)
{
    *out = pname == GL_COMPILE_STATUS || pname == GL_LINK_STATUS ? 1 : 0;
}

inline void IntegerZero(GLenum, GLint* out)
{
    *out = 0;
}

inline void FloatZero(GLenum, GLfloat* out)
{
    *out = 0.0f;
}

inline GLint AttribLocation(GLuint, const GLchar* name)
{
    return name[3] == 'P' ? 0 : (name[3] == 'C' ? 1 : 2);
}

inline void DrawArrays(GLenum, GLint, GLsizei)
{
    ++g_DrawCalls;
}

template <typename R, typename... A>
inline void Fill(R (*&slot)(A...))
{
    slot = &NoOp<R, A...>;
}

inline void InstallNullGL()
{
    GLEntryPoints gl{};
    Fill(gl.ActiveTexture);
    Fill(gl.AttachShader);
    Fill(gl.BindBuffer);
    Fill(gl.BindFramebuffer);
    Fill(gl.BindRenderbuffer);
    Fill(gl.BindTexture);
    Fill(gl.BlendFuncSeparate);
    Fill(gl.BufferData);
    Fill(gl.CheckFramebufferStatus);
    Fill(gl.Clear);
    Fill(gl.ClearColor);
    Fill(gl.ClearDepthf);
    Fill(gl.ClearStencil);
    Fill(gl.ColorMask);
    Fill(gl.CompileShader);
    Fill(gl.CompressedTexImage2D);
    Fill(gl.CreateProgram);
    Fill(gl.CreateShader);
    Fill(gl.DeleteBuffers);
    Fill(gl.DeleteFramebuffers);
    Fill(gl.DeleteProgram);
    Fill(gl.DeleteRenderbuffers);
    Fill(gl.DeleteShader);
    Fill(gl.DeleteTextures);
    Fill(gl.DepthFunc);
    Fill(gl.DepthMask);
    Fill(gl.DepthRangef);
    Fill(gl.Disable);
    Fill(gl.DisableVertexAttribArray);
    Fill(gl.DrawArrays);
    Fill(gl.Enable);
    Fill(gl.EnableVertexAttribArray);
    Fill(gl.Flush);
    Fill(gl.FramebufferRenderbuffer);
    Fill(gl.FramebufferTexture2D);
    Fill(gl.FrontFace);
    Fill(gl.GenBuffers);
    Fill(gl.GenFramebuffers);
    Fill(gl.GenRenderbuffers);
    Fill(gl.GenTextures);
    Fill(gl.GetActiveUniform);
    Fill(gl.GetAttribLocation);
    Fill(gl.GetError);
    Fill(gl.GetFloatv);
    Fill(gl.GetIntegerv);
    Fill(gl.GetProgramInfoLog);
    Fill(gl.GetProgramiv);
    Fill(gl.GetShaderInfoLog);
    Fill(gl.GetShaderiv);
    Fill(gl.GetString);
    Fill(gl.GetUniformLocation);
    Fill(gl.LinkProgram);
    Fill(gl.PixelStorei);
    Fill(gl.ReadPixels);
    Fill(gl.RenderbufferStorage);
    Fill(gl.Scissor);
    Fill(gl.ShaderSource);
    Fill(gl.StencilFunc);
    Fill(gl.StencilMask);
    Fill(gl.StencilOp);
    Fill(gl.TexImage2D);
    Fill(gl.TexParameterf);
    Fill(gl.TexParameteri);
    Fill(gl.TexSubImage2D);
    Fill(gl.Uniform1fv);
    Fill(gl.Uniform1i);
    Fill(gl.Uniform1iv);
    Fill(gl.Uniform2fv);
    Fill(gl.Uniform2iv);
    Fill(gl.Uniform3fv);
    Fill(gl.Uniform3iv);
    Fill(gl.Uniform4fv);
    Fill(gl.Uniform4iv);
    Fill(gl.UniformMatrix2fv);
    Fill(gl.UniformMatrix3fv);
    Fill(gl.UniformMatrix4fv);
    Fill(gl.UseProgram);
    Fill(gl.VertexAttribPointer);
    Fill(gl.Viewport);
    gl.GenTextures = gl.GenFramebuffers = gl.GenRenderbuffers = gl.GenBuffers = GenNames;
    gl.CreateProgram = NewName;
    gl.CreateShader = NewShader;
    gl.GetShaderiv = gl.GetProgramiv = StatusOk;
    gl.GetIntegerv = IntegerZero;
    gl.GetFloatv = FloatZero;
    gl.GetAttribLocation = AttribLocation;
    gl.DrawArrays = DrawArrays;
    GL_SetEntryPoints(gl);
}

inline int g_PageA = -1;
inline int g_PageB = -1;

inline void StartRenderer()
{
    InstallNullGL();
    g_DeviceInitialised = true;
    g_DisplayWidth = g_DisplayHeight = 1024;
    g_GpuState.Reset();
    GLTexture_Init();
    RenderTarget_Init();
    Texture_ResetTable();
    VertexFormat_InitTable();
    Gfx_ResetMatrices();
    Draw_ResetState();
    DefaultShader_BuildAll();
    std::vector<uint8_t> pixels(64 * 64 * 4, 255);
    g_PageA = Texture_CreateFromPixels(64, 64, pixels.data(), int(pixels.size()));
    g_PageB = Texture_CreateFromPixels(64, 64, pixels.data(), int(pixels.size()));
    Batch_Flush();
}

} // namespace bench_gl
