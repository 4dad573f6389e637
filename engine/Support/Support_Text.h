// Text to number and boolean, the error-report text buffer and small text helpers.
#pragma once

#include "engine/Support/Support_Console.h"

#include <cstdint>

bool String_ParseReal(const char* text, double* out);
bool String_ParseInt32(const char* text, int32_t* out);
bool String_ParseInt64(const char* text, int64_t* out);
bool String_ParseBool(const char* text, bool* out);

double String_ToReal(const char* text, bool raise, bool* failed);
bool String_ToBool(const char* text, bool raise, bool* failed);
int64_t String_ToInt64(const char* text, bool raise, bool* failed);

// Growable text sink for error reports.
class TextOutputBuffer : public CConsole {
public:
    uint32_t capacity = 0;
    char* text = nullptr;

    TextOutputBuffer() { Init(); }
    ~TextOutputBuffer() override;
    TextOutputBuffer(const TextOutputBuffer&) = delete;
    TextOutputBuffer& operator=(const TextOutputBuffer&) = delete;

    void Init();
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
};

// Replaces *target (freed when set) with a copy of text trimmed of bytes <= 32 and >= 0x80 at both ends.
void String_AssignTrimmed(char** target, const char* text);
char* VM_IntToString(int64_t value, char* buffer, int base);
