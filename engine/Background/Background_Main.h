// The table of background resources, as far as the rest of the engine asks about it: whether an
// index names one, and its image size.
#pragma once

#include <cstdint>

class CBackground {
public:
    CBackground(int32_t width, int32_t height) : m_width(width), m_height(height) {}
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }

private:
    int32_t m_width;
    int32_t m_height;
};

// Appends a background (the table owns it) and answers its index.
int32_t Background_Register(CBackground* background);
bool Background_Exists(int32_t index);
// Null outside the table.
CBackground* Background_GetBackground(int32_t index);
void Background_FreeAll();
