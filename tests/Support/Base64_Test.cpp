// Base64: the standard vectors both ways, where decoding stops, and the terminate rule.
#include "engine/Support/Support_Base64.h"
#include "tests/support/Test_Support.h"

#include <cstring>
#include <string>

TEST(Base64, StandardVectors)
{
    struct Vector {
        const char* plain;
        const char* encoded;
    } vectors[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                   {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const Vector& v : vectors) {
        char out[16];
        Base64_Encode(v.plain, std::strlen(v.plain), out);
        EXPECT_STREQ(out, v.encoded);
        uint8_t back[16] = {};
        size_t n = Base64_Decode(v.encoded, sizeof back, back, false);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(back), n), v.plain);
        EXPECT_EQ(Base64_DecodedLength(v.encoded), std::strlen(v.plain)) << v.encoded;
    }
}

TEST(Base64, DecodingStopsAndTerminates)
{
    uint8_t out[8];
    std::memset(out, 0x55, sizeof out);
    EXPECT_EQ(Base64_Decode("Zm9v*Ym9v", sizeof out, out, true), 3u) << "stops at a character outside the alphabet";
    EXPECT_EQ(out[3], 0);
    // The last group's bytes need one byte of room after them; the zero byte needs two.
    std::memset(out, 0x55, sizeof out);
    EXPECT_EQ(Base64_Decode("Zm8=", 2, out, true), 1u);
    EXPECT_EQ(out[1], 0x55);
    EXPECT_EQ(Base64_Decode("Zm8=", 4, out, true), 2u);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(Base64_Decode("Zm9vYmFy", 4, out, false), 4u) << "bytes past the size are not written";
}
