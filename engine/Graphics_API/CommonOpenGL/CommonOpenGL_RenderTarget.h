// Render targets at the GL level: a render-target texture's framebuffer and the stack of targets.
#pragma once

struct GLTexture;

constexpr int kRenderTargetStackSize = 100;
// This platform draws to one colour attachment; the extra attachment slots stay empty.
constexpr int kColourAttachmentCount = 1;

struct RenderTargetEntry {
    int framebuffer;
    int reserved;
    int extraAttachments[3];
    int width;
    int height;
};

extern RenderTargetEntry g_RenderTargetStack[kRenderTargetStackSize];
extern int g_RenderTargetDepth;
extern bool g_RenderTargetStackInitialised;

// The current target: its framebuffer and size (-1 x -1 until known), and the orientation:
// 1 while drawing to the screen, -1 while drawing into a texture.
extern int g_CurrentFramebuffer;
extern int g_CurrentTargetWidth;
extern int g_CurrentTargetHeight;
extern int g_RenderTargetOrientation;

// Forgets the stack and the current target (module start and tests).
void RenderTarget_Init();

// Builds the framebuffer (and depth and stencil buffers) of a render-target texture.
void CreateTexture(GLTexture* texture, int width, int height);

// The texture being drawn into, null while drawing to the screen.
extern GLTexture* g_CurrentTargetTexture;

// Whether the current target keeps its depth and stencil buffers off its framebuffer.
bool RenderTarget_DepthDetached();
// Puts them on (before a draw that tests depth or stencil), applying a clear kept meanwhile.
void RenderTarget_AttachDepth();
// A clear of the whole target's depth and stencil while they are off: kept for the attachment.
void RenderTarget_KeepDepthClear(float depth, int stencil);
// Forgets a texture whose framebuffer goes away.
void RenderTarget_Forget(GLTexture* texture);

void RenderTarget_BindScreen(int framebuffer, int width, int height);
int RenderTarget_Push();
int RenderTarget_Set(int index, GLTexture* texture);
int RenderTarget_Pop();

void GL_BindFramebufferChecked(int framebuffer);
