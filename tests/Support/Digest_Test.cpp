// MD5, SHA-1 and the engine's CRC-32 against published vectors.
#include "tests/support/Test_Support.h"

#include "engine/Support/Support_Digest.h"

#include <zlib.h>

#include <cstring>
#include <string>

namespace {

std::string Md5Hex(const std::string& text, size_t chunk)
{
    MD5Context context;
    MD5_Init(&context);
    for (size_t at = 0; at < text.size(); at += chunk)
        MD5_Update(&context, text.data() + at, std::min(chunk, text.size() - at));
    MD5_Final(&context);
    char hex[33];
    Digest_ToHex(context.digest, 16, hex);
    return hex;
}

std::string Sha1Hex(SHA1Context* context)
{
    uint8_t digest[20];
    SHA1_Digest(context, digest);
    char hex[41];
    Digest_ToHex(digest, 20, hex);
    return hex;
}

std::string Sha1Hex(const std::string& text, size_t chunk)
{
    SHA1Context context;
    SHA1_Init(&context);
    for (size_t at = 0; at < text.size(); at += chunk)
        SHA1_Input(&context, text.data() + at, std::min(chunk, text.size() - at));
    EXPECT_TRUE(SHA1_Result(&context));
    return Sha1Hex(&context);
}

TEST(Digest, Md5TestSuite)
{
    struct Case { std::string text; const char* digest; };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // Whole, byte by byte, and in pieces that straddle the 64-byte blocks.
    for (const Case& c : cases)
        for (size_t chunk : {size_t(1000), size_t(1), size_t(7)})
            EXPECT_EQ(Md5Hex(c.text, chunk), c.digest) << c.text << " chunk " << chunk;
}

TEST(Digest, Md5PaddingAtTheBlockEdges)
{
    // 55, 56 and 64 bytes: the length fits, just misses, and a full block precedes the padding.
    EXPECT_EQ(Md5Hex(std::string(55, 'a'), 64), "ef1772b6dff9a122358552954ad0df65");
    EXPECT_EQ(Md5Hex(std::string(56, 'a'), 64), "3b0c8ac703f828b04c6c197006d17218");
    EXPECT_EQ(Md5Hex(std::string(64, 'a'), 64), "014842d480b571495a4a0363793f7367");
}

TEST(Digest, Sha1Vectors)
{
    struct Case { std::string text; const char* digest; };
    const Case cases[] = {
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    };
    for (const Case& c : cases)
        for (size_t chunk : {size_t(1000000), size_t(7)})
            EXPECT_EQ(Sha1Hex(c.text, chunk), c.digest) << c.text.substr(0, 20) << " chunk " << chunk;
    // The same at the block edges as for MD5.
    EXPECT_EQ(Sha1Hex(std::string(55, 'a'), 64), "c1c8bbdc22796e28c0e15163d20899b65621d65a");
    EXPECT_EQ(Sha1Hex(std::string(56, 'a'), 64), "c2db330f6083854c99d4b5bfb6e8f29f201be699");
    EXPECT_EQ(Sha1Hex(std::string(64, 'a'), 64), "0098ba824b5c16427bd7a1122a5a442a25ec644d");
}

TEST(Digest, Sha1ResultIsStableAndLaterInputCorrupts)
{
    SHA1Context context;
    SHA1_Init(&context);
    SHA1_Input(&context, "abc", 3);
    SHA1_Input(&context, "", 0);  // nothing
    ASSERT_TRUE(SHA1_Result(&context));
    ASSERT_TRUE(SHA1_Result(&context));  // padded once only
    EXPECT_EQ(Sha1Hex(&context), "a9993e364706816aba3e25717850c26c9cd0d89d");

    SHA1_Input(&context, "d", 1);
    EXPECT_TRUE(context.corrupted);
    EXPECT_FALSE(SHA1_Result(&context));
    EXPECT_EQ(Sha1Hex(&context), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(Digest, Sha1MessageLengthOverflowCorrupts)
{
    SHA1Context context;
    SHA1_Init(&context);
    context.lengthHigh = 0xFFFFFFFF;
    context.lengthLow = 0xFFFFFFF8;  // one more byte passes 2^64 - 1 bits
    SHA1_Input(&context, "a", 1);
    EXPECT_TRUE(context.corrupted);
    EXPECT_FALSE(SHA1_Result(&context));
}

TEST(Crc32, IsTheComplementOfTheStandardValue)
{
    CRC32_InitTable();
    EXPECT_EQ(CRC32_ComputeString("abc"), 0xCADBBE3Du);
    EXPECT_EQ(CRC32_ComputeString("123456789"), ~0xCBF43926u);
    EXPECT_EQ(CRC32_ComputeString(""), 0xFFFFFFFFu);
    EXPECT_EQ(CRC32_ComputeString(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(CRC32_Compute("abc", 0), 0xFFFFFFFFu);
    EXPECT_EQ(CRC32_Compute("abc", -5), 0xFFFFFFFFu);

    // Every byte value and several lengths against zlib.
    uint8_t bytes[1000];
    for (size_t i = 0; i < sizeof bytes; i++)
        bytes[i] = uint8_t(i * 7 + (i >> 8));
    for (int n : {1, 3, 255, 256, 1000})
        EXPECT_EQ(CRC32_Compute(bytes, n), ~uint32_t(crc32(0, bytes, n))) << n;
}

} // namespace
