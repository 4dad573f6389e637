// The buffer's ways in and out: used ranges, base64 padding, digests of the whole size, and
// inflation that stops on a bad, truncated or oversized stream.
#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"
#include "tests/support/Test_FileAreas.h"
#include "tests/support/Test_Support.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

namespace {

struct Out {
    DynValue v = DynValue_Undefined();
    ~Out() { v.Destroy(); }
    std::string Str() const { return v.Kind() == KIND_STRING && v.str && v.str->text ? v.str->text : "<none>"; }
};

std::vector<std::string> g_Lines;

void CaptureConsole()
{
    g_Lines.clear();
    Console_SetCaptureHook([](const char* text) { g_Lines.emplace_back(text); });
}

std::vector<uint8_t> Deflate(const std::string& text)
{
    uLongf n = compressBound(uLong(text.size()));
    std::vector<uint8_t> out(n);
    compress(out.data(), &n, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()));
    out.resize(n);
    return out;
}

} // namespace

TEST(BufferIO, UsedRangesAndWholeSizeDigests)
{
    TestFileAreas areas;
    IBuffer buffer(8, buffer_fixed, 1);
    buffer.WriteBytes("abc", 1, 3);
    Out md5, encoded;
    // Digests cover the whole size, used or not; base64 and saves the used bytes only.
    buffer.MD5(md5.v, 0, -1);
    IBuffer all(8, buffer_fixed, 1);
    memcpy(all.data, "abc\0\0\0\0\0", 8);
    Out expected;
    all.MD5(expected.v, 0, -1);
    EXPECT_EQ(md5.Str(), expected.Str());
    buffer.Base64Encode(encoded.v, 0, -1);
    EXPECT_EQ(encoded.Str(), "YWJj");
    buffer.Base64Encode(encoded.v, 1, -1);
    EXPECT_EQ(encoded.Str(), "YmM=");
    buffer.Base64Encode(encoded.v, 2, 5);
    EXPECT_EQ(encoded.Str(), "Yw==");
    buffer.Base64Encode(encoded.v, -4, 1);
    EXPECT_EQ(encoded.Str(), "YQ==");
    EXPECT_TRUE(buffer.Save("three.sav", 0, -1));
    uint32_t length = 0;
    void* bytes = nullptr;
    ASSERT_NE(bytes = LoadSave_ReadFile((areas.save + "three.sav").c_str(), &length), nullptr);
    EXPECT_EQ(length, 3u);
    MEM_FREE(bytes);
    EXPECT_FALSE(buffer.Save("../escape.sav", 0, -1));

    // A long text has no line breaks.
    IBuffer big(3000, buffer_fixed, 1);
    big.Fill(0, -1, buffer_u8, DynValue_Real(0xAB), -1, true);
    big.Base64Encode(encoded.v, 0, -1);
    EXPECT_EQ(encoded.Str().size(), 4000u);
    EXPECT_EQ(encoded.Str().find('\n'), std::string::npos);

    // Decoding grows an empty or grow buffer, stops at a foreign character, and writes nothing
    // for a text with nothing to decode.
    IBuffer empty;
    EXPECT_FALSE(empty.Base64Decode("", 0, -1));
    EXPECT_FALSE(empty.Base64Decode(nullptr, 0, -1));
    EXPECT_TRUE(empty.Base64Decode("YWJj!eHl6", 2, -1));
    EXPECT_EQ(empty.size, 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(empty.data), 5), std::string("\0\0abc", 5));
}

TEST(BufferIO, InflationStopsOnBadInput)
{
    CaptureConsole();
    const std::string text(20000, 'z');
    std::vector<uint8_t> stream = Deflate(text);

    // A good stream grows its block as it needs to.
    int32_t n = 0;
    uint8_t* out = Buffer_Inflate(stream.data(), int64_t(stream.size()), BUFFER_MAX_INFLATED, &n);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), size_t(n)), text);
    MEM_FREE(out);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int64_t limit;
    } cases[] = {
        {"not zlib", {'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'}, BUFFER_MAX_INFLATED},
        {"truncated", std::vector<uint8_t>(stream.begin(), stream.begin() + long(stream.size()) / 2),
         BUFFER_MAX_INFLATED},
        {"over the limit", stream, 10000},
    };
    for (const Case& c : cases) {
        g_Lines.clear();
        n = 99;
        EXPECT_EQ(Buffer_Inflate(c.bytes.data(), int64_t(c.bytes.size()), c.limit, &n), nullptr) << c.what;
        EXPECT_EQ(n, 0) << c.what;
        ASSERT_EQ(g_Lines.size(), 1u) << c.what;
        EXPECT_EQ(g_Lines[0].rfind("inflate failed with error:", 0), 0u) << c.what;
    }

    // Through the buffer: its used bytes are the stream.
    IBuffer buffer(int32_t(stream.size()) + 10, buffer_fixed, 1);
    EXPECT_EQ(buffer.Decompress(&n), nullptr);
    buffer.WriteBytes(stream.data(), 1, int32_t(stream.size()));
    out = buffer.Decompress(&n);
    EXPECT_EQ(n, 20000);
    MEM_FREE(out);
    Console_SetCaptureHook(nullptr);
}
