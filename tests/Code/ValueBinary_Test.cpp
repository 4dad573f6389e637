// Values written into buffers and read back: every kind, nested arrays, and damaged input.
#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Code/Code_ValueBinary.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "tests/Code/Value_Helpers.h"
#include "tests/support/Test_Support.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// A read target that frees itself.
struct Fresh {
    DynValue v;
    Fresh()
    {
        v.i64 = 0;
        v.flags = 0;
        v.kind = KIND_REAL;
    }
    ~Fresh() { v.Destroy(); }
};

void PutInt32(IBuffer& b, int32_t x)
{
    ASSERT_EQ(b.Write(buffer_s32, DynValue_Int32(x)), 0);
}

} // namespace

TEST(ValueBinary, ScalarsRoundTrip)
{
    DynValue text = DynValue_Undefined();
    Value_MakeString(text, "saved");
    int marker = 0;
    DynValue pointer;
    pointer.ptr = &marker;
    pointer.flags = 0;
    pointer.kind = KIND_PTR;
    DynValue vec3;
    vec3.i64 = 99;
    vec3.flags = 0;
    vec3.kind = KIND_VEC3;

    const DynValue values[] = {DynValue_Real(-2.25), DynValue_Bool(true), DynValue_Int32(-5),
                               DynValue_Int64(int64_t(-1) << 40), pointer, text, DynValue_Undefined(), vec3};
    IBuffer b(1, buffer_grow, 1);
    for (const DynValue& v : values)
        DynValue_WriteToBuffer(v, &b);
    // Kind word (s32), then the payload: the real's f64 and the bool's f64 first.
    int32_t kindWord;
    double real;
    memcpy(&kindWord, b.data, 4);
    memcpy(&real, b.data + 4, 8);
    EXPECT_EQ(kindWord, int32_t(KIND_REAL));
    EXPECT_EQ(real, -2.25);

    b.Seek(buffer_seek_start, 0);
    for (const DynValue& v : values) {
        Fresh got;
        ASSERT_TRUE(DynValue_ReadFromBuffer(got.v, &b)) << v.Kind();
        EXPECT_EQ(got.v.kind, v.kind);
        switch (v.Kind()) {
        case KIND_STRING:
            EXPECT_STREQ(got.v.str->text, "saved");
            EXPECT_EQ(got.v.str->refCount, 1);
            break;
        case KIND_INT32:
            EXPECT_EQ(got.v.i32, v.i32);
            break;
        case KIND_VEC3:
            EXPECT_EQ(got.v.i64, 0);  // only the kind travels
            break;
        default:
            EXPECT_EQ(got.v.i64, v.i64) << v.Kind();
            break;
        }
    }
    EXPECT_EQ(b.cursor, b.usedSize);
    text.Destroy();

    // A string value without text travels as the text "\x04".
    DynValue empty;
    empty.i64 = 0;
    empty.flags = 0;
    empty.kind = KIND_STRING;
    IBuffer e(16, buffer_fixed, 1);
    DynValue_WriteToBuffer(empty, &e);
    e.Seek(buffer_seek_start, 0);
    Fresh got;
    ASSERT_TRUE(DynValue_ReadFromBuffer(got.v, &e));
    EXPECT_STREQ(got.v.str->text, "\x04");
}

TEST(ValueBinary, NestedArrayRoundTrip)
{
    ArrayVar inner;
    inner.Set(0, 0, DynValue_Real(1.5));
    DynValue s = DynValue_Undefined();
    Value_MakeString(s, "deep");
    inner.Set(1, 2, s);
    s.Destroy();
    ArrayVar outer;
    outer.Set(0, 0, DynValue_Int32(3));
    outer.Set(0, 1, inner.v);
    outer.Set(2, 0, DynValue_Bool(false));

    IBuffer b(8, buffer_grow, 4);  // the reader pads after the string as the writer did
    DynValue_WriteToBuffer(outer.v, &b);
    b.Seek(buffer_seek_start, 0);
    Fresh got;
    ASSERT_TRUE(DynValue_ReadFromBuffer(got.v, &b));

    ASSERT_EQ(got.v.Kind(), KIND_ARRAY);
    SharedArray* a = got.v.arr;
    EXPECT_EQ(a->refCount, 1);
    EXPECT_EQ(a->owner, &got.v);
    ASSERT_EQ(a->rowCount, 3);
    EXPECT_EQ(a->rows[0].length, 2);
    EXPECT_EQ(a->rows[1].length, 0);
    ASSERT_EQ(a->rows[2].length, 1);
    EXPECT_EQ(a->rows[2].elements[0].kind, uint32_t(KIND_BOOL));
    EXPECT_EQ(a->rows[0].elements[0].i32, 3);

    DynValue& nested = a->rows[0].elements[1];
    ASSERT_EQ(nested.Kind(), KIND_ARRAY);
    EXPECT_NE(nested.arr, inner.v.arr);
    EXPECT_EQ(nested.arr->refCount, 1);
    EXPECT_EQ(nested.arr->owner, &nested);
    ASSERT_EQ(nested.arr->rowCount, 2);
    EXPECT_EQ(nested.arr->rows[0].elements[0].real, 1.5);
    ASSERT_EQ(nested.arr->rows[1].length, 3);
    EXPECT_STREQ(nested.arr->rows[1].elements[2].str->text, "deep");

    // The read copy is independent: writing it leaves the original alone.
    *got.v.ArrayElementForWrite(0) = DynValue_Int32(8);
    EXPECT_EQ(outer.v.arr->rows[0].elements[0].i32, 3);
}

TEST(ValueBinary, SelfContainingArrayWritesItsInnerOccurrenceEmpty)
{
    ArrayVar self;
    self.Set(0, 0, DynValue_Real(7));
    DynValue* slot = self.v.ArrayElementForWrite(1);
    *slot = self.v;
    ++self.v.arr->refCount;

    IBuffer b(4, buffer_grow, 1);
    DynValue_WriteToBuffer(self.v, &b);
    *slot = DynValue_Real(0);
    --self.v.arr->refCount;

    b.Seek(buffer_seek_start, 0);
    Fresh got;
    ASSERT_TRUE(DynValue_ReadFromBuffer(got.v, &b));
    ASSERT_EQ(got.v.arr->rows[0].length, 2);
    const DynValue& inner = got.v.arr->rows[0].elements[1];
    ASSERT_EQ(inner.Kind(), KIND_ARRAY);
    EXPECT_EQ(inner.arr->rowCount, 0);
}

// Damaged records: every count is checked against what remains, so the read fails cleanly with
// a whole value, never a huge allocation or a read past the end.
TEST(ValueBinary, DamagedRecordsFail)
{
    struct Case {
        const char* name;
        std::vector<int32_t> words;
    } cases[] = {
        {"row count beyond the bytes", {KIND_ARRAY, 0x7FFFFFFF}},
        {"negative row count", {KIND_ARRAY, -1}},
        {"row length beyond the bytes", {KIND_ARRAY, 1, 1000000}},
        {"negative row length", {KIND_ARRAY, 2, 1, KIND_INT32, 5, -3}},
        {"elements missing", {KIND_ARRAY, 1, 2, KIND_INT32, 5}},
        {"payload cut short", {KIND_REAL, 0}},
        {"no kind word", {}},
        {"string without bytes", {KIND_STRING}},
    };
    for (const Case& c : cases) {
        IBuffer b(int32_t(c.words.size() * 4), buffer_fixed, 1);
        for (int32_t w : c.words)
            PutInt32(b, w);
        // A fixed buffer's cut-short f64 needs a short tail: drop the last 2 bytes.
        if (std::string(c.name) == "payload cut short")
            b.Resize(6);
        b.Seek(buffer_seek_start, 0);
        Fresh got;
        EXPECT_FALSE(DynValue_ReadFromBuffer(got.v, &b)) << c.name;
        EXPECT_EQ(b.cursor, b.size) << c.name;
    }

    // Arrays nested deeper than any game builds are refused before the stack runs out.
    IBuffer deep(1, buffer_grow, 1);
    for (int i = 0; i < 5000; ++i) {
        PutInt32(deep, KIND_ARRAY);
        PutInt32(deep, 1);
        PutInt32(deep, 1);
    }
    deep.Seek(buffer_seek_start, 0);
    Fresh got;
    EXPECT_FALSE(DynValue_ReadFromBuffer(got.v, &deep));
}
