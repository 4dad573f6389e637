// Decomposed Unicode text to its composed form: what the phone's "UTF-8-MAC" to "UTF-8" character
// conversion does for file names read from a folder.
#pragma once

#include <string>
#include <string_view>

// Canonical composition of UTF-8 text (a base letter followed by its combining marks becomes the
// one precomposed character, Hangul jamo become syllables). Text that is not valid UTF-8 comes
// back unchanged.
std::string Host_ComposeUtf8(std::string_view text);
