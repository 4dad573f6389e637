// CStream: growth, typed reads and writes, bounds on everything read, hex text, zlib blocks, files.
#include "engine/Support/Support_Stream.h"

#include "engine/Platform/Platform_MemoryManager.h"
#include "tests/support/Test_FileAreas.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Bytes(const CStream& s)
{
    return std::string(reinterpret_cast<const char*>(s.GetMemory()), static_cast<size_t>(s.GetPosition()));
}

std::string HexOf(const CStream& s)
{
    char* text = nullptr;
    s.ToHexString(&text);
    std::string out = text ? text : "(null)";
    MEM_FREE(text);
    return out;
}

std::string TakeText(char* text)
{
    std::string out = text ? text : "(null)";
    MEM_FREE(text);
    return out;
}

std::vector<uint8_t> Deflate(const std::string& text)
{
    uLongf size = compressBound(text.size());
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size(), 9);
    out.resize(size);
    return out;
}

} // namespace

TEST(Stream, GrowsByDoublingOrToWhatIsNeeded)
{
    CStream s(0);
    const uint8_t four[4] = {1, 2, 3, 4};
    EXPECT_EQ(s.WriteBuffer(four, 4), 4);
    EXPECT_EQ(s.WriteBuffer(four, 4), 4);
    EXPECT_EQ(s.WriteBuffer(four, 1), 1);
    EXPECT_EQ(s.GetPosition(), 9);
    EXPECT_EQ(s.GetSize(), 16);
    EXPECT_EQ(s.WriteBuffer(nullptr, 3), 0);
    EXPECT_EQ(s.WriteBuffer(four, 0), 0);

    // Writing after a seek past the end leaves zeros in between.
    CStream gap(0);
    gap.Seek(5, 0);
    gap.WriteInteger(-1);
    EXPECT_EQ(HexOf(gap), "0000000000FFFFFFFF");
}

TEST(Stream, TypedValuesRoundTripAndReadsStopAtTheSize)
{
    CStream s(0);
    s.WriteInteger(-2);
    s.WriteInt64(0x0102030405060708ll);
    s.WriteReal(2.5);
    EXPECT_EQ(HexOf(s), "FEFFFFFF08070605040302010000000000000440");
    s.SetPosition(0);
    EXPECT_EQ(s.ReadInteger(), -2);
    EXPECT_EQ(s.ReadInt64(), 0x0102030405060708ll);
    EXPECT_EQ(s.ReadReal(), 2.5);

    // At the size: 0 and no move. Two bytes before it: the two bytes, and no read past the block.
    const uint8_t bytes[6] = {1, 0, 0, 0, 0x34, 0x12};
    CStream view(0);
    view.Attach(const_cast<uint8_t*>(bytes), 6);
    view.SetExternal(true);
    EXPECT_EQ(view.ReadInteger(), 1);
    EXPECT_EQ(view.ReadInteger(), 0x1234);
    EXPECT_EQ(view.GetPosition(), 6);
    EXPECT_EQ(view.ReadInteger(), 0);
    EXPECT_EQ(view.ReadInt64(), 0);
    EXPECT_EQ(view.ReadReal(), 0.0);
    EXPECT_EQ(view.GetPosition(), 6);
    uint8_t out[8];
    view.SetPosition(4);
    EXPECT_EQ(view.ReadBuffer(out, 8), 2);
    EXPECT_EQ(view.ReadBuffer(nullptr, 8), 0);
    // An external block is never grown.
    EXPECT_EQ(view.WriteBuffer(bytes, 4), 0);
}

TEST(Stream, SeekOrigins)
{
    CStream s(10);
    struct Case {
        int64_t start, offset;
        int origin;
        int64_t expected;
    };
    const Case cases[] = {
        {0, 3, 0, 3},   {3, 2, 1, 5},  {3, -4, 2, 6}, {7, 1, 9, 7},
        {2, -5, 1, 0},  // never in front of the block
        {0, -20, 2, 0}, {1, INT64_MAX, 1, INT64_MAX},
    };
    for (const Case& c : cases) {
        s.SetPosition(c.start);
        EXPECT_EQ(s.Seek(c.offset, c.origin), c.expected) << c.start << " " << c.offset << " " << c.origin;
    }
    uint8_t byte;
    EXPECT_EQ(s.ReadBuffer(&byte, 1), 0);
}

TEST(Stream, StringsAndTheirLengths)
{
    CStream s(0);
    s.WriteString("hello");
    s.WriteString(nullptr);
    s.WriteString("");
    s.SetPosition(0);
    EXPECT_EQ(TakeText(s.ReadString()), "hello");
    EXPECT_EQ(s.ReadString(), nullptr);
    EXPECT_EQ(s.ReadString(), nullptr);
    s.Seek(0, 2);
    EXPECT_EQ(TakeText(s.ReadString()), ""); // exhausted
    EXPECT_FALSE(s.Failed());

    // Lengths that the remaining bytes cannot hold fail the stream instead of sizing a block.
    for (int32_t length : {10, 0x7FFFFFFF, -1}) {
        uint8_t bytes[13] = {0, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 99, 0, 0, 0};
        std::memcpy(bytes, &length, 4);
        CStream bad(0);
        bad.Attach(bytes, sizeof bytes);
        bad.SetExternal(true);
        EXPECT_EQ(TakeText(bad.ReadString()), "") << length;
        EXPECT_TRUE(bad.Failed());
        EXPECT_EQ(bad.ReadInteger(), 0); // the rest reads as the end of the stream
    }
}

TEST(Stream, CheckCountAgainstRemainingBytes)
{
    CStream s(0);
    s.WriteBuffer("12345678", 8);
    s.SetPosition(0);
    EXPECT_TRUE(s.CheckCount(2, 4));
    EXPECT_TRUE(s.CheckCount(0, 4));
    EXPECT_FALSE(s.Failed());
    EXPECT_FALSE(s.CheckCount(3, 4));
    EXPECT_TRUE(s.Failed());
    CStream t(0);
    t.WriteBuffer("1234", 4);
    t.SetPosition(0);
    EXPECT_FALSE(t.CheckCount(-1, 1));
    EXPECT_EQ(t.GetPosition(), 4);
}

TEST(Stream, HexText)
{
    CStream s(0);
    const uint8_t bytes[2] = {0x00, 0xAB};
    s.WriteBuffer(bytes, 2);
    EXPECT_EQ(HexOf(s), "00AB");
    s.SetPosition(0);
    EXPECT_EQ(HexOf(s), "(null)");

    struct Case {
        const char* text;
        int64_t size;
        std::string bytes;
    };
    const Case cases[] = {
        {"00abZZ12", 2, std::string("\x00\xAB", 2)}, {"0F1", 1, "\x0F"}, {"G0", 0, ""}, {"aBcD", 2, "\xAB\xCD"}};
    for (const Case& c : cases) {
        CStream r(4);
        r.FromHexString(c.text);
        EXPECT_EQ(r.GetSize(), c.size) << c.text;
        EXPECT_EQ(r.GetPosition(), 0);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(r.GetMemory()), static_cast<size_t>(r.GetSize())), c.bytes);
    }
    CStream keep(0);
    keep.WriteInteger(5);
    keep.FromHexString("");
    EXPECT_EQ(keep.GetPosition(), 4);
}

TEST(Stream, CopyFrom)
{
    CStream source(0);
    source.WriteBuffer("abcdefgh", 8);

    // Count 0: the whole source whatever its position.
    source.SetPosition(5);
    CStream whole(0);
    EXPECT_EQ(whole.CopyFrom(&source, 0, false), 8);
    EXPECT_EQ(Bytes(whole), "abcdefgh");
    EXPECT_EQ(source.GetPosition(), source.GetSize());

    // A copy is clipped to what the source has left.
    source.SetPosition(6);
    CStream part(0);
    EXPECT_EQ(part.CopyFrom(&source, 10, false), 2);
    EXPECT_EQ(Bytes(part), "gh");
    EXPECT_EQ(source.GetPosition(), 8);

    // A shared view never reaches past the source's bytes.
    source.SetPosition(2);
    CStream view(0);
    EXPECT_EQ(view.CopyFrom(&source, 100, true), 6);
    EXPECT_TRUE(view.IsExternal());
    EXPECT_EQ(view.GetPosition(), view.GetSize());
    EXPECT_EQ(view.GetMemory(), source.GetMemory() + 2);
    EXPECT_EQ(source.GetPosition(), 8);
}

TEST(Stream, CompressedBlocks)
{
    std::string text;
    for (int i = 0; i < 6000; ++i)
        text += std::to_string(i * 7919 % 1000) + ","; // several input and output chunks
    std::vector<uint8_t> packed = Deflate(text);

    CStream s(0);
    s.WriteInteger(static_cast<int32_t>(packed.size()));
    s.WriteBuffer(packed.data(), static_cast<int64_t>(packed.size()));
    s.WriteInteger(77);
    s.SetPosition(0);
    CStream* out = s.ReadCompressedStream();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetPosition(), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out->GetMemory()), text.size()), text);
    out->Delete();
    EXPECT_EQ(s.ReadInteger(), 77);

    struct Case {
        const char* what;
        int32_t length;
        std::vector<uint8_t> body;
    };
    std::vector<uint8_t> corrupt = packed;
    corrupt[corrupt.size() / 2] ^= 0x55;
    corrupt[2] ^= 0xFF;
    const Case cases[] = {
        {"cut short", static_cast<int32_t>(packed.size() / 2),
         std::vector<uint8_t>(packed.begin(), packed.begin() + packed.size() / 2)},
        {"corrupt", static_cast<int32_t>(corrupt.size()), corrupt},
        {"length beyond the data", static_cast<int32_t>(packed.size() + 1), packed},
        {"negative length", -5, packed},
        {"zero length", 0, packed},
    };
    for (const Case& c : cases) {
        CStream bad(0);
        bad.WriteInteger(c.length);
        bad.WriteBuffer(c.body.data(), static_cast<int64_t>(c.body.size()));
        bad.SetPosition(0);
        EXPECT_EQ(bad.ReadCompressedStream(), nullptr) << c.what;
    }
}

TEST(Stream, DescrambleIsAPermutationWithinItsRange)
{
    CStream s(0);
    for (int i = 0; i < 256; ++i) {
        uint8_t b = static_cast<uint8_t>(i);
        s.WriteBuffer(&b, 1);
    }
    s.WriteBuffer("tail", 4);
    s.Descramble(0x5EED, 0, 256);
    std::vector<bool> seen(256);
    int moved = 0;
    for (int i = 0; i < 256; ++i) {
        seen[s.GetMemory()[i]] = true;
        moved += s.GetMemory()[i] != i;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 256);
    EXPECT_GT(moved, 128);
    EXPECT_EQ(std::memcmp(s.GetMemory() + 256, "tail", 4), 0);

    // The same key gives the same mapping; out-of-range starts change nothing.
    CStream a(0), b(0);
    a.WriteBuffer("scrambled text", 14);
    b.WriteBuffer("scrambled text", 14);
    a.Descramble(7, 3, 0);
    b.Descramble(7, 3, 1000);
    EXPECT_EQ(Bytes(a), Bytes(b));
    EXPECT_EQ(Bytes(a).substr(0, 3), "scr");
    std::string before = Bytes(a);
    a.Descramble(7, -1, 4);
    a.Descramble(7, 14, 4);
    EXPECT_EQ(Bytes(a), before);
}

TEST(Stream, LoadFromFileReadsTheSaveAreaThenTheBundle)
{
    TestFileAreas areas;
    TestFileAreas::Write(areas.bundle + "both.txt", "from the bundle");
    TestFileAreas::Write(areas.save + "both.txt", "from the save area");
    TestFileAreas::Write(areas.bundle + "sub/only.txt", "0123456789");
    TestFileAreas::Write(areas.root + "outside.txt", "secret");

    struct Case {
        const char* name;
        int64_t skip;
        std::string expected;
    };
    const Case cases[] = {
        {"both.txt", 0, "from the save area"},
        {"sub/only.txt", 4, "456789"},
        {"sub\\only.txt", 0, "0123456789"},
        {"sub/only.txt", 10, ""},
        {"sub/only.txt", 50, ""},
        {"missing.txt", 0, ""},
        {"../../outside.txt", 0, ""},
    };
    for (const Case& c : cases) {
        CStream s(8);
        s.LoadFromFile(c.name, c.skip);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(s.GetMemory()), static_cast<size_t>(s.GetSize())), c.expected)
            << c.name;
        EXPECT_EQ(s.GetPosition(), 0);
    }
}
