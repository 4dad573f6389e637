// Font settings shared with the rest of the engine.
#pragma once

#include <cstdint>

// Side of the texture pages glyphs are packed into (1024 at start).
extern int32_t Font_TexturePageSize;
