// The text form of data structures: exact texts, round trips, the early and legacy formats, the
// legacy colon text of maps, and texts that lie about their sizes.
#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Function/Function_Data_Structures/Ds_Grid.h"
#include "engine/Function/Function_Data_Structures/Ds_List.h"
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Function/Function_Data_Structures/Ds_Sequence.h"
#include "engine/Function/Function_Data_Structures/Ds_Text.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Stream.h"
#include "tests/DataStructures/DsTest.h"

#include <functional>

using Text = DsTest;

namespace {

// The text a structure writes, as a std::string.
template <typename T>
std::string WriteOf(const T& structure)
{
    char* text = nullptr;
    structure.Write(&text);
    std::string s = text ? text : "";
    MEM_FREE(text);
    return s;
}

// A hand-made text: whatever the writer puts into a stream.
std::string HexOf(const std::function<void(CStream&)>& write)
{
    CStream stream;
    write(stream);
    char* text = nullptr;
    stream.ToHexString(&text);
    std::string s = text ? text : "";
    MEM_FREE(text);
    return s;
}

} // namespace

TEST_F(Text, ExactTexts)
{
    CDsStack stack;
    EXPECT_EQ(WriteOf(stack), "6600000000000000");
    CDsList list;
    list.Add(Value(1));
    EXPECT_EQ(WriteOf(list), "2E0100000100000000000000000000000000F03F");

    CDsList ints;
    ints.Add(DynValue_Int32(-2));
    EXPECT_EQ(WriteOf(ints), "2E0100000100000007000000FEFFFFFF");
    CDsList back;
    ASSERT_TRUE(back.Read(WriteOf(ints).c_str(), false));
    EXPECT_EQ(back.m_elements[0].kind, uint32_t(KIND_INT32));
    EXPECT_EQ(back.m_elements[0].i32, -2);
    // Lower-case digits read as well.
    ASSERT_TRUE(back.Read("2e0100000100000000000000000000000000f03f", false));
    EXPECT_EQ(back.m_elements[0].real, 1.0);
}

TEST_F(Text, EveryKindRoundTripsOrComesBackUndefined)
{
    CDsList list;
    list.Add(Value("text"));
    list.Add(DynValue_Int64(-5000000000));
    list.Add(DynValue_Bool(true));
    list.Add(DynValue_Undefined());
    DynValue object = DynValue_Undefined();
    object.kind = KIND_OBJECT;
    list.Add(object);
    DynValue marked = DynValue_Real(4);
    marked.kind |= DS_MARK_MAP;
    list.Add(marked);
    Value nested;
    DynValue::SetIndexed(nested.v, Value("a"), 0);
    DynValue::SetIndexed(nested.v, Value(2), 2 * ARRAY_ROW_STRIDE + 2);
    list.Add(nested);
    DynValue pointer = DynValue_Undefined();
    pointer.kind = KIND_PTR;
    pointer.i64 = 0x1122334455667788;
    list.Add(pointer);
    list.Add(Value(9));

    std::string text = WriteOf(list);
    EXPECT_TRUE(Printed("Attempting to WriteValue for unsupported type 6\n"));
    list.m_elements[5].kind &= KIND_MASK;   // no nested map to destroy here
    CDsList back;
    ASSERT_TRUE(back.Read(text.c_str(), false));
    EXPECT_TRUE(Printed("Attempting to ReadValue for unsupported type 6\n"));
    ASSERT_EQ(back.Size(), 9);
    EXPECT_EQ(TextOf(back.m_elements[0]), "text");
    EXPECT_EQ(back.m_elements[1].i64, -5000000000);
    EXPECT_EQ(back.m_elements[2].kind, uint32_t(KIND_BOOL));
    EXPECT_EQ(back.m_elements[3].kind, uint32_t(KIND_UNDEFINED));
    // The object's record carried only its kind: the next record was still read right.
    EXPECT_EQ(back.m_elements[4].kind, uint32_t(KIND_UNDEFINED));
    EXPECT_EQ(back.m_elements[5].kind, uint32_t(KIND_REAL)) << "marks are not written";
    const SharedArray* array = back.m_elements[6].arr;
    ASSERT_EQ(back.m_elements[6].kind, uint32_t(KIND_ARRAY));
    ASSERT_EQ(array->rowCount, 3);
    EXPECT_EQ(array->rows[0].length, 1);
    EXPECT_EQ(array->rows[1].length, 0);
    EXPECT_EQ(array->rows[2].length, 3);
    EXPECT_EQ(TextOf(array->rows[0].elements[0]), "a");
    EXPECT_EQ(array->rows[2].elements[2].real, 2.0);
    // A pointer's record is read past, never taken for an address.
    EXPECT_EQ(back.m_elements[7].kind, uint32_t(KIND_UNDEFINED));
    EXPECT_EQ(back.m_elements[7].i64, 0);
    EXPECT_EQ(back.m_elements[8].real, 9.0);
}

TEST_F(Text, QueuesKeepTheirDeadSlots)
{
    CDsQueue queue;
    for (int i = 0; i < 5; ++i)
        queue.Enqueue(Value(i));
    queue.Dequeue();
    queue.Dequeue();
    CDsQueue back;
    ASSERT_TRUE(back.Read(WriteOf(queue).c_str(), false));
    EXPECT_EQ(back.m_head, 2);
    EXPECT_EQ(back.m_tail, 5);
    EXPECT_EQ(back.m_capacity, 16);
    EXPECT_EQ(back.Head()->real, 2.0);
    EXPECT_EQ(WriteOf(back), WriteOf(queue));
}

TEST_F(Text, PriorityQueuesGridsAndMapsRoundTrip)
{
    CDsPriority pq;
    pq.Add(Value("low"), Value(1));
    pq.Add(Value("high"), Value(9));
    CDsPriority pqBack;
    ASSERT_TRUE(pqBack.Read(WriteOf(pq).c_str(), false));
    EXPECT_EQ(TextOf(*pqBack.FindMax()), "high");

    CDsGrid grid(2, 3);
    grid.CellOp(0, DS_CELL_SET, 1, 2, Value("corner"));
    grid.CellOp(0, DS_CELL_SET, 0, 1, Value(5));
    CDsGrid gridBack(1, 1);
    ASSERT_TRUE(gridBack.Read(WriteOf(grid).c_str(), false));
    EXPECT_EQ(gridBack.m_width, 2);
    EXPECT_EQ(gridBack.m_height, 3);
    EXPECT_EQ(TextOf(gridBack.Cell(1, 2)), "corner");
    EXPECT_EQ(gridBack.Cell(0, 1).real, 5.0);
    // A side of 0 reads as an empty grid, whatever the other side claims.
    for (const char* empty : {"5A020000FFFFFF7F00000000", "5A02000000000000FFFFFF7F"}) {
        ASSERT_TRUE(gridBack.Read(empty, false)) << empty;
        EXPECT_EQ(gridBack.m_width, 0) << empty;
        EXPECT_EQ(gridBack.m_height, 0) << empty;
        EXPECT_EQ(WriteOf(gridBack), "5A0200000000000000000000");
    }

    CDsMap map;
    map.Add(Value("name"), Value("orrery"));
    map.Add(Value(3), Value(4));
    DynValue marked = DynValue_Real(7);
    marked.kind |= DS_MARK_LIST;
    map.Add(Value("nested"), marked);
    std::string text = WriteOf(map);
    map.Find(Value("nested"))->value.kind = KIND_REAL;   // list 7 does not exist
    CDsMap back;
    ASSERT_TRUE(back.Read(text.c_str()));
    EXPECT_EQ(back.Size(), 3);
    EXPECT_EQ(TextOf(back.Find(Value("name"))->value), "orrery");
    EXPECT_EQ(back.Find(Value(3))->value.real, 4.0);
    EXPECT_EQ(back.Find(Value("nested"))->value.kind, uint32_t(KIND_REAL));
    EXPECT_EQ(WriteOf(back), text);
}

TEST_F(Text, EarlyAndLegacyFormats)
{
    // Early stack: marker 101; a text of length 0 is a string without text, an int32 record
    // carried no payload.
    std::string early = HexOf([](CStream& s) {
        s.WriteInteger(101);
        s.WriteInteger(3);
        s.WriteInteger(KIND_STRING);
        s.WriteInteger(0);
        s.WriteInteger(KIND_INT32);
        s.WriteInteger(KIND_REAL);
        s.WriteReal(2.5);
    });
    CDsStack stack;
    ASSERT_TRUE(stack.Read(early.c_str(), false));
    ASSERT_EQ(stack.Size(), 3);
    EXPECT_EQ(stack.m_elements[0].Kind(), KIND_STRING);
    EXPECT_EQ(stack.m_elements[0].str->text, nullptr);
    EXPECT_EQ(stack.m_elements[1].kind, uint32_t(KIND_INT32));
    EXPECT_EQ(stack.Top()->real, 2.5);

    // With the legacy flag every record is kind, real, text and comes back as a string.
    std::string legacy = HexOf([](CStream& s) {
        s.WriteInteger(102);
        s.WriteInteger(2);
        s.WriteInteger(KIND_REAL);
        s.WriteReal(5);
        s.WriteString("five");
        s.WriteInteger(KIND_REAL);
        s.WriteReal(6);
        s.WriteString(nullptr);
    });
    ASSERT_TRUE(stack.Read(legacy.c_str(), true));
    EXPECT_EQ(TextOf(stack.m_elements[0]), "five");
    EXPECT_EQ(stack.m_elements[1].Kind(), KIND_STRING);
    EXPECT_EQ(stack.m_elements[1].str->text, nullptr);

    // The colon text of maps: kind digit, key, value; the same key twice gives two entries.
    CDsMap map;
    ASSERT_TRUE(map.Read("1:6B:3FF0000000000000,1:6B:4000000000000000,2:C000000000000000:6869"));
    EXPECT_EQ(map.Size(), 3);
    EXPECT_EQ(map.Find(Value("k"))->value.real, 1.0);
    EXPECT_EQ(TextOf(map.Find(Value(-2))->value), "hi");
    ASSERT_TRUE(map.Read("0:3FF00000000000001234:1"));
    ASSERT_NE(map.Find(Value(1)), nullptr) << "the 17th digit on is ignored";
    EXPECT_EQ(map.Find(Value(1))->value.real, 0x1p-1074);
}

TEST_F(Text, WrongMarkersAndLyingSizesAreRefused)
{
    CDsList list;
    list.Add(Value("keep"));
    CDsStack stack;
    stack.Push(Value("keep"));
    CDsQueue queue;
    queue.Enqueue(Value("keep"));
    CDsGrid grid(1, 1);
    grid.CellOp(0, DS_CELL_SET, 0, 0, Value("keep"));

    auto list1 = [](int32_t count) {
        return HexOf([count](CStream& s) {
            s.WriteInteger(302);
            s.WriteInteger(count);
            s.WriteInteger(KIND_REAL);
            s.WriteReal(1);
        });
    };
    // Nested arrays past the limit.
    std::string deep = HexOf([](CStream& s) {
        s.WriteInteger(302);
        s.WriteInteger(1);
        for (int i = 0; i < kDsMostNesting + 2; ++i) {
            s.WriteInteger(KIND_ARRAY);
            s.WriteInteger(1);
            s.WriteInteger(1);
        }
        s.WriteInteger(KIND_UNDEFINED);
    });
    std::string hugeRows = HexOf([](CStream& s) {
        s.WriteInteger(302);
        s.WriteInteger(1);
        s.WriteInteger(KIND_ARRAY);
        s.WriteInteger(0x7FFFFFFF);
    });
    std::string hugeText = HexOf([](CStream& s) {
        s.WriteInteger(302);
        s.WriteInteger(1);
        s.WriteInteger(KIND_STRING);
        s.WriteInteger(1000000);
        s.WriteInteger(0);
    });
    for (const std::string& bad : {std::string("6600000000000000"), list1(4), list1(-1), list1(0x40000000), deep,
                                   hugeRows, hugeText, std::string(""), std::string("zz")})
        EXPECT_FALSE(list.Read(bad.c_str(), false)) << bad;
    EXPECT_EQ(TextOf(list.m_elements[0]), "keep");
    // A count the bytes can hold reads a missing tail as zeros.
    EXPECT_TRUE(list.Read(list1(2).c_str(), false));
    EXPECT_EQ(list.Size(), 2);
    EXPECT_EQ(list.m_elements[1].kind, uint32_t(KIND_REAL));

    auto queueText = [](int32_t tail, int32_t head, int32_t slots) {
        return HexOf([=](CStream& s) {
            s.WriteInteger(202);
            s.WriteInteger(tail);
            s.WriteInteger(head);
            s.WriteInteger(slots);
            for (int i = 0; i < 3; ++i)
                s.WriteInteger(KIND_UNDEFINED);
        });
    };
    for (const std::string& bad : {queueText(2, 3, 3), queueText(4, 0, 3), queueText(1, -1, 3), queueText(3, 0, 9)})
        EXPECT_FALSE(queue.Read(bad.c_str(), false)) << bad;
    EXPECT_EQ(TextOf(*queue.Head()), "keep");
    EXPECT_TRUE(queue.Read(queueText(3, 3, 3).c_str(), false));
    EXPECT_TRUE(queue.Empty());

    auto gridText = [](int32_t w, int32_t h) {
        return HexOf([=](CStream& s) {
            s.WriteInteger(602);
            s.WriteInteger(w);
            s.WriteInteger(h);
            s.WriteInteger(KIND_UNDEFINED);
        });
    };
    for (const std::string& bad : {gridText(-1, -1), gridText(65536, 65536), gridText(2, 1)})
        EXPECT_FALSE(grid.Read(bad.c_str(), false)) << bad;
    EXPECT_EQ(TextOf(grid.Cell(0, 0)), "keep");
    EXPECT_FALSE(stack.Read(list1(1).c_str(), false));
    EXPECT_EQ(TextOf(*stack.Top()), "keep");

    // A priority queue's count covers two runs (priorities, then values): bytes for one are not enough.
    CDsPriority pq;
    pq.Add(Value("keep"), Value(1));
    std::string oneRun = HexOf([](CStream& s) {
        s.WriteInteger(502);
        s.WriteInteger(2);
        s.WriteInteger(KIND_UNDEFINED);
        s.WriteInteger(KIND_UNDEFINED);
    });
    EXPECT_FALSE(pq.Read(oneRun.c_str(), false));
    EXPECT_EQ(TextOf(*pq.FindMin()), "keep");

    CDsMap map;
    map.Add(Value("gone"), Value(1));
    EXPECT_FALSE(map.Read(HexOf([](CStream& s) {
                              s.WriteInteger(402);
                              s.WriteInteger(5);
                              s.WriteInteger(KIND_UNDEFINED);
                          }).c_str()));
    EXPECT_TRUE(map.Empty()) << "a map is emptied before its text is examined";
    EXPECT_FALSE(map.Read("x"));
}
