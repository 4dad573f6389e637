// Digests and base64 of texts and files, answered as the built-ins answer them.
#include "tests/Buffer/Buffer_Harness.h"

using DigestBuiltins = BufferHarness;

TEST_F(DigestBuiltins, TextVectors)
{
    struct Case {
        const char* function;
        const char* input;
        const char* answer;
    } cases[] = {
        {"md5_string_utf8", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"md5_string_utf8", "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"sha1_string_utf8", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"sha1_string_utf8", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        // The 16-bit forms hash 61 00 62 00 63 00.
        {"md5_string_unicode", "abc", "ce1473cf80c6b3fda8e3dfc006adc315"},
        {"base64_encode", "abc", "YWJj"},
        {"base64_encode", "ab", "YWI="},
        {"base64_encode", "a", "YQ=="},
        {"base64_encode", "", ""},
        {"base64_decode", "YWJj!xyz", "abc"},
        {"base64_decode", "YWI=", "ab"},
        {"base64_decode", "YQ", "a"},
        // The answer is a text: decoded data ends at its first zero byte.
        {"base64_decode", "YQBi", "a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.function, {c.input}), c.answer) << c.function << "(" << c.input << ")";

    // A character beyond U+FFFF is two units: its low 16 bits, then the bits above (not a
    // surrogate pair): U+1F600 hashes as 00 F6 01 00.
    IBuffer units(4, buffer_fixed, 1);
    const uint8_t bytes[] = {0x00, 0xF6, 0x01, 0x00};
    units.WriteBytes(bytes, 1, 4);
    Value md5, sha1;
    units.MD5(md5.v, 0, -1);
    units.SHA1(sha1.v, 0, -1);
    EXPECT_EQ(Text("md5_string_unicode", {"\xF0\x9F\x98\x80"}), md5.text());
    EXPECT_EQ(Text("sha1_string_unicode", {"\xF0\x9F\x98\x80"}), sha1.text());
}

TEST_F(DigestBuiltins, FilesFromTheSaveAreaThenTheBundle)
{
    TestFileAreas::Write(areas.bundle + "both.txt", "bundle");
    TestFileAreas::Write(areas.bundle + "only.txt", "abc");
    TestFileAreas::Write(areas.save + "both.txt", "abc");
    std::string big(5000, 'x');
    TestFileAreas::Write(areas.save + "big.txt", big);

    EXPECT_EQ(Text("md5_file", {"both.txt"}), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Text("md5_file", {"only.txt"}), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Text("sha1_file", {"only.txt"}), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // Read in pieces, hashed as one.
    EXPECT_EQ(Text("md5_file", {"big.txt"}), Text("md5_string_utf8", {big}));
    EXPECT_EQ(Text("md5_file", {"missing.txt"}), "");
    EXPECT_EQ(Text("sha1_file", {"../bundle/only.txt"}), "");
    EXPECT_EQ(Text("sha1_file", {(areas.root + "/bundle/only.txt").c_str()}), "a9993e364706816aba3e25717850c26c9cd0d89d");
}
