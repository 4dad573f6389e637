// MD5, SHA-1 and the engine's CRC-32 (the complement of the standard value).
#pragma once

#include <cstddef>
#include <cstdint>

struct MD5Context {
    uint32_t count[2];      // bit count, low word then high word
    uint32_t state[4];
    uint8_t buffer[64];
    uint8_t digest[16];     // filled by MD5_Final
};

void MD5_Init(MD5Context* context);
void MD5_Update(MD5Context* context, const void* bytes, size_t n);
void MD5_Final(MD5Context* context);

struct SHA1Context {
    uint32_t hash[5];
    uint32_t lengthLow;     // message length in bits
    uint32_t lengthHigh;
    int16_t blockIndex;
    uint8_t block[64];
    bool computed;
    bool corrupted;
};

void SHA1_Init(SHA1Context* context);
void SHA1_Input(SHA1Context* context, const void* bytes, size_t n);
bool SHA1_Result(SHA1Context* context);
// The 20 digest bytes, most significant byte of each word first (after SHA1_Result).
void SHA1_Digest(const SHA1Context* context, uint8_t out[20]);

void CRC32_InitTable();
uint32_t CRC32_Compute(const void* bytes, int64_t n);
uint32_t CRC32_ComputeString(const char* text);

// Lower-case hexadecimal of bytes ("%02x" each) into out (2n + 1 bytes).
void Digest_ToHex(const uint8_t* bytes, size_t n, char* out);
