// What the GL device can do, and the device-wide values the texture and state code reads.
#pragma once

struct GLCapabilities {
    int versionMajor = 1;
    int versionMinor = 0;
    bool vertexBuffers = false;
    bool nonPowerOfTwo = false;
    bool depth24 = false;
    bool packedDepthStencil = false;
    bool stencil8 = false;
    bool anisotropic = false;
    int maxAnisotropy = 1;
    int maxTextureSize = 2048;
    char shadingLanguageVersion[128] = "0";
};

extern GLCapabilities g_GLCaps;

// Set by the device initialisation; most drawing entry points do nothing until then.
extern bool g_DeviceInitialised;

// The back-buffer size the platform reports.
extern int g_DisplayWidth;
extern int g_DisplayHeight;

// The viewport last given to the device (restored after a render target is cleared).
extern int g_ViewportX;
extern int g_ViewportY;
extern int g_ViewportWidth;
extern int g_ViewportHeight;

// Reads "<major>.<minor>" after "OpenGL ES" or "OpenGL ES-CM" anywhere in a GL version text.
// False (outputs untouched) when the text names no such version.
bool GL_ParseVersion(const char* text, int* major, int* minor);

// Fills g_GLCaps from the current GL context, logging what it finds.
void Gfx_DetectCapabilities();
