// Framebuffers of render-target textures and the stack of render targets.
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_RenderTarget.h"

#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Entry.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_RenderState.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Textures.h"
#include "engine/Support/Support_Console.h"

RenderTargetEntry g_RenderTargetStack[kRenderTargetStackSize];
int g_RenderTargetDepth = 0;
bool g_RenderTargetStackInitialised = false;
int g_CurrentFramebuffer = 0;
int g_CurrentTargetWidth = -1;
int g_CurrentTargetHeight = -1;
int g_RenderTargetOrientation = 1;
GLTexture* g_CurrentTargetTexture = nullptr;

namespace {

// Where the last framebuffer operation of this module was, for the message of a bad bind.
const char* g_FramebufferFile = "";
int g_FramebufferLine = 0;

#define RECORD_FRAMEBUFFER_SITE() (g_FramebufferFile = __FILE__, g_FramebufferLine = __LINE__)

// The texture drawn into at each level of the stack (null: the screen).
GLTexture* g_StackTexture[kRenderTargetStackSize] = {};

void SetStackTexture(GLTexture* texture)
{
    g_StackTexture[g_RenderTargetDepth] = texture;
    g_CurrentTargetTexture = texture;
}

// Puts the depth and stencil buffers on the bound framebuffer, or (0) takes them off.
void AttachDepthBuffers(const GLTexture* texture, GLuint depth, GLuint stencil)
{
    g_GL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (texture->stencilBuffer != -1 || texture->depthPacked)
        g_GL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
}

void ResetStack()
{
    for (RenderTargetEntry& entry : g_RenderTargetStack)
        entry = RenderTargetEntry{0, 0, {0, 0, 0}, -1, -1};
    for (GLTexture*& texture : g_StackTexture)
        texture = nullptr;
    g_CurrentTargetTexture = nullptr;
}

struct StackReset {
    StackReset() { ResetStack(); }
} g_StackReset;

void InitialiseStack()
{
    g_RenderTargetStack[0] = RenderTargetEntry{0, 0, {0, 0, 0}, g_DisplayWidth, g_DisplayHeight};
    g_RenderTargetDepth = 0;
    g_RenderTargetStackInitialised = true;
    SetStackTexture(nullptr);
}

void MakeCurrent(const RenderTargetEntry& entry)
{
    g_CurrentFramebuffer = entry.framebuffer;
    g_CurrentTargetWidth = entry.width;
    g_CurrentTargetHeight = entry.height;
}

// The extra colour attachments of an entry; none exist with one attachment, so nothing to undo.
void DetachExtraAttachments()
{
}

} // namespace

void RenderTarget_Init()
{
    ResetStack();
    g_RenderTargetDepth = 0;
    g_RenderTargetStackInitialised = false;
    g_CurrentFramebuffer = 0;
    g_CurrentTargetWidth = -1;
    g_CurrentTargetHeight = -1;
    g_RenderTargetOrientation = 1;
}

void GL_BindFramebufferChecked(int framebuffer)
{
    if (framebuffer == -1) {
        DebugOutput("File: %s\n, Line: %d\n\n", g_FramebufferFile, g_FramebufferLine);
        return;
    }
    g_GL.BindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
}

void CreateTexture(GLTexture* texture, int width, int height)
{
    if (!texture || texture->glTexture == -1)
        return;
    g_GL.BindTexture(GL_TEXTURE_2D, GLuint(texture->glTexture));
    GLTexture_MarkUnitRebind();
    g_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    g_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    g_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    GLuint framebuffer = 0;
    g_GL.GenFramebuffers(1, &framebuffer);
    texture->framebuffer = int(framebuffer);
    RECORD_FRAMEBUFFER_SITE();
    GL_BindFramebufferChecked(texture->framebuffer);
    g_GL.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GLuint(texture->glTexture), 0);

    if (texture->flags & (GLTexFlag_Depth | GLTexFlag_Depth2)) {
        GLuint depth = 0;
        g_GL.GenRenderbuffers(1, &depth);
        texture->depthBuffer = int(depth);
        g_GL.BindRenderbuffer(GL_RENDERBUFFER, depth);
        texture->depthPacked = g_GLCaps.packedDepthStencil ? 1 : 0;
        if (g_GLCaps.packedDepthStencil) {
            g_GL.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
            g_GL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
            g_GL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        } else {
            g_GL.RenderbufferStorage(GL_RENDERBUFFER, g_GLCaps.depth24 ? GL_DEPTH_COMPONENT24_OES : GL_DEPTH_COMPONENT16,
                                     width, height);
            g_GL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
            if (g_GLCaps.stencil8) {
                GLuint stencil = 0;
                g_GL.GenRenderbuffers(1, &stencil);
                texture->stencilBuffer = int(stencil);
                DebugOutput("StencilID: %d\n", texture->stencilBuffer);
                g_GL.BindRenderbuffer(GL_RENDERBUFFER, stencil);
                g_GL.RenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
                g_GL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
            }
        }
    }

    // A new target starts cleared to transparent black with the far depth.
    g_GL.Viewport(0, 0, width, height);
    g_GL.Scissor(0, 0, width, height);
    g_GL.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    g_GL.ClearDepthf(1.0f);
    g_GL.Disable(GL_SCISSOR_TEST);
    g_GL.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    g_GL.Enable(GL_SCISSOR_TEST);
    g_GL.Viewport(g_ViewportX, g_ViewportY, g_ViewportWidth, g_ViewportHeight);
    g_GL.Scissor(g_ViewportX, g_ViewportY, g_ViewportWidth, g_ViewportHeight);

    const GLenum status = g_GL.CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        DebugOutput("CreateTexture(): Ooops frame buffer Kaput(1) 0x%04x (%d)\n", status, status);
    if (texture->depthBuffer != -1) {
        AttachDepthBuffers(texture, 0, 0);
        texture->depthDetached = 1;
        texture->depthClearPending = 0;
    }

    RECORD_FRAMEBUFFER_SITE();
    GL_BindFramebufferChecked(g_CurrentFramebuffer);
}

bool RenderTarget_DepthDetached()
{
    return g_CurrentTargetTexture && g_CurrentTargetTexture->depthDetached &&
           g_CurrentTargetTexture->framebuffer == g_CurrentFramebuffer;
}

void RenderTarget_AttachDepth()
{
    if (!RenderTarget_DepthDetached())
        return;
    GLTexture* texture = g_CurrentTargetTexture;
    const GLuint stencil = GLuint(texture->stencilBuffer != -1 ? texture->stencilBuffer : texture->depthBuffer);
    AttachDepthBuffers(texture, GLuint(texture->depthBuffer), stencil);
    texture->depthDetached = 0;
    if (!texture->depthClearPending)
        return;
    texture->depthClearPending = 0;
    // The kept clear covered the whole target with every bit writable; the state it needs is put
    // back after it.
    GLint depthMask = GL_TRUE, stencilMask = -1, stencilValue = 0;
    GLfloat depthValue = 1.0f;
    g_GL.GetIntegerv(GL_DEPTH_WRITEMASK, &depthMask);
    g_GL.GetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
    g_GL.GetFloatv(GL_DEPTH_CLEAR_VALUE, &depthValue);
    g_GL.GetIntegerv(GL_STENCIL_CLEAR_VALUE, &stencilValue);
    g_GL.DepthMask(GL_TRUE);
    g_GL.StencilMask(0xFFFFFFFFu);
    g_GL.ClearDepthf(texture->depthClearValue);
    g_GL.ClearStencil(texture->stencilClearValue);
    g_GL.Disable(GL_SCISSOR_TEST);
    g_GL.Clear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    g_GL.Enable(GL_SCISSOR_TEST);
    g_GL.DepthMask(depthMask ? GL_TRUE : GL_FALSE);
    g_GL.StencilMask(GLuint(stencilMask));
    g_GL.ClearDepthf(depthValue);
    g_GL.ClearStencil(stencilValue);
}

void RenderTarget_KeepDepthClear(float depth, int stencil)
{
    if (!RenderTarget_DepthDetached())
        return;
    g_CurrentTargetTexture->depthClearPending = 1;
    g_CurrentTargetTexture->depthClearValue = depth;
    g_CurrentTargetTexture->stencilClearValue = stencil;
}

void RenderTarget_Forget(GLTexture* texture)
{
    for (GLTexture*& entry : g_StackTexture)
        if (entry == texture)
            entry = nullptr;
    if (g_CurrentTargetTexture == texture)
        g_CurrentTargetTexture = nullptr;
}

void RenderTarget_BindScreen(int framebuffer, int width, int height)
{
    if (!g_RenderTargetStackInitialised)
        InitialiseStack();
    RECORD_FRAMEBUFFER_SITE();
    GL_BindFramebufferChecked(framebuffer);
    RenderTargetEntry& entry = g_RenderTargetStack[g_RenderTargetDepth];
    entry.framebuffer = framebuffer;
    entry.width = width;
    entry.height = height;
    MakeCurrent(entry);
    SetStackTexture(nullptr);
}

int RenderTarget_Push()
{
    if (!g_RenderTargetStackInitialised)
        InitialiseStack();
    if (g_RenderTargetDepth >= kRenderTargetStackSize - 1)
        return 0;
    g_RenderTargetStack[g_RenderTargetDepth + 1] = g_RenderTargetStack[g_RenderTargetDepth];
    g_StackTexture[g_RenderTargetDepth + 1] = g_StackTexture[g_RenderTargetDepth];
    ++g_RenderTargetDepth;
    return 1;
}

int RenderTarget_Set(int index, GLTexture* texture)
{
    Batch_Flush();
    if (index < 0 || index >= kColourAttachmentCount || !texture)
        return 0;
    if (!g_RenderTargetStackInitialised)
        InitialiseStack();
    if (texture->glTexture == -1)
        GLTexture_Upload(texture, true, 0);
    if (texture->framebuffer == 0)
        return 1;
    DetachExtraAttachments();
    RECORD_FRAMEBUFFER_SITE();
    GL_BindFramebufferChecked(texture->framebuffer);
    // Only a render-target texture has a framebuffer to draw into.
    if (texture->framebuffer == -1)
        return 0;
    RenderTargetEntry& entry = g_RenderTargetStack[g_RenderTargetDepth];
    entry.framebuffer = texture->framebuffer;
    entry.width = texture->width;
    entry.height = texture->height;
    MakeCurrent(entry);
    SetStackTexture(texture);
    g_RenderTargetOrientation = -1;
    return 1;
}

int RenderTarget_Pop()
{
    Batch_Flush();
    if (!g_RenderTargetStackInitialised) {
        InitialiseStack();
        return 0;
    }
    if (g_RenderTargetDepth == 0)
        return 0;
    DetachExtraAttachments();
    const RenderTargetEntry& below = g_RenderTargetStack[g_RenderTargetDepth - 1];
    RECORD_FRAMEBUFFER_SITE();
    GL_BindFramebufferChecked(below.framebuffer);
    MakeCurrent(below);
    --g_RenderTargetDepth;
    g_CurrentTargetTexture = g_StackTexture[g_RenderTargetDepth];
    if (g_RenderTargetDepth == 0)
        g_RenderTargetOrientation = 1;
    return 1;
}
