// The GL entry table, filled from the GL ES 2 library by default.
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Entry.h"

namespace {

const GLEntryPoints kRealEntryPoints = {
    glActiveTexture,
    glAttachShader,
    glBindBuffer,
    glBindFramebuffer,
    glBindRenderbuffer,
    glBindTexture,
    glBlendFuncSeparate,
    glBufferData,
    glCheckFramebufferStatus,
    glClear,
    glClearColor,
    glClearDepthf,
    glClearStencil,
    glColorMask,
    glCompileShader,
    glCompressedTexImage2D,
    glCreateProgram,
    glCreateShader,
    glDeleteBuffers,
    glDeleteFramebuffers,
    glDeleteProgram,
    glDeleteRenderbuffers,
    glDeleteShader,
    glDeleteTextures,
    glDepthFunc,
    glDepthMask,
    glDepthRangef,
    glDisable,
    glDisableVertexAttribArray,
    glDrawArrays,
    glEnable,
    glEnableVertexAttribArray,
    glFlush,
    glFramebufferRenderbuffer,
    glFramebufferTexture2D,
    glFrontFace,
    glGenBuffers,
    glGenFramebuffers,
    glGenRenderbuffers,
    glGenTextures,
    glGetActiveUniform,
    glGetAttribLocation,
    glGetError,
    glGetFloatv,
    glGetIntegerv,
    glGetProgramInfoLog,
    glGetProgramiv,
    glGetShaderInfoLog,
    glGetShaderiv,
    glGetString,
    glGetUniformLocation,
    glLinkProgram,
    glPixelStorei,
    glReadPixels,
    glRenderbufferStorage,
    glScissor,
    glShaderSource,
    glStencilFunc,
    glStencilMask,
    glStencilOp,
    glTexImage2D,
    glTexParameterf,
    glTexParameteri,
    glTexSubImage2D,
    glUniform1fv,
    glUniform1i,
    glUniform1iv,
    glUniform2fv,
    glUniform2iv,
    glUniform3fv,
    glUniform3iv,
    glUniform4fv,
    glUniform4iv,
    glUniformMatrix2fv,
    glUniformMatrix3fv,
    glUniformMatrix4fv,
    glUseProgram,
    glVertexAttribPointer,
    glViewport,
};

} // namespace

GLEntryPoints g_GL = kRealEntryPoints;

const GLEntryPoints& GL_RealEntryPoints()
{
    return kRealEntryPoints;
}

void GL_SetEntryPoints(const GLEntryPoints& entryPoints)
{
    g_GL = entryPoints;
}
