// The GL entry table, filled from the GL ES 2 library by default.
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Entry.h"

namespace {

const GLEntryPoints kRealEntryPoints = {
    glActiveTexture,
    glBindFramebuffer,
    glBindRenderbuffer,
    glBindTexture,
    glBlendFuncSeparate,
    glCheckFramebufferStatus,
    glClear,
    glClearColor,
    glClearDepthf,
    glColorMask,
    glCompressedTexImage2D,
    glDeleteFramebuffers,
    glDeleteRenderbuffers,
    glDeleteTextures,
    glDepthFunc,
    glDepthMask,
    glDisable,
    glEnable,
    glFramebufferRenderbuffer,
    glFramebufferTexture2D,
    glFrontFace,
    glGenFramebuffers,
    glGenRenderbuffers,
    glGenTextures,
    glGetError,
    glGetIntegerv,
    glGetFloatv,
    glGetString,
    glPixelStorei,
    glRenderbufferStorage,
    glScissor,
    glStencilFunc,
    glStencilMask,
    glStencilOp,
    glTexImage2D,
    glTexParameterf,
    glTexParameteri,
    glTexSubImage2D,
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
