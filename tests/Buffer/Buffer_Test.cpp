// The binary buffer object: encodings, alignment, wrapping, growth, seeking, copies, fills, digests.
#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Digest.h"
#include "tests/support/Test_Support.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<int> Bytes(const IBuffer& b, int from, int n)
{
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(b.data[from + i]);
    return out;
}

DynValue Text(const char* text)
{
    DynValue v = DynValue_Undefined();
    Value_MakeString(v, text);
    return v;
}

// A read's value that frees itself.
struct Out {
    DynValue v = DynValue_Undefined();
    ~Out() { v.Destroy(); }
    std::string Str() const { return v.Kind() == KIND_STRING && v.str && v.str->text ? v.str->text : "<none>"; }
};

} // namespace

TEST(Buffer, AlignmentFromRequest)
{
    const int cases[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {16, 16}, {17, 32}, {100, 128},
                            {256, 256}, {257, 512}, {300, 512}, {511, 512}, {512, 1}, {1024, 1},
                            {513, 1}, {516, 4}, {-8, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(Buffer_AlignmentFor(c[0]), c[1]) << c[0];
    IBuffer b(10, buffer_fixed, 64);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b.data) % 64, 0u);
    EXPECT_EQ(b.allocSize, 74u);
}

TEST(Buffer, TypesEncodeAndReadBack)
{
    struct Case {
        int type;
        DynValue in;
        std::vector<int> bytes;
        uint32_t readKind;
        double readBack;
    } cases[] = {
        {buffer_u8, DynValue_Real(300), {44}, KIND_INT32, 44},
        {buffer_s8, DynValue_Real(-2), {0xFE}, KIND_INT32, -2},
        {buffer_u16, DynValue_Real(70000), {0x70, 0x11}, KIND_INT32, 4464},
        {buffer_u16, DynValue_Real(-1), {0xFF, 0xFF}, KIND_INT32, 65535},
        {buffer_s16, DynValue_Int32(-300), {0xD4, 0xFE}, KIND_INT32, -300},
        {buffer_u32, DynValue_Real(-1), {0xFF, 0xFF, 0xFF, 0xFF}, KIND_INT64, 4294967295.0},
        {buffer_u32, DynValue_Real(3e9), {0x00, 0x5E, 0xD0, 0xB2}, KIND_INT64, 3e9},
        {buffer_s32, DynValue_Real(-2.7), {0xFE, 0xFF, 0xFF, 0xFF}, KIND_INT32, -2},
        {buffer_f16, DynValue_Real(1.0), {0x00, 0x3C}, KIND_REAL, 1.0},
        {buffer_f16, DynValue_Real(65520.0), {0x00, 0x7C}, KIND_REAL, INFINITY},
        {buffer_f16, DynValue_Real(100000.0), {0x00, 0x7C}, KIND_REAL, INFINITY},
        {buffer_f16, DynValue_Real(-131071.0), {0x00, 0xFC}, KIND_REAL, -INFINITY},
        {buffer_f16, DynValue_Real(1.0e-10), {0x00, 0x00}, KIND_REAL, 0.0},
        {buffer_f16, DynValue_Real(-0.333251953125), {0x55, 0xB5}, KIND_REAL, -0.333251953125},
        {buffer_f16, DynValue_Real(5.960464477539063e-08), {0x01, 0x00}, KIND_REAL, 5.960464477539063e-08},
        {buffer_f32, DynValue_Real(0.1), {0xCD, 0xCC, 0xCC, 0x3D}, KIND_REAL, double(0.1f)},
        {buffer_f64, DynValue_Real(1.5), {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}, KIND_REAL, 1.5},
        {buffer_bool, DynValue_Real(0.7), {1}, KIND_INT32, 1},
        {buffer_bool, DynValue_Real(0.3), {0}, KIND_INT32, 0},
        {buffer_u64, DynValue_Int64(-2), {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, KIND_INT64, -2},
    };
    for (const Case& c : cases) {
        IBuffer b(16, buffer_fixed, 1);
        ASSERT_EQ(b.Write(c.type, c.in), 0) << c.type;
        EXPECT_EQ(b.cursor, IBuffer::SizeOf(c.type));
        EXPECT_EQ(Bytes(b, 0, int(c.bytes.size())), c.bytes) << "type " << c.type << " value " << c.in.real;
        b.Seek(buffer_seek_start, 0);
        Out out;
        ASSERT_EQ(b.Read(c.type, out.v), 0);
        EXPECT_EQ(out.v.kind, c.readKind) << c.type;
        double got = out.v.Kind() == KIND_REAL ? out.v.real
                     : out.v.Kind() == KIND_INT32 ? double(out.v.i32)
                                                  : double(out.v.i64);
        EXPECT_EQ(got, c.readBack) << c.type;
    }
    EXPECT_EQ(IBuffer::SizeOf(buffer_string), 0);
    EXPECT_EQ(IBuffer::SizeOf(buffer_text), 0);
    EXPECT_EQ(IBuffer::SizeOf(14), 0);
}

TEST(Buffer, HalfPrecisionEdges)
{
    EXPECT_EQ(Buffer_FloatToHalf(NAN), 0x7E00);
    EXPECT_EQ(Buffer_FloatToHalf(-NAN), 0xFE00);
    EXPECT_EQ(Buffer_FloatToHalf(INFINITY), 0x7C00);
    EXPECT_EQ(Buffer_FloatToHalf(-1e6f), 0xFC00);
    EXPECT_EQ(Buffer_FloatToHalf(-0.0f), 0x8000);
    EXPECT_EQ(Buffer_FloatToHalf(65504.0f), 0x7BFF);
    EXPECT_EQ(Buffer_FloatToHalf(6.103515625e-05f), 0x0400);  // smallest normal
    // Past the largest half, including rounding up from below 2^16: infinity, never a NaN or a zero.
    struct Case {
        float value;
        uint16_t half;
    };
    for (const Case& c : {Case{65519.0f, 0x7BFF}, Case{65520.0f, 0x7C00}, Case{65536.0f, 0x7C00},
                          Case{100000.0f, 0x7C00}, Case{131071.0f, 0x7C00}, Case{131072.0f, 0x7C00},
                          Case{-100000.0f, 0xFC00}, Case{3.0e38f, 0x7C00}})
        EXPECT_EQ(Buffer_FloatToHalf(c.value), c.half) << c.value;
    // Every float from 2^16 up to 2^17 (biased exponent 143), by its own bits.
    for (uint32_t bits = 0x47800000u; bits < 0x48000000u; bits += 0x1FF) {
        float f;
        memcpy(&f, &bits, 4);
        ASSERT_EQ(Buffer_FloatToHalf(f), 0x7C00) << f;
    }
    // Every half that is a number decodes to a float that encodes back to it.
    for (uint32_t h = 0; h < 0x10000; ++h) {
        if ((h & 0x7C00) == 0x7C00)
            continue;
        float f = Buffer_HalfToFloat(uint16_t(h));
        ASSERT_EQ(Buffer_FloatToHalf(f), h) << std::hex << h;
    }
    EXPECT_TRUE(std::isnan(Buffer_HalfToFloat(0x7E00)));
    EXPECT_EQ(Buffer_HalfToFloat(0xFC00), -INFINITY);
}

TEST(Buffer, WriteAndReadAlignTheCursorPeekAndPokeDoNot)
{
    IBuffer b(16, buffer_fixed, 4);
    b.Seek(buffer_seek_start, 1);
    EXPECT_EQ(b.Write(buffer_u8, DynValue_Real(9)), 0);
    EXPECT_EQ(b.data[4], 9);
    EXPECT_EQ(b.cursor, 5);
    EXPECT_EQ(b.usedSize, 5);

    b.Poke(1, buffer_u16, DynValue_Real(0x0201));
    EXPECT_EQ(Bytes(b, 1, 2), (std::vector<int>{1, 2}));
    Out out;
    b.Peek(1, buffer_u16, out.v);
    EXPECT_EQ(out.v.i32, 0x0201);
    EXPECT_EQ(b.cursor, 5);

    b.Seek(buffer_seek_start, 5);
    ASSERT_EQ(b.Read(buffer_u8, out.v), 0);
    EXPECT_EQ(b.cursor, 9);  // aligned to 8, then one byte
}

TEST(Buffer, WrapBufferCarriesThePhase)
{
    IBuffer b(6, buffer_wrap, 4);
    b.Seek(buffer_seek_start, 4);
    ASSERT_EQ(b.Write(buffer_u32, DynValue_Real(0x44332211)), 0);
    EXPECT_EQ(Bytes(b, 0, 6), (std::vector<int>{0x33, 0x44, 0, 0, 0x11, 0x22}));
    EXPECT_EQ(b.cursor, 2);
    EXPECT_EQ(b.wrapPhase, 2);
    // Stream position 8 is offset 2 of the block.
    ASSERT_EQ(b.Write(buffer_u8, DynValue_Real(7)), 0);
    EXPECT_EQ(b.data[2], 7);
    EXPECT_EQ(b.cursor, 3);

    // Reading back across the end gathers the same bytes.
    b.Seek(buffer_seek_start, 4);
    Out out;
    ASSERT_EQ(b.Read(buffer_u32, out.v), 0);
    EXPECT_EQ(out.v.i64, 0x44332211);
    b.Peek(10, buffer_u32, out.v);  // 10 mod 6 = 4
    EXPECT_EQ(out.v.i64, 0x44332211);
    b.Poke(11, buffer_u16, DynValue_Real(0xBBAA));  // offset 5 and 0
    EXPECT_EQ(b.data[5], 0xAA);
    EXPECT_EQ(b.data[0], 0xBB);
}

TEST(Buffer, SeekBases)
{
    IBuffer fixed(10, buffer_fixed, 1);
    EXPECT_EQ(fixed.Seek(buffer_seek_start, -5), 0);
    EXPECT_EQ(fixed.Seek(buffer_seek_start, 50), 50);  // no upper clamp
    EXPECT_EQ(fixed.Seek(buffer_seek_end, 3), 7);
    EXPECT_EQ(fixed.Seek(buffer_seek_end, 30), 0);
    EXPECT_EQ(fixed.Seek(buffer_seek_relative, -4), 0);
    EXPECT_EQ(fixed.Seek(buffer_seek_relative, 12), 12);
    EXPECT_EQ(fixed.Seek(buffer_seek_relative, INT32_MAX), INT32_MAX);  // saturates, never wraps round
    EXPECT_EQ(fixed.Seek(7, 1), INT32_MAX);

    IBuffer wrap(6, buffer_wrap, 4);
    EXPECT_EQ(wrap.Seek(buffer_seek_relative, 13), 1);  // two laps forward
    EXPECT_EQ(wrap.wrapPhase, (6 + 6) % 4);
    EXPECT_EQ(wrap.Seek(buffer_seek_relative, -3), 4);  // one lap back
    EXPECT_EQ(wrap.wrapPhase, (0 + 4 - 6 % 4) % 4);
    EXPECT_EQ(wrap.Seek(buffer_seek_end, 0), 6);
    EXPECT_EQ(wrap.wrapPhase, 0);
}

TEST(Buffer, ReadsPastTheEnd)
{
    IBuffer fixed(4, buffer_fixed, 1);
    fixed.Seek(buffer_seek_start, 2);
    Out out;
    EXPECT_EQ(fixed.Read(buffer_u32, out.v), -1);
    EXPECT_EQ(out.v.kind, uint32_t(KIND_REAL));
    EXPECT_EQ(out.v.real, -3.0);
    fixed.Seek(buffer_seek_start, 4);
    EXPECT_EQ(fixed.Read(buffer_u8, out.v), -1);
    EXPECT_EQ(out.v.real, -3.0);
    fixed.Seek(buffer_seek_start, 0);
    EXPECT_EQ(fixed.Read(99, out.v), -1);
    EXPECT_EQ(out.v.real, 0.0);

    CFastBuffer fast(2, 1);
    fast.Seek(buffer_seek_start, 2);
    EXPECT_EQ(fast.Read(buffer_u8, out.v), -2);
    EXPECT_EQ(out.v.real, 0.0);
    EXPECT_EQ(fast.Read(buffer_u16, out.v), -4);
    EXPECT_EQ(fast.Write(buffer_s8, DynValue_Real(1)), -4);
    fast.Seek(buffer_seek_start, 0);
    EXPECT_EQ(fast.Write(buffer_u8, DynValue_Real(258)), 0);
    fast.Seek(buffer_seek_start, 0);
    EXPECT_EQ(fast.Read(buffer_u8, out.v), 0);
    EXPECT_EQ(out.v.kind, uint32_t(KIND_REAL));  // a fast buffer reads reals
    EXPECT_EQ(out.v.real, 2.0);
    fast.Peek(-1, buffer_u8, out.v);
    EXPECT_EQ(out.v.real, 0.0);
}

TEST(Buffer, Strings)
{
    IBuffer b(8, buffer_fixed, 1);
    DynValue hi = Text("hi");
    EXPECT_EQ(b.Write(buffer_string, hi), 0);
    EXPECT_EQ(b.Write(buffer_text, hi), 0);
    EXPECT_EQ(b.Write(buffer_string, DynValue_Real(2.5)), -2);  // "2.50" and its zero do not fit
    EXPECT_EQ(Bytes(b, 0, 8), (std::vector<int>{'h', 'i', 0, 'h', 'i', 0, 0, 0}));
    EXPECT_EQ(b.cursor, 5);
    EXPECT_EQ(b.Write(buffer_string, DynValue_Undefined()), -1);
    hi.Destroy();
    IBuffer number(1, buffer_grow, 1);
    EXPECT_EQ(number.Write(buffer_string, DynValue_Real(2.5)), 0);
    EXPECT_EQ(number.Write(buffer_text, DynValue_Int32(-7)), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(number.data), 7), std::string("2.50\0-7", 7));

    // A text with no zero byte before the end: all of it, cursor one past the end.
    b.Seek(buffer_seek_start, 3);
    Out out;
    b.data[5] = 'x', b.data[6] = 'y', b.data[7] = 'z';
    ASSERT_EQ(b.Read(buffer_string, out.v), 0);
    EXPECT_EQ(out.Str(), "hixyz");
    EXPECT_EQ(b.cursor, 9);

    IBuffer s(16, buffer_grow, 1);
    EXPECT_EQ(s.WriteString(nullptr), 0);
    EXPECT_EQ(s.WriteString("abc"), 0);
    EXPECT_EQ(Bytes(s, 0, 2), (std::vector<int>{4, 0}));
    s.Seek(buffer_seek_start, 2);
    char* text = s.ReadString();
    EXPECT_STREQ(text, "abc");
    MEM_FREE(text);
    s.Seek(buffer_seek_start, 40);
    EXPECT_EQ(s.ReadString(), nullptr);
    EXPECT_EQ(s.scratch.kind, uint32_t(KIND_UNDEFINED));
}

TEST(Buffer, GrowBuffersDoubleAndZeroSizeBuffersNeverLoop)
{
    IBuffer grow(3, buffer_grow, 1);
    grow.Seek(buffer_seek_start, 2);
    EXPECT_EQ(grow.Write(buffer_f64, DynValue_Real(1)), 0);
    EXPECT_EQ(grow.size, 12);  // 3, 6, 12: the first that holds 10 bytes
    EXPECT_EQ(grow.usedSize, 10);
    grow.Seek(buffer_seek_start, 30);
    EXPECT_EQ(grow.Write(buffer_u8, DynValue_Real(5)), 0);
    EXPECT_EQ(grow.size, 48);
    EXPECT_EQ(grow.data[30], 5);

    IBuffer empty(0, buffer_grow, 1);
    EXPECT_EQ(empty.Write(buffer_u8, DynValue_Real(1)), 0);
    EXPECT_EQ(empty.Write(buffer_u8, DynValue_Real(2)), 0);
    EXPECT_EQ(empty.size, 2);
    EXPECT_EQ(empty.WriteRaw(buffer_u8, "abc", 3), 0);
    EXPECT_EQ(empty.size, 5);
    EXPECT_EQ(empty.WriteRaw(buffer_s8, "abc", 3), -4);

    // A wrap buffer with no bytes behaves as a full fixed one.
    IBuffer ring(0, buffer_wrap, 4);
    Out out;
    EXPECT_EQ(ring.Write(buffer_u32, DynValue_Real(1)), -2);
    EXPECT_EQ(ring.Read(buffer_u32, out.v), -1);
    EXPECT_EQ(ring.Seek(buffer_seek_relative, -9), 0);
    ring.Peek(3, buffer_u8, out.v);
    ring.Poke(3, buffer_u8, DynValue_Real(1));
    uint8_t bytes[4] = {1, 2, 3, 4};
    EXPECT_EQ(ring.WriteBytes(bytes, 1, 4), 0);
    EXPECT_EQ(ring.ReadBytes(bytes, 4, 1), 0);
    EXPECT_EQ(ring.CopyBytesIn(bytes, 4, 0, -1, 0, false, true, false), -1);
    EXPECT_EQ(ring.Fill(0, -1, buffer_u8, DynValue_Real(1), 0, true), 0);
    ring.MD5(out.v, 0, -1);
    EXPECT_EQ(out.v.real, -3.0);  // untouched
}

TEST(Buffer, ResizeKeepsBytesAndResetsAnOutsideCursor)
{
    IBuffer b(6, buffer_wrap, 4);
    b.Seek(buffer_seek_start, 4);
    b.Write(buffer_u32, DynValue_Real(0x04030201));  // bytes at 4, 5, 0, 1: phase 2, cursor 2
    b.Poke(5, buffer_u8, DynValue_Real(9));
    b.Seek(buffer_seek_relative, 3);
    ASSERT_EQ(b.cursor, 5);
    ASSERT_EQ(b.wrapPhase, 2);
    EXPECT_EQ(b.usedSize, 6);
    b.Resize(4);
    EXPECT_EQ(b.cursor, 0);
    EXPECT_EQ(b.wrapPhase, 0);
    EXPECT_EQ(b.usedSize, 4);
    EXPECT_EQ(Bytes(b, 0, 4), (std::vector<int>{3, 4, 0, 0}));
    b.Resize(6);
    EXPECT_EQ(Bytes(b, 0, 6), (std::vector<int>{3, 4, 0, 0, 0, 0}));
    EXPECT_EQ(b.usedSize, 4);
}

TEST(Buffer, FillElementsAndGaps)
{
    IBuffer b(10, buffer_fixed, 1);
    memset(b.data, 0xEE, 10);
    EXPECT_EQ(b.Fill(0, 10, buffer_u32, DynValue_Real(7), 0, true), 4);
    EXPECT_EQ(Bytes(b, 0, 10), (std::vector<int>{7, 0, 0, 0, 7, 0, 0, 0, 0, 0}));
    EXPECT_EQ(b.usedSize, 10);

    // Aligned to 4 from offset 1: a gap to 4, a u16 at 4, a gap to 8, a u16 at 8.
    IBuffer a(12, buffer_fixed, 4);
    memset(a.data, 0xEE, 12);
    a.Fill(1, -1, buffer_u16, DynValue_Real(-1), 0, false);
    EXPECT_EQ(Bytes(a, 0, 12), (std::vector<int>{0xEE, 0xEE, 0xEE, 0xEE, 0xFF, 0xFF, 0xEE, 0xEE, 0xFF, 0xFF, 0xEE, 0xEE}));
    EXPECT_EQ(a.usedSize, 12);

    // A stride shorter than the element cuts it; stride 3 places one every 3 bytes.
    IBuffer s(8, buffer_fixed, 8);
    s.Fill(0, 8, buffer_u32, DynValue_Real(0x04030201), 3, true);
    EXPECT_EQ(Bytes(s, 0, 8), (std::vector<int>{1, 2, 3, 1, 2, 3, 0, 0}));

    // Across the end of a wrap buffer.
    IBuffer w(6, buffer_wrap, 1);
    w.Fill(4, 4, buffer_u16, DynValue_Real(0x0201), 0, true);
    EXPECT_EQ(Bytes(w, 0, 6), (std::vector<int>{1, 2, 0, 0, 1, 2}));

    DynValue none = Text("");
    EXPECT_EQ(b.Fill(0, 10, buffer_text, none, 0, true), 0);  // nothing to repeat
    none.Destroy();
    EXPECT_EQ(b.Fill(10, 10, buffer_u8, DynValue_Real(1), 0, true), 1);
}

TEST(Buffer, UntypedBytes)
{
    const uint8_t src[6] = {1, 2, 3, 4, 5, 6};
    IBuffer fixed(4, buffer_fixed, 4);
    fixed.Seek(buffer_seek_start, 1);
    EXPECT_EQ(fixed.WriteBytes(src, 2, 3), 3);  // no alignment, cut at the end
    EXPECT_EQ(Bytes(fixed, 0, 4), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(fixed.cursor, 4);
    EXPECT_EQ(fixed.WriteBytes(src, 1, 1), 0);

    IBuffer ring(4, buffer_wrap, 1);
    ring.Seek(buffer_seek_start, 3);
    EXPECT_EQ(ring.WriteBytes(src, 1, 6), 6);
    EXPECT_EQ(Bytes(ring, 0, 4), (std::vector<int>{6, 3, 4, 5}));
    EXPECT_EQ(ring.cursor, 1);
    uint8_t got[6] = {};
    ring.Seek(buffer_seek_start, 2);
    EXPECT_EQ(ring.ReadBytes(got, 6, 1), 6);
    EXPECT_EQ(std::vector<int>(got, got + 6), (std::vector<int>{4, 5, 6, 3, 4, 5}));

    IBuffer grow(2, buffer_grow, 1);
    grow.Seek(buffer_seek_start, 1);
    EXPECT_EQ(grow.WriteBytes(src, 1, 6), 6);
    EXPECT_EQ(grow.size, 7);  // exactly what is needed
    grow.Seek(buffer_seek_start, 5);
    EXPECT_EQ(grow.ReadBytes(got, 1, 6), 2);  // bounded by the size
    EXPECT_EQ(grow.ReadBytes(got, 1, 6), 0);
}

TEST(Buffer, CopiesClipWrapAndGrow)
{
    IBuffer src(6, buffer_fixed, 1);
    for (int i = 0; i < 6; ++i)
        src.data[i] = uint8_t(i + 1);

    IBuffer fixed(4, buffer_fixed, 1);
    EXPECT_EQ(src.CopyTo(1, -1, &fixed, 2), 4);
    EXPECT_EQ(Bytes(fixed, 0, 4), (std::vector<int>{0, 0, 2, 3}));
    EXPECT_EQ(fixed.usedSize, 4);
    EXPECT_EQ(src.CopyTo(0, 2, &fixed, 4), -1);

    IBuffer ring(4, buffer_wrap, 1);
    EXPECT_EQ(src.CopyTo(0, 3, &ring, 7), 2);  // starts at 3, continues at 0
    EXPECT_EQ(Bytes(ring, 0, 4), (std::vector<int>{2, 3, 0, 1}));

    IBuffer grow(2, buffer_grow, 1);
    EXPECT_EQ(src.CopyTo(4, 100, &grow, 3), 5);
    EXPECT_EQ(grow.size, 5);
    EXPECT_EQ(Bytes(grow, 3, 2), (std::vector<int>{5, 6}));

    // A wrapping source continues at its start.
    IBuffer wsrc(4, buffer_wrap, 1);
    for (int i = 0; i < 4; ++i)
        wsrc.data[i] = uint8_t(10 + i);
    IBuffer dst(8, buffer_fixed, 1);
    EXPECT_EQ(wsrc.CopyTo(-1, 6, &dst, 0), 6);
    EXPECT_EQ(Bytes(dst, 0, 6), (std::vector<int>{13, 10, 11, 12, 13, 10}));

    // A grow buffer copying into itself past its end keeps its bytes through the resize.
    IBuffer self(4, buffer_grow, 1);
    for (int i = 0; i < 4; ++i)
        self.data[i] = uint8_t(20 + i);
    EXPECT_EQ(self.CopyTo(0, 4, &self, 6), 10);
    EXPECT_EQ(Bytes(self, 6, 4), (std::vector<int>{20, 21, 22, 23}));

    uint8_t block[3] = {};
    EXPECT_EQ(IBuffer::CopyBytes(block, 3, src.data, 6, 2, 5, 1, false, false), 3);
    EXPECT_EQ(std::vector<int>(block, block + 3), (std::vector<int>{0, 3, 4}));
    EXPECT_EQ(IBuffer::CopyBytes(block, 3, src.data, 6, 0, 3, 2, true, false), 2);
    EXPECT_EQ(std::vector<int>(block, block + 3), (std::vector<int>{2, 3, 1}));
}

TEST(Buffer, DigestsCoverTheSizeNotTheUsedBytes)
{
    IBuffer b(8, buffer_fixed, 1);
    DynValue abc = Text("abc");
    b.Write(buffer_text, abc);
    abc.Destroy();
    EXPECT_EQ(b.usedSize, 3);
    uint8_t whole[8] = {'a', 'b', 'c', 0, 0, 0, 0, 0};
    MD5Context md5;
    MD5_Init(&md5);
    MD5_Update(&md5, whole, 8);
    MD5_Final(&md5);
    char expected[33];
    Digest_ToHex(md5.digest, 16, expected);
    Out out;
    b.MD5(out.v, 0, -1);
    EXPECT_EQ(out.Str(), expected);

    b.MD5(out.v, 0, 3);
    EXPECT_EQ(out.Str(), "900150983cd24fb0d6963f7d28e17f72");
    b.SHA1(out.v, -5, 3);  // the offset is clamped to 0
    EXPECT_EQ(out.Str(), "a9993e364706816aba3e25717850c26c9cd0d89d");

    // A wrap buffer's range continues at its start.
    IBuffer w(4, buffer_wrap, 1);
    memcpy(w.data, "cxab", 4);
    w.MD5(out.v, 6, 3);
    EXPECT_EQ(out.Str(), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Buffer, BufferOverMemory)
{
    uint8_t block[6] = {1, 2, 3, 4, 5, 6};
    IBuffer b;
    b.InitOverMemory(block, 6, buffer_fixed, 512, false);
    EXPECT_EQ(b.data, block);
    EXPECT_EQ(b.alignment, 1);
    EXPECT_EQ(b.usedSize, 0);
    Out out;
    ASSERT_EQ(b.Read(buffer_s16, out.v), 0);
    EXPECT_EQ(out.v.i32, 0x0201);
    b.InitEmpty();
    EXPECT_EQ(b.size, 0);
    EXPECT_EQ(b.kind, buffer_grow);
    EXPECT_EQ(b.data, nullptr);
}
