// Numbers as the script runtime writes them: the shortest decimal digits that read back as the
// same double, in plain form or, for very large and very small magnitudes, exponent form.
#pragma once

#include <cstddef>

// Writes the text of *value into buffer (size bytes) and gives the pointer to its terminating
// zero, or null when the buffer is too small. digits 0 (or negative) asks for the shortest
// round-trip digits; digits > 0 for that many significant digits, correctly rounded, trailing
// zeros dropped. NaN, "Infinity", "-Infinity"; zeros give "0" and "-0".
char* JS_NumberToText(char* buffer, const double* value, int digits, size_t size);
