// The text form of values: every kind, nested and self-containing arrays, the growable block.
#include "engine/Code/Code_Value.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "tests/Code/Value_Helpers.h"
#include "tests/support/Test_Support.h"

#include <cstdio>
#include <string>

namespace {

// The text of one conversion into a fresh block.
std::string TextOf(const DynValue& value)
{
    char* start = nullptr;
    char* end = nullptr;
    int32_t capacity = 0;
    DynValue_ToText(&end, &start, &capacity, value);
    std::string text = start ? std::string(start, size_t(end - start)) : "";
    MEM_FREE(start);
    return text;
}

} // namespace

TEST(ValueText, ScalarKinds)
{
    DynValue str = DynValue_Undefined();
    Value_MakeString(str, "hello");
    int marker = 0;
    char pointerText[32];
    snprintf(pointerText, sizeof pointerText, "%p", static_cast<void*>(&marker));

    struct Case {
        DynValue value;
        const char* text;
    } cases[] = {
        {DynValue_Real(3), "3"},
        {DynValue_Real(2.5), "2.50"},
        {DynValue_Real(-0.004), "-0.00"},
        {DynValue_Real(-7.126), "-7.13"},
        {DynValue_Real(-0.0), "0"},
        {DynValue_Real(1e20), "9223372036854775807"},   // the truncation saturates
        {DynValue_Real(-1e20), "-9223372036854775808"},
        {DynValue_Int32(-42), "-42"},
        {DynValue_Int64(int64_t(1) << 40), "1099511627776"},
        {DynValue_Bool(true), "1"},
        {DynValue_Bool(false), "0"},
        {DynValue_Undefined(), "undefined"},
        {str, "hello"},
        {WithKind(KIND_STRING), ""},                    // no record
        {WithKind(KIND_OBJECT), "null"},
        {WithKind(KIND_PTR, reinterpret_cast<intptr_t>(&marker)), pointerText},
        {WithKind(KIND_VEC3), ""},
        {WithKind(KIND_NULL), ""},
        {WithKind(KIND_ITERATOR, 1234), ""},
        {WithKind(KIND_INT32 | 0x3000000, 5), "5"},     // marks above the kind bits are ignored
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextOf(c.value), c.text) << "kind " << c.value.Kind();
    str.Destroy();
}

TEST(ValueText, Arrays)
{
    ArrayVar a;
    a.Set(0, 0, DynValue_Real(1));
    a.Set(0, 1, DynValue_Real(2));
    EXPECT_EQ(TextOf(a.v), "{ { 1,2 },  }");

    DynValue empty = WithKind(KIND_ARRAY);
    empty.arr = SharedArray_Create(&empty);
    EXPECT_EQ(TextOf(empty), "{  }");
    empty.Destroy();
    EXPECT_EQ(TextOf(WithKind(KIND_ARRAY)), "{ undefined }");

    ArrayVar grid;
    DynValue s = DynValue_Undefined();
    Value_MakeString(s, "x");
    grid.Set(0, 0, s);
    grid.Set(1, 1, a.v);  // row 1 starts with a 0 written by the growth
    s.Destroy();
    EXPECT_EQ(TextOf(grid.v), "{ { x }, { 0,{ { 1,2 },  } },  }");
    // Every conversion starts afresh: the inner array prints again.
    EXPECT_EQ(TextOf(grid.v), "{ { x }, { 0,{ { 1,2 },  } },  }");
}

TEST(ValueText, ArrayPrintedOncePerConversion)
{
    ArrayVar self;
    self.Set(0, 0, DynValue_Real(7));
    DynValue* slot = self.v.ArrayElementForWrite(1);
    *slot = self.v;  // a reference to itself, taken by hand: the element holds the record
    ++self.v.arr->refCount;
    EXPECT_EQ(TextOf(self.v), "{ { 7,{ undefined } },  }");

    ArrayVar inner, outer;
    inner.Set(0, 0, DynValue_Real(1));
    outer.Set(0, 0, inner.v);
    outer.Set(0, 1, inner.v);
    EXPECT_EQ(TextOf(outer.v), "{ { { { 1 },  },{ undefined } },  }");

    // Break the cycle so that the array can be freed.
    *slot = DynValue_Real(0);
    --self.v.arr->refCount;
}

TEST(ValueText, UnsetRaisesAndAppendsNothing)
{
    char* start = static_cast<char*>(MEM_ALLOC(8));
    char* end = start;
    int32_t capacity = 8;
    DynValue_ToText(&end, &start, &capacity, DynValue_Int32(12));
    DynValue unset = WithKind(KIND_UNSET);
    try {
        DynValue_ToText(&end, &start, &capacity, unset);
        ADD_FAILURE() << "no error";
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), "STRING argument is unset");
    }
    EXPECT_EQ(std::string(start, size_t(end - start)), "12");
    MEM_FREE(start);

    // The failed call left no depth behind: arrays still print in the next conversion.
    ArrayVar a;
    a.Set(0, 0, DynValue_Real(1));
    EXPECT_EQ(TextOf(a.v), "{ { 1 },  }");
    EXPECT_EQ(TextOf(a.v), "{ { 1 },  }");
}

TEST(ValueText, BlockGrowsToDoubleOrToWhatIsNeeded)
{
    int32_t capacity = 4;
    char* start = static_cast<char*>(MEM_ALLOC(size_t(capacity)));
    char* end = start;
    DynValue_ToText(&end, &start, &capacity, DynValue_Undefined());
    EXPECT_EQ(capacity, 10);  // needed 9 + 1 beats twice 4
    DynValue_ToText(&end, &start, &capacity, DynValue_Int32(7));
    EXPECT_EQ(capacity, 20);  // twice 10 beats the needed 11
    EXPECT_STREQ(start, "undefined7");
    EXPECT_EQ(end - start, 10);
    MEM_FREE(start);
}
