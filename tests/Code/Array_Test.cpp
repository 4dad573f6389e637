// Arrays: growth, index errors, copy-on-write and owner links.
#include "engine/Code/Code_Value.h"
#include "tests/support/Test_Support.h"

namespace {

constexpr int32_t Index(int32_t i, int32_t j)
{
    return i * ARRAY_ROW_STRIDE + j;
}

// An array value that frees itself.
struct ArrayVar {
    DynValue v = DynValue_Real(0);
    ArrayVar() = default;
    ArrayVar(const ArrayVar&) = delete;
    ~ArrayVar() { v.Destroy(); }
    void Set(int32_t index, double x) { DynValue::SetIndexed(v, DynValue_Real(x), index); }
};

} // namespace

TEST(Array, WritesGrowRowsAndElementsExactly)
{
    ArrayVar a;
    a.Set(5, 1.5);
    ASSERT_EQ(a.v.Kind(), KIND_ARRAY);
    ASSERT_EQ(a.v.arr->rowCount, 1);
    ASSERT_EQ(a.v.arr->rows[0].length, 6);
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(a.v.arr->rows[0].elements[j].kind, uint32_t(KIND_REAL));
        EXPECT_EQ(a.v.arr->rows[0].elements[j].real, 0.0);
    }
    EXPECT_EQ(a.v.arr->rows[0].elements[5].real, 1.5);

    ArrayVar b;
    *b.v.ArrayElementForWrite(Index(2, 1)) = DynValue_Real(4);
    ASSERT_EQ(b.v.arr->rowCount, 3);
    EXPECT_EQ(b.v.arr->rows[0].length, 0);
    EXPECT_EQ(b.v.arr->rows[1].length, 0);
    EXPECT_EQ(b.v.arr->rows[2].length, 2);
    EXPECT_EQ(b.v.arr->owner, &b.v);
}

TEST(Array, ReadErrorsNameIndicesAndBounds)
{
    ArrayVar a;
    a.Set(2, 1);
    EXPECT_EQ(Test_FatalText([&] { a.v.ArrayElement(5); }), "second index out of bounds request 0,5 maximum size is 3");
    EXPECT_EQ(Test_FatalText([&] { a.v.ArrayElement(Index(4, 0)); }), "first index out of bounds request 4 maximum size is 1");
    EXPECT_EQ(Test_FatalText([&] { a.v.ArrayElement(-1); }), "second index out of bounds request 0,-1 maximum size is 3");
    DynValue real = DynValue_Real(3);
    EXPECT_EQ(Test_FatalText([&] { real.ArrayElement(0); }), "trying to index variable that is not an array");
    Test_SetThrowOnFatal(false);
    EXPECT_EQ(real.ArrayElement(0), &real);
    EXPECT_EQ(a.v.ArrayElement(7), nullptr);
    Test_SetThrowOnFatal(true);

    DynValue unset = DynValue_Undefined();
    unset.kind = KIND_UNSET;
    EXPECT_EQ(Test_FatalText([&] { unset.ArrayElementForRead(0); }), "ARRAY argument is unset");
    EXPECT_EQ(real.ArrayElementForRead(0), nullptr);
    EXPECT_EQ(a.v.ArrayElementForRead(3), nullptr);
    EXPECT_EQ(a.v.ArrayElementForRead(2)->real, 1.0);
}

TEST(Array, NegativeWriteIndexReportsAndWritesNowhere)
{
    ArrayVar a;
    a.Set(0, 9);
    EXPECT_EQ(Test_FatalText([&] { a.v.ArrayElementForWrite(-1); }),
              "second index out of bounds request 0,-1 maximum size is 1");
    EXPECT_EQ(Test_FatalText([&] { a.v.ArrayElementForWrite(Index(-2, 0)); }),
              "first index out of bounds request -2 maximum size is 1");

    Test_SetThrowOnFatal(false);
    DynValue* scratch = a.v.ArrayElementForWrite(-5);
    ASSERT_NE(scratch, nullptr);
    DynValue text = DynValue_Undefined();
    Value_MakeString(text, "dropped by the next bad write");
    scratch->Assign(text);
    text.Destroy();
    EXPECT_EQ(a.v.ArrayElementForWrite(-6), scratch);
    EXPECT_EQ(scratch->Kind(), KIND_REAL);
    Test_SetThrowOnFatal(true);
    EXPECT_TRUE(g_VarAccessFailure.indexOutOfRange);
    EXPECT_EQ(g_VarAccessFailure.secondIndex, -6);
    EXPECT_EQ(a.v.arr->rowCount, 1);
    EXPECT_EQ(a.v.arr->rows[0].length, 1);
    EXPECT_EQ(a.v.arr->rows[0].elements[0].real, 9.0);

    // SetArrayElement with a negative part records the failure and writes nothing.
    g_VarAccessFailure = {};
    DynValue::SetArrayElement(a.v, DynValue_Real(1), Index(0, -3));
    EXPECT_TRUE(g_VarAccessFailure.indexOutOfRange);
    EXPECT_EQ(g_VarAccessFailure.firstBound, 1);
    EXPECT_EQ(g_VarAccessFailure.secondBound, 1);
    EXPECT_EQ(a.v.arr->rows[0].length, 1);
}

TEST(Array, OwnerWritesInPlaceOthersCopy)
{
    ArrayVar owner;
    owner.Set(0, 1);
    DynValue other = DynValue_Undefined();
    other.InitCopy(owner.v);
    SharedArray* shared = owner.v.arr;
    ASSERT_EQ(shared->refCount, 2);

    owner.Set(0, 2);  // seen by both holders
    EXPECT_EQ(owner.v.arr, shared);
    EXPECT_EQ(other.ArrayElementForRead(0)->real, 2.0);

    DynValue::SetIndexed(other, DynValue_Real(3), 0);  // the other holder gets its own copy
    EXPECT_NE(other.arr, shared);
    EXPECT_EQ(other.arr->owner, &other);
    EXPECT_EQ(other.arr->refCount, 1);
    EXPECT_EQ(shared->refCount, 1);
    EXPECT_EQ(owner.v.ArrayElementForRead(0)->real, 2.0);
    EXPECT_EQ(other.ArrayElementForRead(0)->real, 3.0);
    other.Destroy();
}

TEST(Array, CopyIsOneLevelDeep)
{
    ArrayVar outer;
    DynValue inner = DynValue_Real(0);
    DynValue::SetIndexed(inner, DynValue_Real(5), 0);
    DynValue word = DynValue_Undefined();
    Value_MakeString(word, "w");
    DynValue::SetIndexed(outer.v, inner, 0);
    DynValue::SetIndexed(outer.v, word, 1);
    DynValue holder = DynValue_Undefined();
    holder.InitCopy(outer.v);
    SharedArray* nested = inner.arr;
    ASSERT_EQ(nested->refCount, 2);

    DynValue::SetIndexed(holder, DynValue_Real(0), 2);
    ASSERT_NE(holder.arr, outer.v.arr);
    EXPECT_EQ(holder.arr->rows[0].elements[0].arr, nested);
    EXPECT_EQ(nested->refCount, 3);
    EXPECT_EQ(word.str->refCount, 3);
    holder.Destroy();
    EXPECT_EQ(nested->refCount, 2);
    EXPECT_EQ(word.str->refCount, 2);
    inner.Destroy();
    word.Destroy();
}

TEST(Array, GrowingARowKeepsNestedOwnerLinks)
{
    ArrayVar outer;
    DynValue inner = DynValue_Real(0);
    DynValue::SetIndexed(inner, DynValue_Real(1), 0);
    DynValue::SetIndexed(outer.v, inner, 0);
    inner.Destroy();
    DynValue* element = outer.v.ArrayElement(0);
    ASSERT_EQ(element->ArrayElement(0)->real, 1.0);  // the element takes ownership
    ASSERT_EQ(element->arr->owner, element);
    for (int j = 1; j < 200; ++j)
        outer.Set(j, j);  // the row's storage moves several times
    DynValue* moved = outer.v.ArrayElement(0);
    EXPECT_EQ(moved->arr->owner, moved);
}

TEST(Array, GetIndexed)
{
    ArrayVar a;
    a.Set(Index(0, 2), 8);
    DynValue out = DynValue_Undefined();
    EXPECT_TRUE(DynValue::GetIndexed(out, a.v, 2));
    EXPECT_EQ(out.real, 8.0);
    EXPECT_TRUE(DynValue::GetIndexed(out, a.v, ARRAY_NO_INDEX));
    EXPECT_EQ(out.arr, a.v.arr);
    EXPECT_EQ(a.v.arr->refCount, 2);

    g_VarAccessFailure = {};
    EXPECT_FALSE(DynValue::GetIndexed(out, a.v, Index(1, 0)));
    EXPECT_EQ(out.Kind(), KIND_REAL);
    EXPECT_EQ(out.real, 0.0);
    EXPECT_EQ(a.v.arr->refCount, 1);
    EXPECT_TRUE(g_VarAccessFailure.indexOutOfRange);
    EXPECT_EQ(g_VarAccessFailure.firstIndex, 1);
    EXPECT_EQ(g_VarAccessFailure.firstBound, 1);
    EXPECT_EQ(g_VarAccessFailure.secondBound, -1);
    EXPECT_FALSE(DynValue::GetIndexed(out, a.v, 5));
    EXPECT_EQ(g_VarAccessFailure.secondBound, 3);

    DynValue empty = DynValue_Undefined();
    empty.kind = KIND_ARRAY;  // an array value without a record
    EXPECT_FALSE(DynValue::GetIndexed(out, empty, 0));
    EXPECT_EQ(g_VarAccessFailure.firstBound, 0);

    DynValue real = DynValue_Real(3);
    EXPECT_EQ(Test_FatalText([&] { DynValue::GetIndexed(out, real, 0); }), "trying to index a variable which is not an array");
    Test_SetThrowOnFatal(false);
    EXPECT_TRUE(DynValue::GetIndexed(out, real, 0));
    EXPECT_EQ(out.real, 3.0);
    Test_SetThrowOnFatal(true);
}

TEST(Array, SetIndexedOnAScalarMakesAnArrayOfItsOwn)
{
    DynValue v = DynValue_Undefined();
    Value_MakeString(v, "gone");
    DynValue::SetIndexed(v, v, 1);  // the source is read before the variable changes
    ASSERT_EQ(v.Kind(), KIND_ARRAY);
    EXPECT_EQ(v.arr->owner, &v);
    EXPECT_EQ(v.arr->rows[0].elements[1].Kind(), KIND_STRING);
    EXPECT_STREQ(v.arr->rows[0].elements[1].str->text, "gone");
    EXPECT_EQ(v.arr->rows[0].elements[1].str->refCount, 1);
    v.Destroy();
}
