// PNG bytes encoded in the test, for texture pages.
#pragma once

#include <png.h>

#include <cstdint>
#include <vector>

inline std::vector<uint8_t> Test_EncodePng(int width, int height, const std::vector<uint8_t>& rgba)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(width);
    image.height = uint32_t(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::vector<uint8_t> bytes(size);
    png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr);
    bytes.resize(size);
    return bytes;
}

// A pattern whose every byte differs from its neighbours, so a shifted or flipped read shows.
inline std::vector<uint8_t> Test_Pattern(int width, int height)
{
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = (i % 4 == 3) ? 255 : uint8_t(i * 37 + 11);
    return rgba;
}
