// The one table of GL ES 2 entry points every GL call of the renderer goes through.
#pragma once

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

// The real GL ES 2 library by default; tests about which GL calls happen install a recording fake.
struct GLEntryPoints {
    void (*ActiveTexture)(GLenum texture);
    void (*AttachShader)(GLuint program, GLuint shader);
    void (*BindBuffer)(GLenum target, GLuint buffer);
    void (*BindFramebuffer)(GLenum target, GLuint framebuffer);
    void (*BindRenderbuffer)(GLenum target, GLuint renderbuffer);
    void (*BindTexture)(GLenum target, GLuint texture);
    void (*BlendFuncSeparate)(GLenum srcRGB, GLenum dstRGB, GLenum srcAlpha, GLenum dstAlpha);
    void (*BufferData)(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
    GLenum (*CheckFramebufferStatus)(GLenum target);
    void (*Clear)(GLbitfield mask);
    void (*ClearColor)(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
    void (*ClearDepthf)(GLfloat depth);
    void (*ClearStencil)(GLint s);
    void (*ColorMask)(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha);
    void (*CompileShader)(GLuint shader);
    void (*CompressedTexImage2D)(GLenum target, GLint level, GLenum internalformat, GLsizei width,
                                 GLsizei height, GLint border, GLsizei imageSize, const void* data);
    GLuint (*CreateProgram)();
    GLuint (*CreateShader)(GLenum type);
    void (*DeleteBuffers)(GLsizei n, const GLuint* buffers);
    void (*DeleteFramebuffers)(GLsizei n, const GLuint* framebuffers);
    void (*DeleteProgram)(GLuint program);
    void (*DeleteRenderbuffers)(GLsizei n, const GLuint* renderbuffers);
    void (*DeleteShader)(GLuint shader);
    void (*DeleteTextures)(GLsizei n, const GLuint* textures);
    void (*DepthFunc)(GLenum func);
    void (*DepthMask)(GLboolean flag);
    void (*DepthRangef)(GLfloat n, GLfloat f);
    void (*Disable)(GLenum cap);
    void (*DisableVertexAttribArray)(GLuint index);
    void (*DrawArrays)(GLenum mode, GLint first, GLsizei count);
    void (*Enable)(GLenum cap);
    void (*EnableVertexAttribArray)(GLuint index);
    void (*Flush)();
    void (*FramebufferRenderbuffer)(GLenum target, GLenum attachment, GLenum renderbuffertarget,
                                    GLuint renderbuffer);
    void (*FramebufferTexture2D)(GLenum target, GLenum attachment, GLenum textarget, GLuint texture,
                                 GLint level);
    void (*FrontFace)(GLenum mode);
    void (*GenBuffers)(GLsizei n, GLuint* buffers);
    void (*GenFramebuffers)(GLsizei n, GLuint* framebuffers);
    void (*GenRenderbuffers)(GLsizei n, GLuint* renderbuffers);
    void (*GenTextures)(GLsizei n, GLuint* textures);
    void (*GetActiveUniform)(GLuint program, GLuint index, GLsizei bufSize, GLsizei* length, GLint* size,
                             GLenum* type, GLchar* name);
    GLint (*GetAttribLocation)(GLuint program, const GLchar* name);
    GLenum (*GetError)();
    void (*GetFloatv)(GLenum pname, GLfloat* data);
    void (*GetIntegerv)(GLenum pname, GLint* data);
    void (*GetProgramInfoLog)(GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog);
    void (*GetProgramiv)(GLuint program, GLenum pname, GLint* params);
    void (*GetShaderInfoLog)(GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog);
    void (*GetShaderiv)(GLuint shader, GLenum pname, GLint* params);
    const GLubyte* (*GetString)(GLenum name);
    GLint (*GetUniformLocation)(GLuint program, const GLchar* name);
    void (*LinkProgram)(GLuint program);
    void (*PixelStorei)(GLenum pname, GLint param);
    void (*ReadPixels)(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels);
    void (*RenderbufferStorage)(GLenum target, GLenum internalformat, GLsizei width, GLsizei height);
    void (*Scissor)(GLint x, GLint y, GLsizei width, GLsizei height);
    void (*ShaderSource)(GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length);
    void (*StencilFunc)(GLenum func, GLint ref, GLuint mask);
    void (*StencilMask)(GLuint mask);
    void (*StencilOp)(GLenum fail, GLenum zfail, GLenum zpass);
    void (*TexImage2D)(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                       GLint border, GLenum format, GLenum type, const void* pixels);
    void (*TexParameterf)(GLenum target, GLenum pname, GLfloat param);
    void (*TexParameteri)(GLenum target, GLenum pname, GLint param);
    void (*TexSubImage2D)(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                          GLsizei height, GLenum format, GLenum type, const void* pixels);
    void (*Uniform1fv)(GLint location, GLsizei count, const GLfloat* value);
    void (*Uniform1i)(GLint location, GLint v0);
    void (*Uniform1iv)(GLint location, GLsizei count, const GLint* value);
    void (*Uniform2fv)(GLint location, GLsizei count, const GLfloat* value);
    void (*Uniform2iv)(GLint location, GLsizei count, const GLint* value);
    void (*Uniform3fv)(GLint location, GLsizei count, const GLfloat* value);
    void (*Uniform3iv)(GLint location, GLsizei count, const GLint* value);
    void (*Uniform4fv)(GLint location, GLsizei count, const GLfloat* value);
    void (*Uniform4iv)(GLint location, GLsizei count, const GLint* value);
    void (*UniformMatrix2fv)(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value);
    void (*UniformMatrix3fv)(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value);
    void (*UniformMatrix4fv)(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value);
    void (*UseProgram)(GLuint program);
    void (*VertexAttribPointer)(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                const void* pointer);
    void (*Viewport)(GLint x, GLint y, GLsizei width, GLsizei height);
};

// The table in use.
extern GLEntryPoints g_GL;

// The table of the GL ES 2 library the program is linked with.
const GLEntryPoints& GL_RealEntryPoints();
void GL_SetEntryPoints(const GLEntryPoints& entryPoints);
