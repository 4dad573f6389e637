// The data file the program carries: made at build time by the demonstration-data generator.
#pragma once

#include <cstdint>

// The bytes and their count; null when the build carries none.
const uint8_t* Shell_EmbeddedGame(uint32_t* size);
