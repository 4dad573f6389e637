// The string built-ins: characters and bytes, search, copy, insert, delete, replace, case,
// filters, and values turned into text.
#pragma once

#include "engine/Function/Function_Common.h"

// Typed entries that compiled game code calls directly.
int32_t String_Ord(const char* text);             // code point of the first character; 0 for null or ""
double String_ByteAt(const char* text, int32_t position);
// The value as `string` writes it, in a new memory-manager text (MEM_FREE it).
char* String_FromValue(const DynValue& value);

BUILTIN(F_String);
BUILTIN(F_StringFormat);
BUILTIN(F_Chr);
BUILTIN(F_AnsiChar);
BUILTIN(F_Ord);
BUILTIN(F_StringLength);
BUILTIN(F_StringPos);
BUILTIN(F_StringCopy);
BUILTIN(F_StringCharAt);
BUILTIN(F_StringOrdAt);
BUILTIN(F_StringByteLength);
BUILTIN(F_StringByteAt);
BUILTIN(F_StringSetByteAt);
BUILTIN(F_StringDelete);
BUILTIN(F_StringInsert);
BUILTIN(F_StringLower);
BUILTIN(F_StringUpper);
BUILTIN(F_StringRepeat);
BUILTIN(F_StringLetters);
BUILTIN(F_StringDigits);
BUILTIN(F_StringLettersDigits);
BUILTIN(F_StringReplace);
BUILTIN(F_StringReplaceAll);
BUILTIN(F_StringCount);
BUILTIN(F_StringHashToNewline);
