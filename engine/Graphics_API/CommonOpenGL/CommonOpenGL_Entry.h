// The one table of GL ES 2 entry points every GL call of the renderer goes through.
#pragma once

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

// The real GL ES 2 library by default; tests about which GL calls happen install a recording fake.
struct GLEntryPoints {
    void (*ActiveTexture)(GLenum texture);
    void (*BindFramebuffer)(GLenum target, GLuint framebuffer);
    void (*BindRenderbuffer)(GLenum target, GLuint renderbuffer);
    void (*BindTexture)(GLenum target, GLuint texture);
    void (*BlendFuncSeparate)(GLenum srcRGB, GLenum dstRGB, GLenum srcAlpha, GLenum dstAlpha);
    GLenum (*CheckFramebufferStatus)(GLenum target);
    void (*Clear)(GLbitfield mask);
    void (*ClearColor)(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
    void (*ClearDepthf)(GLfloat depth);
    void (*ColorMask)(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha);
    void (*CompressedTexImage2D)(GLenum target, GLint level, GLenum internalformat, GLsizei width,
                                 GLsizei height, GLint border, GLsizei imageSize, const void* data);
    void (*DeleteFramebuffers)(GLsizei n, const GLuint* framebuffers);
    void (*DeleteRenderbuffers)(GLsizei n, const GLuint* renderbuffers);
    void (*DeleteTextures)(GLsizei n, const GLuint* textures);
    void (*DepthFunc)(GLenum func);
    void (*DepthMask)(GLboolean flag);
    void (*Disable)(GLenum cap);
    void (*Enable)(GLenum cap);
    void (*FramebufferRenderbuffer)(GLenum target, GLenum attachment, GLenum renderbuffertarget,
                                    GLuint renderbuffer);
    void (*FramebufferTexture2D)(GLenum target, GLenum attachment, GLenum textarget, GLuint texture,
                                 GLint level);
    void (*FrontFace)(GLenum mode);
    void (*GenFramebuffers)(GLsizei n, GLuint* framebuffers);
    void (*GenRenderbuffers)(GLsizei n, GLuint* renderbuffers);
    void (*GenTextures)(GLsizei n, GLuint* textures);
    GLenum (*GetError)();
    void (*GetIntegerv)(GLenum pname, GLint* data);
    void (*GetFloatv)(GLenum pname, GLfloat* data);
    const GLubyte* (*GetString)(GLenum name);
    void (*PixelStorei)(GLenum pname, GLint param);
    void (*RenderbufferStorage)(GLenum target, GLenum internalformat, GLsizei width, GLsizei height);
    void (*Scissor)(GLint x, GLint y, GLsizei width, GLsizei height);
    void (*StencilFunc)(GLenum func, GLint ref, GLuint mask);
    void (*StencilMask)(GLuint mask);
    void (*StencilOp)(GLenum fail, GLenum zfail, GLenum zpass);
    void (*TexImage2D)(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                       GLint border, GLenum format, GLenum type, const void* pixels);
    void (*TexParameterf)(GLenum target, GLenum pname, GLfloat param);
    void (*TexParameteri)(GLenum target, GLenum pname, GLint param);
    void (*TexSubImage2D)(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                          GLsizei height, GLenum format, GLenum type, const void* pixels);
    void (*Viewport)(GLint x, GLint y, GLsizei width, GLsizei height);
};

// The table in use.
extern GLEntryPoints g_GL;

// The table of the GL ES 2 library the program is linked with.
const GLEntryPoints& GL_RealEntryPoints();
void GL_SetEntryPoints(const GLEntryPoints& entryPoints);
