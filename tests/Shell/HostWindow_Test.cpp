// The headless host window: a real GL ES context, cleared frames and a PNG of the last one.
#include "platform/host/Host_Png.h"
#include "platform/host/Host_Window.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>

TEST(HostWindow, HeadlessClearReadsBackAndWritesPng)
{
    CHostWindow window;
    HostWindowConfig config;
    config.title = "test";
    config.width = 64;
    config.height = 32;
    config.headless = true;
    ASSERT_TRUE(window.Open(config));
    EXPECT_TRUE(window.IsHeadless());
    EXPECT_EQ(window.Width(), 64);
    EXPECT_EQ(window.Height(), 32);

    // Top half red, bottom half blue: checks that rows come back top-down.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 16, 64, 16);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    std::vector<uint8_t> pixels = window.ReadPixels();
    ASSERT_EQ(pixels.size(), 64u * 32u * 4u);
    EXPECT_EQ(pixels[0], 255);                   // top-left red
    EXPECT_EQ(pixels[2], 0);
    EXPECT_EQ(pixels[(31 * 64) * 4 + 2], 255);   // bottom-left blue
    EXPECT_EQ(pixels[(31 * 64) * 4 + 0], 0);

    auto path = std::filesystem::temp_directory_path() / "orrery_hostwindow_test.png";
    ASSERT_TRUE(Host_WritePng(path.c_str(), 64, 32, pixels.data()));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    EXPECT_EQ(image.width, 64u);
    EXPECT_EQ(image.height, 32u);
    png_image_free(&image);
    std::filesystem::remove(path);

    EXPECT_FALSE(Host_WritePng("/nonexistent-dir/x.png", 64, 32, pixels.data()));
}
