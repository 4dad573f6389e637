// The binary form of values in buffers, as saved games store instances and global variables.
#pragma once

#include "engine/Code/Code_Value.h"

class IBuffer;

// Writes the value at the buffer's cursor: its kind word, then what that kind holds.
void DynValue_WriteToBuffer(const DynValue& value, IBuffer* buffer);
// Reads one value written so into a fresh value (old contents are not released). False when the
// bytes run out or a count in them cannot fit in what remains; the value is then still whole
// (a shorter array, zeros) and the cursor is left at the end of the buffer.
bool DynValue_ReadFromBuffer(DynValue& value, IBuffer* buffer);
