// Capability detection of the GL device.
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"

#include "engine/Function/Function_Data_Structures/Ds_AsyncMap.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Entry.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Convert.h"

#include <cstdio>
#include <cstring>

GLCapabilities g_GLCaps;
bool g_DeviceInitialised = false;
int g_DisplayWidth = 0;
int g_DisplayHeight = 0;
int g_ViewportX = 0;
int g_ViewportY = 0;
int g_ViewportWidth = 0;
int g_ViewportHeight = 0;

namespace {

const char* GLText(GLenum name)
{
    const GLubyte* text = g_GL.GetString(name);
    return text ? reinterpret_cast<const char*>(text) : nullptr;
}

bool ReadNumber(const char*& p, int* value)
{
    if (*p < '0' || *p > '9')
        return false;
    int v = 0;
    while (*p >= '0' && *p <= '9') {
        if (v < 100000)
            v = v * 10 + (*p - '0');
        ++p;
    }
    *value = v;
    return true;
}

} // namespace

bool GL_ParseVersion(const char* text, int* major, int* minor)
{
    // Drivers differ in what follows ("OpenGL ES 2.0 ...", "OpenGL ES-CM 1.1", Mesa's "OpenGL ES 3.2
    // Mesa ..."), so any version number after the prefix counts, not a fixed list of strings.
    if (!text)
        return false;
    const char* p = std::strstr(text, "OpenGL ES");
    if (!p)
        return false;
    p += std::strlen("OpenGL ES");
    if (std::strncmp(p, "-CM", 3) == 0)
        p += 3;
    if (*p != ' ')
        return false;
    ++p;
    int maj = 0, min = 0;
    if (!ReadNumber(p, &maj) || *p != '.')
        return false;
    ++p;
    if (!ReadNumber(p, &min))
        return false;
    *major = maj;
    *minor = min;
    return true;
}

void Gfx_DetectCapabilities()
{
    const char* version = GLText(GL_VERSION);
    const char* vendor = GLText(GL_VENDOR);
    DebugOutput("OpenGL: version string %s\n", version ? version : "");
    DebugOutput("OpenGL: vendor string %s\n", vendor ? vendor : "");
    GLint maxSize = 0;
    g_GL.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (maxSize > 0)
        g_GLCaps.maxTextureSize = maxSize;

    const char* glsl = GLText(GL_SHADING_LANGUAGE_VERSION);
    if (glsl) {
        std::snprintf(g_GLCaps.shadingLanguageVersion, sizeof g_GLCaps.shadingLanguageVersion, "%s", glsl);
        DebugOutput("OpenGL GLSL: version string %s\n", g_GLCaps.shadingLanguageVersion);
    } else {
        DebugOutput("Error finding GLSL version, using 0\n");
        std::snprintf(g_GLCaps.shadingLanguageVersion, sizeof g_GLCaps.shadingLanguageVersion, "0");
    }

    GL_ParseVersion(version, &g_GLCaps.versionMajor, &g_GLCaps.versionMinor);
    const int major = g_GLCaps.versionMajor;
    const int minor = g_GLCaps.versionMinor;
    if (major >= 2 || (major == 1 && minor >= 1)) {
        g_GLCaps.vertexBuffers = true;
        DebugOutput("OpenGL: VBOs supported\n");
        if (major >= 2) {
            g_GLCaps.nonPowerOfTwo = true;
            DebugOutput("OpenGL: Non-power-of-two textures supported\n");
        }
    }

    const char* extensions = GLText(GL_EXTENSIONS);
    if (!extensions)
        extensions = "";
    DebugOutput("Extensions:\n%s\n", extensions);
    if (std::strstr(extensions, "GL_OES_depth24")) {
        g_GLCaps.depth24 = true;
        DebugOutput("OpenGL: 24bit depth supported\n");
    }
    if (std::strstr(extensions, "GL_OES_packed_depth_stencil")) {
        g_GLCaps.packedDepthStencil = true;
        DebugOutput("OpenGL: packed 24bit depth/8bit stencil supported\n");
    }
    if (std::strstr(extensions, "GL_OES_stencil8") || major >= 2) {
        g_GLCaps.stencil8 = true;
        DebugOutput("OpenGL: seperate 8bit stencil supported\n");
    }
    if (std::strstr(extensions, "GL_EXT_texture_filter_anisotropic")) {
        // Errors left over from earlier calls would make the probe below look like a failure.
        for (int i = 0; i < 64 && g_GL.GetError() != GL_NO_ERROR; ++i) {
        }
        g_GL.TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 1.0f);
        if (g_GL.GetError() == GL_NO_ERROR) {
            g_GLCaps.anisotropic = true;
            GLfloat maxAniso = 1.0f;
            g_GL.GetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAniso);
            g_GLCaps.maxAnisotropy = Real_ToInt32(maxAniso);
            DebugOutput("Anisotropic filtering supported, max aniso %d\n", g_GLCaps.maxAnisotropy);
        }
    }
    g_GLCaps.bgra8888 = std::strstr(extensions, "GL_EXT_texture_format_BGRA8888") != nullptr;
    if (std::strstr(extensions, "GL_OES_texture_npot")) {
        g_GLCaps.nonPowerOfTwo = true;
        DebugOutput("OpenGL: Non-power-of-two textures supported (through extension)\n");
    }
}

void Gfx_QueryGLInfo(int32_t map)
{
    static const struct {
        const char* key;
        GLenum name;
    } kTexts[] = {{"GL_VERSION", GL_VERSION},
                  {"GL_VENDOR", GL_VENDOR},
                  {"GL_RENDERER", GL_RENDERER},
                  {"GL_EXTENSIONS", GL_EXTENSIONS},
                  {"GL_SHADING_LANGUAGE_VERSION", GL_SHADING_LANGUAGE_VERSION}};
    for (const auto& t : kTexts) {
        const char* text = g_GL.GetString ? GLText(t.name) : nullptr;
        DsMap_AddStringUnchecked(map, t.key, text ? text : "");
    }
    GLint maxSize = 0;
    if (g_GL.GetIntegerv)
        g_GL.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    DsMap_AddRealUnchecked(map, "GL_MAX_TEXTURE_SIZE", double(maxSize));
}
