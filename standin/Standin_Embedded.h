// The stand-in data file built into the program, for the link record's embedded data file.
#pragma once

#include <cstdint>

// The bytes of the stand-in data file ("FORM" first) and their count.
const uint8_t* Standin_EmbeddedData();
uint32_t Standin_EmbeddedSize();
