// Placeholder art: shapes, frames, page packing and PNG encoding.
#include "standin/generator/Standin_Art.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

uint32_t Standin_Hash(const std::string& name)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

bool Standin_ShapeCovers(uint32_t hash, int width, int height, int x, int y)
{
    // Centred coordinates in -1 .. 1 at pixel centres.
    const float u = (2.0f * float(x) + 1.0f) / float(width) - 1.0f;
    const float v = (2.0f * float(y) + 1.0f) / float(height) - 1.0f;
    switch (hash % 4) {
    case 0: return true;                                      // block
    case 1: return u * u + v * v <= 1.0f;                     // ellipse
    case 2: return (u < 0 ? -u : u) + (v < 0 ? -v : v) <= 1.0f;  // diamond
    default: return (u < 0 ? -u : u) <= (v + 1.0f) * 0.5f;    // triangle, point up
    }
}

StandinImage Standin_DrawFrame(const std::string& name, int frame, int frames, int width, int height)
{
    StandinImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(size_t(width) * size_t(height), 0);
    const uint32_t hash = Standin_Hash(name);
    // A saturated colour from the hash: one channel full, one empty, one in between.
    uint8_t colour[3];
    const int full = int(hash >> 8) % 3;
    colour[full] = 255;
    colour[(full + 1) % 3] = uint8_t(hash >> 16);
    colour[(full + 2) % 3] = 40;
    // Frames: a light column and row that step across the image, one place per frame, and every
    // other frame a darker shade, so even frames of a one-pixel image differ from their neighbours.
    const bool animated = frames > 1;
    // A one-pixel-wide image steps its row only, a one-pixel-high one its column only.
    const int column = animated && width > 1 ? frame % width : -1;
    const int row = animated && height > 1 ? (width > 1 ? frame / width : frame) % height : -1;
    const int shade = animated && frame % 2 ? 2 : 1;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            if (!Standin_ShapeCovers(hash, width, height, x, y))
                continue;
            const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const bool marker = x == column || y == row;
            uint32_t pixel = 0xFF000000u;
            for (int c = 0; c < 3; c++)
                pixel |= uint32_t(marker ? 255 : colour[c] / (edge ? 2 * shade : shade)) << (8 * c);
            image.pixels[size_t(y) * size_t(width) + size_t(x)] = pixel;
        }
    return image;
}

void CStandinPacker::Blit(const StandinImage& image, int page, int x, int y)
{
    StandinImage& target = m_pages[size_t(page)];
    for (int row = 0; row < image.height; row++)
        std::copy_n(&image.pixels[size_t(row) * size_t(image.width)], size_t(image.width),
                    &target.pixels[size_t(y + row) * size_t(target.width) + size_t(x)]);
}

void CStandinPacker::Place(const StandinImage& image, int& page, int& x, int& y)
{
    const int w = image.width + 1, h = image.height + 1;
    if (w > m_size || h > m_size)
        throw std::logic_error("image larger than a texture page");
    if (m_open >= 0 && m_x + w > m_size) {
        m_shelfY += m_shelfHeight;
        m_shelfHeight = 0;
        m_x = 0;
    }
    if (m_open < 0 || m_shelfY + h > m_size) {
        m_pages.push_back({m_size, m_size, std::vector<uint32_t>(size_t(m_size) * size_t(m_size), 0)});
        m_open = int(m_pages.size()) - 1;
        m_shelfY = m_shelfHeight = m_x = 0;
    }
    page = m_open;
    x = m_x;
    y = m_shelfY;
    Blit(image, page, x, y);
    m_x += w;
    m_shelfHeight = std::max(m_shelfHeight, h);
}

int CStandinPacker::PlaceAlone(const StandinImage& image)
{
    m_pages.push_back(image);
    // The shelves stay on their page.
    return int(m_pages.size()) - 1;
}

namespace {

void PutChunk(std::vector<uint8_t>& png, const char* tag, const std::vector<uint8_t>& body)
{
    const uint32_t length = uint32_t(body.size());
    const uint8_t lengthBytes[4] = {uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8), uint8_t(length)};
    png.insert(png.end(), lengthBytes, lengthBytes + 4);
    const size_t start = png.size();
    png.insert(png.end(), tag, tag + 4);
    png.insert(png.end(), body.begin(), body.end());
    const uint32_t crc = uint32_t(crc32(0, &png[start], uInt(png.size() - start)));
    const uint8_t crcBytes[4] = {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)};
    png.insert(png.end(), crcBytes, crcBytes + 4);
}

} // namespace

std::vector<uint8_t> Standin_EncodePng(const StandinImage& image)
{
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const uint32_t w = uint32_t(image.width), h = uint32_t(image.height);
    PutChunk(png, "IHDR", {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w), uint8_t(h >> 24),
                           uint8_t(h >> 16), uint8_t(h >> 8), uint8_t(h), 8, 6, 0, 0, 0});
    // Every row with filter 0: flat placeholder art compresses well without filtering.
    const size_t stride = size_t(w) * 4;
    std::vector<uint8_t> raw(size_t(h) * (stride + 1), 0);
    for (size_t y = 0; y < h; y++)
        for (size_t x = 0; x < w; x++) {
            const uint32_t pixel = image.pixels[y * w + x];
            uint8_t* out = &raw[y * (stride + 1) + 1 + x * 4];
            for (int c = 0; c < 4; c++)
                out[c] = uint8_t(pixel >> (8 * c));
        }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6) != Z_OK)
        throw std::runtime_error("PNG compression failed");
    packed.resize(packedSize);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return png;
}
