// Small helpers: environment variables, the '#'-as-newline text rule, powers of two, byte order.
#pragma once

#include <cstdint>

// Set by the data-file loader when the game's rooms use layers (data-file major version above 1).
extern bool LayerGameFlag;

// A copy of the variable's value (MEM_FREE it), or null when it is not set.
char* Platform_GetEnv(const char* name);
// Without layers, rewrites the text in place: '#' becomes a line break and "\#" becomes '#'.
// Answers the text's length in code points; a null text gives 0.
int String_HashNewlines(char* text);
// The smallest power of two not below n (n from 1 to 2^31); 0 for 0 and for n above 2^31.
uint32_t NextPowerOfTwo(uint32_t n);
// Vertex data is never byte-swapped here.
bool Platform_IsBigEndian();
