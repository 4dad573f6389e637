// The with-iteration: what each target selects, in which order, what self and other are in the body,
// and that the snapshot holds while the body changes the room.
#include "tests/Object/Object_World.h"

#include "engine/Code/Code_With.h"

using namespace world;

namespace {

using V = std::vector<CGameInstance*>;

struct Loop {
    int32_t begun = 0;
    V selves;
    V others;
};

// Runs a with loop as compiled code does; body may act on each bound self.
template <typename Body>
Loop RunWith(int32_t target, CGameInstance* self, CGameInstance* other, Body body)
{
    Loop loop;
    WithIterator it;
    CGameInstance* s = self;
    CGameInstance* o = other;
    loop.begun = WithIterator_Begin(&it, &s, &o, target);
    if (loop.begun >= 1) {
        do {
            loop.selves.push_back(s);
            loop.others.push_back(o);
            body(s);
        } while (WithIterator_Next(&it, &s));
    } else {
        EXPECT_EQ(s, self);
        EXPECT_EQ(o, other);
    }
    WithIterator_End(&it, &s, &o);
    EXPECT_EQ(s, self);
    EXPECT_EQ(o, other);
    return loop;
}

Loop RunWith(int32_t target, CGameInstance* self, CGameInstance* other)
{
    return RunWith(target, self, other, [](CGameInstance*) {});
}

class WithTest : public ObjectWorld {
protected:
    void SetUp() override
    {
        ObjectWorld::SetUp();
        Load();
        a = Make(A);
        c = Make(C);
        b = Make(B);
        sleeping = Make(C);
        sleeping->SetDeactivated(true);
        gone = Make(A);
        gone->flags |= INSTANCE_DESTROYED;
        d = Make(D, 0);
        // Becoming an A in this pass: not yet in A's lists.
        changing = Make(G);
        changing->SetObjectIndex(A);
    }
    CGameInstance *a, *b, *c, *d, *sleeping, *gone, *changing;
};

TEST_F(WithTest, WhatEachTargetSelects)
{
    struct Case {
        const char* what;
        int32_t target;
        CGameInstance *self, *other;
        int32_t begun;
        V selves;
        CGameInstance* otherInBody;
    };
    const Case cases[] = {
        {"self", WITH_SELF, a, d, 1, {a}, a},
        {"self (-6)", WITH_SELF2, a, d, 1, {a}, a},
        {"other", WITH_OTHER, a, d, 1, {d}, a},
        {"all, last first", WITH_ALL, a, d, 5, {changing, d, b, c, a}, a},
        {"noone", WITH_NOONE, a, d, -1, {}, nullptr},
        {"global", WITH_GLOBAL, a, d, -1, {}, nullptr},
        {"local", WITH_LOCAL, a, d, -1, {}, nullptr},
        {"below local", -8, a, d, 0, {}, nullptr},
        // The pending object change first, then the object's lists in reverse, descendants included.
        {"object with descendants", A, d, nullptr, 4, {changing, b, c, a}, d},
        {"a middle object", B, d, nullptr, 2, {b, c}, d},
        {"an object without instances", F, d, nullptr, 0, {}, nullptr},
        {"an index without object", 77, d, nullptr, 0, {}, nullptr},
        {"an id", c->id, d, nullptr, 1, {c}, d},
        {"a deactivated id", sleeping->id, d, nullptr, 0, {}, nullptr},
        {"a destroyed id", gone->id, d, nullptr, 0, {}, nullptr},
        {"an unknown id", 424242, d, nullptr, 0, {}, nullptr},
        {"self when there is none", WITH_SELF, nullptr, d, 0, {}, nullptr},
        {"other when there is none", WITH_OTHER, a, nullptr, 0, {}, nullptr},
    };
    for (const Case& k : cases) {
        Loop loop = RunWith(k.target, k.self, k.other);
        EXPECT_EQ(loop.begun, k.begun) << k.what;
        EXPECT_EQ(loop.selves, k.selves) << k.what;
        for (CGameInstance* o : loop.others)
            EXPECT_EQ(o, k.otherInBody) << k.what;
    }
}

TEST_F(WithTest, TheSnapshotHoldsWhileTheBodyChangesTheRoom)
{
    // Destroying the next instance does not take it out of the loop; new instances are not visited.
    std::vector<CGameInstance*> made;
    Loop loop = RunWith(WITH_ALL, a, nullptr, [&](CGameInstance* self) {
        if (self == changing)
            d->flags |= INSTANCE_DESTROYED;
        made.push_back(Make(A));
    });
    EXPECT_EQ(loop.selves, (V{changing, d, b, c, a}));
    EXPECT_EQ(made.size(), 5u);

    // Nested loops each finish their collection before their bodies run.
    std::vector<std::pair<CGameInstance*, CGameInstance*>> seen;
    RunWith(B, a, nullptr, [&](CGameInstance* outer) {
        RunWith(C, outer, nullptr, [&](CGameInstance* inner) { seen.push_back({outer, inner}); });
    });
    EXPECT_EQ(seen, (std::vector<std::pair<CGameInstance*, CGameInstance*>>{{b, c}, {c, c}}));
}

TEST_F(WithTest, UnwindingFreesTheSnapshotOnly)
{
    WithIterator it;
    CGameInstance* s = a;
    CGameInstance* o = nullptr;
    ASSERT_EQ(WithIterator_Begin(&it, &s, &o, A), 4);
    WithIterator_Destroy(&it);
    EXPECT_EQ(it.collected, nullptr);
    EXPECT_EQ(s, changing);
    EXPECT_FALSE(WithIterator_Next(&it, &s));
}

TEST_F(WithTest, WithNothingPendingTheObjectListsAloneGiveTheSameSelection)
{
    changing->ApplyObjectChange();
    PendingObjectChangeList.count = 0;
    CGameInstance* lost = Make(E);
    lost->flags |= INSTANCE_DESTROYED;
    struct Case {
        int32_t target;
        int32_t begun;
        V selves;
    };
    const Case cases[] = {
        {A, 4, {changing, b, c, a}},
        {B, 2, {b, c}},
        {C, 1, {c}},
        {E, 0, {}},   // its one instance is destroyed
        {F, 0, {}},
    };
    for (const Case& k : cases) {
        Loop loop = RunWith(k.target, d, nullptr);
        EXPECT_EQ(loop.begun, k.begun) << k.target;
        EXPECT_EQ(loop.selves, k.selves) << k.target;
    }
}

} // namespace
