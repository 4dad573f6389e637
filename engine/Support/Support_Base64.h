// Standard base64 (alphabet A-Z, a-z, 0-9, "+", "/", "=" padding, no line breaks).
#pragma once

#include <cstddef>
#include <cstdint>

// Writes 4 * ceil(n / 3) characters and a zero byte into out (the caller makes room).
void Base64_Encode(const void* bytes, size_t n, char* out);
// Decodes up to the first "=", the first character outside the alphabet or the end of the text:
// each group of 4 gives 3 bytes, a last group of 2 or 3 characters 1 or 2. Bytes are written only
// while they fit in size. With terminate, the last group's bytes are written only while one byte
// of room stays after them, and a zero byte follows when two bytes of room are left. Answers the
// bytes written (the zero byte not counted).
size_t Base64_Decode(const char* text, size_t size, void* out, bool terminate);
// The bytes the text decodes to.
size_t Base64_DecodedLength(const char* text);
