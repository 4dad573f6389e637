// UTF-8 text: decoding and encoding one character, counting, comparing and searching.
#pragma once

#include <cstdint>

// A character's length comes from its first byte alone; the bytes after it are taken on trust
// (their low 6 bits), but no routine here ever reads past a text's terminating zero byte: a
// character cut short by it decodes from the bytes that are there.

// Bytes of the character whose first byte is lead (1 to 4).
int32_t UTF8_CharLength(uint8_t lead);
// The character at *cursor; the cursor moves past it (never past the terminating zero).
uint32_t UTF8_Decode(const char** cursor);
// Writes the character at *writer and moves the writer past it (1 to 4 bytes). Codes up to 127,
// negative ones included, are one byte holding the low 7 bits.
void UTF8_Encode(char** writer, int32_t code);
// Bytes UTF8_Encode writes for code.
int32_t UTF8_EncodedLength(int32_t code);
// The start of the character after the one at text (text itself at the zero byte).
const char* UTF8_Next(const char* text);
// The start of character n (0-based), or the terminating zero when the text is shorter.
const char* UTF8_Skip(const char* text, int32_t n);

int32_t UTF8_Length(const char* text);
// Compares up to n characters: 0 when they are equal (or both texts end together), else the
// first differing code point of a minus that of b, a text's end counting as 0.
int32_t UTF8_CompareN(const char* a, const char* b, int32_t n);
// The first occurrence of substring in text (an empty substring matches at the first character
// of a non-empty text), or null.
const char* UTF8_Find(const char* text, const char* substring);
// The last character equal to a or b, walking back from the terminating zero (which matches 0).
const char* UTF8_FindLastOf(const char* text, uint32_t a, uint32_t b);

// Removes count characters from character position (1-based) in place; the text is unchanged
// when count or position is below 1 or position is past the last character.
void UTF8_DeleteRange(char* text, int32_t position, int32_t count);
// Replaces *result (a memory-manager text, freed when set) with up to count characters of text
// after its first `first` characters, copied as bytes.
void UTF8_Substring(char** result, const char* text, int32_t first, int32_t count);
// Replaces *result (freed when set) with text in which the first occurrence of substring, or
// every occurrence left to right when all is set, is replaced; inserted replacements are never
// searched again.
void UTF8_Replace(char** result, const char* text, const char* substring, const char* replacement, bool all);
