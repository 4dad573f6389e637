// GL version parsing and capability detection.
#include "tests/Graphics/Graphics_GpuFixture.h"

namespace {

TEST(GLVersion, ParsesAnyOpenGLESVersion)
{
    struct Case {
        const char* text;
        bool ok;
        int major, minor;
    };
    const Case cases[] = {
        {"OpenGL ES 3.2 Mesa 22.3.6", true, 3, 2},
        {"OpenGL ES 2.0 IMGSGX543-63.14.2", true, 2, 0},
        {"OpenGL ES-CM 1.1 Apple", true, 1, 1},
        {"OpenGL ES 10.25", true, 10, 25},
        {"OpenGL 4.6 (Core Profile)", false, 0, 0},
        {"OpenGL ES 3", false, 0, 0},
        {"OpenGL ES x.y", false, 0, 0},
        {"", false, 0, 0},
        {nullptr, false, 0, 0},
    };
    for (const Case& c : cases) {
        int major = -7, minor = -7;
        EXPECT_EQ(GL_ParseVersion(c.text, &major, &minor), c.ok) << (c.text ? c.text : "null");
        if (c.ok) {
            EXPECT_EQ(major, c.major);
            EXPECT_EQ(minor, c.minor);
        } else {
            EXPECT_EQ(major, -7);   // untouched
        }
    }
}

TEST_F(GpuTest, CapabilitiesFromTheVersionAndExtensions)
{
    struct Case {
        const char* version;
        const char* extensions;
        bool vbo, npot, depth24, packed, stencil8, aniso;
    };
    const Case cases[] = {
        // Mesa reports 3.2: a version of at least 2 gives everything GL ES 2 guarantees.
        {"OpenGL ES 3.2 Mesa 22.3.6", "GL_OES_packed_depth_stencil GL_EXT_texture_filter_anisotropic", true, true,
         false, true, true, true},
        {"OpenGL ES-CM 1.1", "GL_OES_depth24", true, false, true, false, false, false},
        {"OpenGL ES-CM 1.0", "GL_OES_stencil8 GL_OES_texture_npot", false, true, false, false, true, false},
    };
    for (const Case& c : cases) {
        g_GLCaps = GLCapabilities{};
        FakeGL_SetStrings(c.version, c.extensions);
        FakeGL_SetMaxTextureSize(8192);
        Gfx_DetectCapabilities();
        EXPECT_EQ(g_GLCaps.vertexBuffers, c.vbo) << c.version;
        EXPECT_EQ(g_GLCaps.nonPowerOfTwo, c.npot) << c.version;
        EXPECT_EQ(g_GLCaps.depth24, c.depth24) << c.version;
        EXPECT_EQ(g_GLCaps.packedDepthStencil, c.packed) << c.version;
        EXPECT_EQ(g_GLCaps.stencil8, c.stencil8) << c.version;
        EXPECT_EQ(g_GLCaps.anisotropic, c.aniso) << c.version;
        EXPECT_EQ(g_GLCaps.maxTextureSize, 8192);
        EXPECT_EQ(Texture_GetMaxSize(), 8192);
    }
    EXPECT_TRUE(Gpu_ConsoleHas("OpenGL: Non-power-of-two textures supported (through extension)\n"));
    EXPECT_TRUE(Gpu_ConsoleHas("Anisotropic filtering supported, max aniso 16\n"));
    EXPECT_EQ(g_GLCaps.versionMajor, 1);
}

} // namespace
