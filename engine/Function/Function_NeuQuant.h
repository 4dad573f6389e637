// The colour quantiser of animated-image frames that carry their own palette: a self-organising
// network of 256 colours (black, white and a background colour reserved, 253 learnt) trained on a
// sample of the frame, sorted by green and searched through a green index.
#pragma once

#include <cstdint>
#include <vector>

class CNeuQuant {
public:
    static constexpr int kEntries = 256;

    // Copies the pixels (red in the lowest byte, then green, then blue; the top byte is ignored).
    CNeuQuant(const uint32_t* pixels, int32_t count);

    // Call in this order: Learn, Fix, BuildIndex, then Search for every pixel.
    void Learn();
    void Fix();
    void BuildIndex();
    // The palette position (0 to 255) of the entry nearest the colour.
    int32_t Search(int32_t blue, int32_t green, int32_t red) const;

    // Palette entry i after BuildIndex.
    int32_t Red(int32_t i) const { return m_colourMap[i][2]; }
    int32_t Green(int32_t i) const { return m_colourMap[i][1]; }
    int32_t Blue(int32_t i) const { return m_colourMap[i][0]; }

private:
    void Alter(int32_t entry, double a, const double colour[3]);
    void AlterNeighbours(int32_t chosen, int32_t rad, double alpha, const double colour[3]);
    int32_t Contest(const double colour[3]);

    double m_network[kEntries][3];     // blue, green, red
    double m_bias[kEntries];
    double m_frequency[kEntries];
    int32_t m_colourMap[kEntries][4];  // blue, green, red, the position before sorting
    int32_t m_greenIndex[kEntries];
    std::vector<uint32_t> m_pixels;
};
