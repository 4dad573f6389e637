// Placeholder art of the stand-in data: a simple shape in a colour chosen by name, frames told apart
// by a marker that moves across the image, packed onto texture pages and encoded as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The same name always gives the same number (FNV-1a), so the art and the tones are stable.
uint32_t Standin_Hash(const std::string& name);

// An image, rows top to bottom, one pixel a word: red in the low byte, alpha in the high one.
struct StandinImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// Whether pixel (x, y) of a width x height image lies inside the shape `name` is drawn with.
bool Standin_ShapeCovers(uint32_t hash, int width, int height, int x, int y);
// Frame `frame` of `frames` of the placeholder for `name`, drawn at width x height.
StandinImage Standin_DrawFrame(const std::string& name, int frame, int frames, int width, int height);

// Shelf packing onto square pages; images keep one pixel of space around them.
class CStandinPacker {
public:
    explicit CStandinPacker(int pageSize) : m_size(pageSize) {}
    // Places an image and answers its page and top-left corner on it.
    void Place(const StandinImage& image, int& page, int& x, int& y);
    // Puts an image alone on a page of exactly its size.
    int PlaceAlone(const StandinImage& image);
    const std::vector<StandinImage>& Pages() const { return m_pages; }

private:
    int m_size;
    std::vector<StandinImage> m_pages;
    int m_open = -1;                             // the page the shelves are on
    int m_shelfY = 0, m_shelfHeight = 0, m_x = 0;
    void Blit(const StandinImage& image, int page, int x, int y);
};

// A PNG of an RGBA image (8 bits per channel, no interlace), deterministic bytes.
std::vector<uint8_t> Standin_EncodePng(const StandinImage& image);
