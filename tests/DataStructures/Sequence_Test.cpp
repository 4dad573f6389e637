// Stacks, queues and priority queues: order, growth, compaction, tie-breaks and releases.
#include "engine/Function/Function_Data_Structures/Ds_Sequence.h"
#include "tests/DataStructures/DsTest.h"

using Sequence = DsTest;

TEST_F(Sequence, StackPushPopTopAndCopy)
{
    CDsStack stack;
    EXPECT_EQ(stack.Pop(), nullptr);
    EXPECT_EQ(stack.Size(), 0);
    for (double x : {1.0, 2.0, 3.0})
        stack.Push(Value(x));
    stack.Push(Value("top"));
    EXPECT_EQ(stack.m_capacity, 16);
    EXPECT_EQ(TextOf(*stack.Top()), "top");
    EXPECT_EQ(TextOf(*stack.Pop()), "top");
    EXPECT_EQ(stack.Pop()->real, 3.0);

    CDsStack copy;
    copy.Push(Value("replaced"));
    copy.Copy(&stack);
    EXPECT_EQ(copy.Size(), 2);
    EXPECT_EQ(copy.Top()->real, 2.0);
    copy.Copy(nullptr);
    EXPECT_TRUE(copy.Empty());
    EXPECT_EQ(copy.m_capacity, 0);
    // The popped string still sits in its slot; clearing must release it (the leak check sees it).
    stack.Clear();
    EXPECT_EQ(stack.m_elements, nullptr);
}

TEST_F(Sequence, QueueCompactsOnceHalfTheWrittenSlotsAreDead)
{
    CDsQueue queue;
    for (int i = 1; i <= 40; ++i)
        queue.Enqueue(Value(double(i)));
    EXPECT_EQ(queue.Head()->real, 1.0);
    EXPECT_EQ(queue.Tail()->real, 40.0);
    for (int i = 1; i <= 20; ++i) {
        EXPECT_EQ(queue.Dequeue()->real, double(i));
        EXPECT_EQ(queue.m_head, i) << "no compaction before the front index reaches 20";
    }
    // Front index 20 >= 16 and >= 40 / 2: the live slots move down.
    EXPECT_EQ(queue.Dequeue()->real, 21.0);
    EXPECT_EQ(queue.m_head, 0);
    EXPECT_EQ(queue.m_tail, 19);
    EXPECT_EQ(queue.Size(), 19);
    EXPECT_EQ(queue.Head()->real, 22.0);
    EXPECT_EQ(queue.Tail()->real, 40.0);

    queue.Clear();
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(queue.Dequeue(), nullptr);
    queue.Enqueue(Value("again"));
    EXPECT_EQ(TextOf(*queue.Head()), "again");
}

TEST_F(Sequence, QueueCompactionKeepsStringsAlive)
{
    CDsQueue queue;
    for (int i = 0; i < 32; ++i)
        queue.Enqueue(Value(std::to_string(i).c_str()));
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(TextOf(*queue.Dequeue()), std::to_string(i));
    EXPECT_EQ(queue.m_head, 0);
    for (int i = 17; i < 32; ++i)
        EXPECT_EQ(TextOf(*queue.Dequeue()), std::to_string(i));
}

TEST_F(Sequence, PriorityTiesFollowStorageOrder)
{
    CDsPriority pq;
    pq.Add(Value("a"), Value(5));
    pq.Add(Value("b"), Value(5));
    pq.Add(Value("c"), Value(5));
    std::string order;
    while (!pq.Empty()) {
        Value out;
        pq.DeleteMin(out.v);
        order += TextOf(out.v);
    }
    EXPECT_EQ(order, "acb");

    Value out;
    pq.DeleteMin(out.v);
    EXPECT_EQ(out.v.kind, uint32_t(KIND_REAL));
    EXPECT_EQ(out.v.real, 0.0);
}

TEST_F(Sequence, PrioritySearchesAndChanges)
{
    CDsPriority pq;
    pq.Add(Value("x"), Value(1));
    pq.Add(Value("y"), Value(1.000000001));   // equal to 1 under the default precision
    pq.Add(Value("x"), Value(3));
    EXPECT_EQ(TextOf(*pq.FindMin()), "x");
    EXPECT_EQ(TextOf(*pq.FindMax()), "x");
    pq.ChangePriority(Value("x"), Value(9));   // only the first "x"
    EXPECT_EQ(pq.m_priorities[0].real, 9.0);
    EXPECT_EQ(pq.m_priorities[2].real, 3.0);
    EXPECT_EQ(pq.FindPriority(Value("y"))->real, 1.000000001);
    EXPECT_EQ(pq.FindPriority(Value("z")), nullptr);

    pq.DeleteValue(Value("x"));   // the last entry takes its slot
    ASSERT_EQ(pq.Size(), 2);
    EXPECT_EQ(pq.m_priorities[0].real, 3.0);
    Value out;
    pq.DeleteMax(out.v);
    EXPECT_EQ(TextOf(out.v), "x");

    CDsPriority copy;
    copy.Copy(&pq);
    EXPECT_EQ(TextOf(*copy.FindMin()), "y");
    pq.Clear();
    EXPECT_EQ(pq.m_values, nullptr);
    EXPECT_EQ(copy.Size(), 1);
}
