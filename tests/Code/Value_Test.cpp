// Values: copy, assign and free rules, shared strings, conversions and kind names.
#include "engine/Code/Code_Value.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "tests/Code/Value_Helpers.h"
#include "tests/support/Test_Support.h"

#include <cstring>

namespace {

DynValue Str(const char* text)
{
    DynValue v = DynValue_Undefined();
    Value_MakeString(v, text);
    return v;
}

} // namespace

TEST(Value, CopyOfPayloadlessKindsKeepsDestinationBits)
{
    for (uint32_t kind : {uint32_t(KIND_UNDEFINED), uint32_t(KIND_NULL), uint32_t(KIND_UNSET)}) {
        DynValue source = WithKind(kind, 0x1111);
        source.flags = 0x40;
        DynValue destination = WithKind(KIND_REAL, 0x2222);
        destination.InitCopy(source);
        EXPECT_EQ(destination.kind, kind);
        EXPECT_EQ(destination.flags, 0x40u);
        EXPECT_EQ(destination.i64, 0x2222) << kind;
    }
    DynValue i32 = DynValue_Int32(-5);
    DynValue copy = WithKind(KIND_REAL, -1);
    copy.InitCopy(i32);
    EXPECT_EQ(copy.i32, -5);
}

TEST(Value, StringsShareOneRecordUntilTheLastFree)
{
    DynValue a = Str("hello");
    SharedString* record = a.str;
    ASSERT_EQ(record->length, 5u);
    DynValue b = DynValue_Undefined();
    b.InitCopy(a);
    EXPECT_EQ(b.str, record);
    EXPECT_EQ(record->refCount, 2);
    a.Free();
    EXPECT_EQ(a.str, nullptr);
    EXPECT_EQ(record->refCount, 1);
    EXPECT_STREQ(b.str->text, "hello");
    b.Free();  // the last reference: record and text go (the leak check sees it otherwise)

    DynValue none = Str(nullptr);
    EXPECT_EQ(none.str->text, nullptr);
    EXPECT_EQ(none.str->length, 0u);
    none.Destroy();
}

TEST(Value, AssignToItselfAndFromInsideItsOwnArray)
{
    DynValue s = Str("x");
    s.Assign(s);
    EXPECT_EQ(s.str->refCount, 1);
    s.Destroy();

    // a = a[0]: the element lives in the array that a drops, and holds the last references.
    DynValue a = DynValue_Real(0);
    DynValue inner = DynValue_Real(0);
    DynValue::SetIndexed(inner, DynValue_Real(7), 0);
    DynValue::SetIndexed(a, inner, 0);
    DynValue text = Str("kept");
    DynValue::SetIndexed(a, text, 1);
    text.Destroy();
    inner.Destroy();
    SharedArray* nested = a.ArrayElement(0)->arr;
    ASSERT_EQ(nested->refCount, 1);
    a.Assign(*a.ArrayElement(0));
    ASSERT_EQ(a.Kind(), KIND_ARRAY);
    EXPECT_EQ(a.arr, nested);
    EXPECT_EQ(a.arr->refCount, 1);
    EXPECT_TRUE(a.arr->owner == nullptr || a.arr->owner == &a);
    EXPECT_EQ(a.ArrayElement(0)->real, 7.0);
    a.Destroy();

    // A string element assigned over its own array survives the array.
    DynValue b = DynValue_Real(0);
    DynValue word = Str("word");
    DynValue::SetIndexed(b, word, 0);
    word.Destroy();
    b.Assign(*b.ArrayElement(0));
    ASSERT_EQ(b.Kind(), KIND_STRING);
    EXPECT_STREQ(b.str->text, "word");
    EXPECT_EQ(b.str->refCount, 1);
    b.Destroy();
}

TEST(Value, AssignMakesTheSourceOwnerAndKeepsTheLastReferenceAlive)
{
    DynValue source = DynValue_Real(0);
    DynValue::SetIndexed(source, DynValue_Real(1), 0);
    source.arr->owner = nullptr;
    DynValue other = DynValue_Real(0);
    other.Assign(source);
    EXPECT_EQ(other.arr, source.arr);
    EXPECT_EQ(source.arr->owner, &source);
    EXPECT_EQ(source.arr->refCount, 2);

    // The destination was the owner and held one of two references; the source takes over.
    other.arr->owner = &other;
    other.Assign(source);
    EXPECT_EQ(source.arr->owner, &source);
    EXPECT_EQ(source.arr->refCount, 2);
    other.Destroy();
    EXPECT_EQ(source.arr->refCount, 1);
    source.Destroy();
}

TEST(Value, OwnerLinksFollowMovesAndBorrowedCopiesNeverOwn)
{
    DynValue a = DynValue_Real(0);
    DynValue::SetIndexed(a, DynValue_Real(1), 0);
    ASSERT_EQ(a.arr->owner, &a);
    DynValue moved = DynValue_Undefined();
    moved.MoveFrom(a);
    EXPECT_EQ(moved.arr->owner, &moved);
    EXPECT_EQ(a.Kind(), KIND_UNDEFINED);

    // A built-in's argument is a bit copy of the caller's value: indexing it must not make it the
    // owner, or a later value at that stack address would write the array in place.
    moved.arr->owner = nullptr;
    DynValue borrowed = DynValue_Undefined();
    borrowed.Borrow(moved);
    EXPECT_EQ(moved.arr->refCount, 1);
    ASSERT_NE(borrowed.ArrayElement(0), nullptr);
    EXPECT_EQ(moved.arr->owner, &moved);
    moved.Destroy();
}

TEST(Value, MakingStrings)
{
    DynValue v = DynValue_Real(3);
    v.flags = 0x10;
    Value_SetString(v, "abc");
    EXPECT_EQ(v.Kind(), KIND_STRING);
    EXPECT_EQ(v.flags, 0u);
    v.AssignCString("de");
    EXPECT_STREQ(v.str->text, "de");
    Value_SetStringRecord(v, v.str);  // a copy of its own record's text
    EXPECT_STREQ(v.str->text, "de");
    EXPECT_EQ(v.str->refCount, 1);
    v.Destroy();
}

TEST(Value, StringHelpers)
{
    char* a = String_Duplicate("abc");
    char* ab = String_Concat(a, "de");
    char* onlyB = String_Concat(nullptr, "de");
    EXPECT_STREQ(ab, "abcde");
    EXPECT_STREQ(onlyB, "de");
    EXPECT_EQ(String_Concat(nullptr, nullptr), nullptr);
    EXPECT_EQ(String_Duplicate(nullptr), nullptr);
    EXPECT_EQ(String_BoundedLength("abc\0def", 8), 3u);
    EXPECT_EQ(String_BoundedLength("abcdef", 4), 4u);
    Memory_FreeBlock(a);
    Memory_FreeBlock(ab);
    Memory_FreeBlock(onlyB);
}

TEST(Value, ConversionsOfAcceptedKinds)
{
    DynValue s12 = Str("12abc"), sFF = Str("ff"), s25 = Str("2.5x"), sTrue = Str("TRUE"), sNull = Str(nullptr);
    EXPECT_EQ(DynValue_ToInt32(DynValue_Real(2.9)), 2);
    EXPECT_EQ(DynValue_ToInt32(DynValue_Real(-2.9)), -2);
    EXPECT_EQ(DynValue_ToInt32(DynValue_Real(1e300)), INT32_MAX);
    EXPECT_EQ(DynValue_ToInt32(s12), 12);
    EXPECT_EQ(DynValue_ToInt32(DynValue_Int64(0x100000005LL)), 5);
    EXPECT_EQ(DynValue_ToInt64(DynValue_Int32(-3)), -3);
    EXPECT_EQ(DynValue_ToInt64(s12), 12);
    EXPECT_EQ(DynValue_ToReal(s25), 2.5);
    EXPECT_EQ(DynValue_ToReal(sNull), 0.0);
    EXPECT_EQ(DynValue_ToReal(DynValue_Int64(1LL << 53)), 9007199254740992.0);
    EXPECT_EQ(DynValue_ToReal(DynValue_Bool(true)), 1.0);
    EXPECT_FALSE(DynValue_ToBool(DynValue_Undefined()));
    EXPECT_FALSE(DynValue_ToBool(DynValue_Real(0.5)));
    EXPECT_TRUE(DynValue_ToBool(DynValue_Real(0.51)));
    EXPECT_TRUE(DynValue_ToBool(sTrue));
    EXPECT_FALSE(DynValue_ToBool(DynValue_Int32(-1)));
    EXPECT_EQ(reinterpret_cast<intptr_t>(DynValue_ToPointer(sFF)), 255);
    EXPECT_EQ(reinterpret_cast<intptr_t>(DynValue_ToPointer(DynValue_Int32(-2))), -2);
    for (DynValue* v : {&s12, &sFF, &s25, &sTrue, &sNull})
        v->Destroy();
}

TEST(Value, ConversionErrorTexts)
{
    DynValue abc = Str("abc");
    DynValue array = DynValue_Real(0);
    DynValue::SetIndexed(array, DynValue_Real(1), 0);
    DynValue undefined = DynValue_Undefined(), unset = WithKind(KIND_UNSET), object = WithKind(KIND_OBJECT);
    DynValue pointer = WithKind(KIND_PTR, 16);
    struct Case {
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {Test_FatalText([&] { DynValue_ToReal(abc); }), "unable to convert string \"abc\" to number"},
        {Test_FatalText([&] { DynValue_ToInt32(abc); }), "unable to convert string \"abc\" to integer"},
        {Test_FatalText([&] { DynValue_ToInt64(abc); }), "unable to convert string \"abc\" to int64"},
        {Test_FatalText([&] { DynValue_ToBool(abc); }), "unable to convert string \"abc\" to bool"},
        {Test_FatalText([&] { DynValue_ToReal(array); }), "REAL argument is array"},
        {Test_FatalText([&] { DynValue_ToReal(undefined); }), "REAL argument is undefined"},
        {Test_FatalText([&] { DynValue_ToReal(unset); }), "REAL argument is unset"},
        {Test_FatalText([&] { DynValue_ToReal(object); }), "REAL argument incorrect type 6"},
        {Test_FatalText([&] { DynValue_ToInt32(array); }), "I32 argument is array"},
        {Test_FatalText([&] { DynValue_ToInt32(undefined); }), "I32 argument is undefined"},
        {Test_FatalText([&] { DynValue_ToInt32(unset); }), "I32 argument is unset"},
        {Test_FatalText([&] { DynValue_ToInt64(array); }), "INT64 argument is array"},
        {Test_FatalText([&] { DynValue_ToInt64(undefined); }), "I64 argument is undefined"},
        {Test_FatalText([&] { DynValue_ToInt64(object); }), "I64 argument incorrect type 6"},
        {Test_FatalText([&] { DynValue_ToBool(pointer); }), "bool argument is ptr"},
        {Test_FatalText([&] { DynValue_ToBool(array); }), "bool argument is array"},
        {Test_FatalText([&] { DynValue_ToBool(unset); }), "bool argument is unset"},
        {Test_FatalText([&] { DynValue_ToBool(object); }), "bool argument incorrect type 6"},
        {Test_FatalText([&] { DynValue_ToPointer(array); }), "PTR argument is array"},
        {Test_FatalText([&] { DynValue_ToPointer(undefined); }), "PTR argument is undefined"},
        {Test_FatalText([&] { DynValue_ToPointer(WithKind(KIND_NULL)); }), "PTR argument incorrect type 12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);

    // With the error handler returning, the conversion gives its error result.
    Test_SetThrowOnFatal(false);
    EXPECT_EQ(DynValue_ToInt32(abc), 0);
    EXPECT_EQ(DynValue_ToReal(array), 0.0);
    Test_SetThrowOnFatal(true);
    abc.Destroy();
    array.Destroy();
}

TEST(Value, KindNames)
{
    const std::pair<uint32_t, const char*> names[] = {
        {0, "number"}, {1, "string"}, {2, "array"},  {3, "ptr"},   {4, "vec3"},      {5, "undefined"},
        {6, "object"}, {7, "int32"},  {8, "vec4"},   {9, "vec44"}, {10, "int64"},    {11, "accessor"},
        {12, "null"},  {13, "bool"},  {14, "iterator"}, {15, "unknown"}, {0xFFFFFF, "unknown"},
        {0x80000000u | 7, "int32"}};
    for (auto [kind, name] : names)
        EXPECT_STREQ(DynValue_KindName(WithKind(kind)), name) << kind;
}

TEST(Value, ReferenceKindsAreOneToFour)
{
    for (uint32_t kind = 0; kind < 16; ++kind)
        EXPECT_EQ(WithKind(kind).IsReferenceKind(), kind >= 1 && kind <= 4) << kind;
    EXPECT_FALSE(WithKind(KIND_UNSET).IsReferenceKind());
    EXPECT_TRUE(WithKind(0x40000000u | KIND_STRING).IsReferenceKind());
}

TEST(Value, OwningPointerDeletesItsTarget)
{
    static int deleted = 0;
    struct Target : CPointerTarget {
        ~Target() override { ++deleted; }
    };
    DynValue owning = WithKind(KIND_PTR);
    owning.ptr = new Target;
    owning.flags = FLAG_OWNS_POINTER;
    Target plain;
    DynValue borrowing = WithKind(KIND_PTR);
    borrowing.ptr = &plain;
    borrowing.Free();
    EXPECT_EQ(deleted, 0);
    owning.Free();
    EXPECT_EQ(deleted, 1);
}
