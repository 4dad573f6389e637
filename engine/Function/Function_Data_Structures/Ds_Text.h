// The text form of data structures: records of values in a little-endian stream, written out
// as upper-case hexadecimal.
#pragma once

#include "engine/Code/Code_Value.h"

#include <cstdint>

class CStream;

// How a reading structure reads its records: chosen by its marker and the caller's legacy flag.
enum DsFormatVersion : int32_t {
    DS_FORMAT_CURRENT = 0,   // the structure's second marker (102, 202, ...); always for maps
    DS_FORMAT_LEGACY = 1,    // every record is kind, real, text and reads back as a string
    DS_FORMAT_EARLY = 2      // the structure's first marker (101, 201, ...)
};

// Arrays nested deeper than this are written without rows and refuse the text when read.
constexpr int32_t kDsMostNesting = 64;

// Appends one value record.
void Ds_WriteValue(CStream* stream, const DynValue& value);
// Releases the value, then reads one record into it. A count that runs past the end of the
// stream, or nesting past kDsMostNesting, marks the stream failed.
void Ds_ReadValue(DynValue& value, CStream* stream, int32_t version);
