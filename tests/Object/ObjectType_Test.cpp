// Object types loaded from an object chunk: inherited and expanded handlers, descent, the table
// operations and the refusal of parent cycles.
#include "tests/Object/Object_World.h"

using namespace world;

namespace {

const CEvent* EventOf(int32_t object, int32_t type, int32_t number)
{
    return Object_GetObject(object)->GetEvent(type, number);
}

const CodeTableEntry* CodeOf(const CEvent* event)
{
    return event && event->code ? event->code->compiledEntry : nullptr;
}

TEST_F(ObjectWorld, HandlersResolveToTheTypeThatDefinesThem)
{
    Load();
    struct Case {
        int32_t object, type, number;
        int32_t owner;   // -1: no handler
        int32_t code;
    } cases[] = {
        {C, 3, 0, C, kCStep},       // its own handler wins over A's
        {B, 3, 0, A, kAStep},       // inherited from the grandparent through a parent without one
        {C, 0, 0, A, kACreate},
        {C, 7, 10, A, kAUser0},
        {C, 7, 11, B, kBUser1},     // the nearest ancestor's
        {B, 7, 11, B, kBUser1},
        {A, 7, 11, -1, 0},          // nothing flows upward
        {E, 3, 0, -1, 0},
        {P, 3, 0, P, kPStep},
    };
    for (const Case& c : cases) {
        const CEvent* event = EventOf(c.object, c.type, c.number);
        if (c.owner < 0) {
            EXPECT_EQ(event, nullptr) << c.object << " " << c.type << " " << c.number;
            continue;
        }
        ASSERT_NE(event, nullptr) << c.object << " " << c.type << " " << c.number;
        EXPECT_EQ(event->owner, c.owner) << c.object << " " << c.type << " " << c.number;
        EXPECT_EQ(CodeOf(event), &g_CodeTable[c.code]);
    }
    // The inherited record is the ancestor's own, shared.
    EXPECT_EQ(EventOf(B, 3, 0), EventOf(A, 3, 0));
    EXPECT_EQ(Object_GetObject(B)->FindEventEntry(3, 0), nullptr);
    EXPECT_EQ(Object_GetObject(C)->FindEventEntry(3, 0), EventOf(C, 3, 0));
    EXPECT_TRUE(Object_GetObject(C)->HasEvent(0, 0));
    EXPECT_FALSE(Object_GetObject(C)->HasEvent(1, 1));
}

TEST_F(ObjectWorld, CollisionHandlersExpandToDescendants)
{
    Load();
    struct Case {
        int32_t object, other;
        int32_t code;   // -1: none
    } cases[] = {
        {D, A, kDHitA}, {D, B, kDHitA}, {D, C, kDHitA},   // A's line
        {E, A, kDHitA}, {E, B, kDHitA}, {E, C, kDHitA},   // and the child gets the parent's entries
        {F, A, kFHitA}, {F, B, kFHitB}, {F, C, kFHitB},   // its own entry for B keeps B's line
        {D, D, -1},     {A, D, -1},     {D, E, -1},
    };
    for (const Case& c : cases) {
        const CEvent* event = EventOf(c.object, EVENT_COLLISION, c.other);
        if (c.code < 0) {
            EXPECT_EQ(event, nullptr) << c.object << " with " << c.other;
            continue;
        }
        EXPECT_EQ(CodeOf(event), &g_CodeTable[c.code]) << c.object << " with " << c.other;
    }
    ObjectTypeTable->ForEach([](int32_t, CObjectType* type) { EXPECT_TRUE(type->flags & OBJECT_EXPANDED); });
}

TEST_F(ObjectWorld, DescentAndTheTypeRecords)
{
    Load();
    const CObjectType* c = Object_GetObject(C);
    EXPECT_TRUE(c->IsDescendantOf(B));
    EXPECT_TRUE(c->IsDescendantOf(A));
    EXPECT_FALSE(c->IsDescendantOf(C));
    EXPECT_FALSE(Object_GetObject(A)->IsDescendantOf(A));
    EXPECT_FALSE(Object_GetObject(A)->IsDescendantOf(-100));
    EXPECT_EQ(c->parent, Object_GetObject(B));
    EXPECT_EQ(Object_GetObject(A)->children->Find(B), Object_GetObject(B));
    EXPECT_EQ(Object_GetObject(A)->children->Count(), 1);
    EXPECT_EQ(Object_GetObject(A)->parentIndex, -100);
    EXPECT_EQ(Object_GetObject(A)->parent, nullptr);

    const CObjectType* d = Object_GetObject(D);
    EXPECT_EQ(d->depth, 5);
    EXPECT_EQ(d->flags & (OBJECT_SOLID | OBJECT_VISIBLE | OBJECT_PERSISTENT | OBJECT_COLLISIONS_ON),
              OBJECT_SOLID | OBJECT_VISIBLE | OBJECT_COLLISIONS_ON);
    EXPECT_TRUE(Object_GetObject(P)->flags & OBJECT_PERSISTENT);
    EXPECT_EQ(d->spriteIndex, -1);
    EXPECT_EQ(d->maskIndex, -1);
}

TEST_F(ObjectWorld, TableOperations)
{
    Load();
    EXPECT_EQ(Object_Count, kObjectCount);
    EXPECT_EQ(Object_Find("C"), C);
    EXPECT_EQ(Object_Find("c"), -1);
    EXPECT_EQ(Object_Find(nullptr), -1);
    EXPECT_STREQ(Object_GetName(P), "P");
    EXPECT_STREQ(Object_GetName(kObjectCount), "<undefined>");
    EXPECT_STREQ(Object_GetName(-1), "<undefined>");
    EXPECT_TRUE(Object_Exists(A));
    EXPECT_FALSE(Object_Exists(-3));

    int32_t added = Object_Add();
    EXPECT_EQ(added, kObjectCount);
    EXPECT_STREQ(Object_GetName(added), "__newobject8");
    EXPECT_EQ(Object_Count, kObjectCount + 1);
    EXPECT_EQ(Object_Find("__newobject8"), added);
    EXPECT_TRUE(Object_Delete(added));
    EXPECT_FALSE(Object_Exists(added));
    EXPECT_EQ(Object_Count, kObjectCount + 1);   // indices are never reused
    EXPECT_TRUE(Object_Delete(1234));            // nothing to delete is no failure
}

TEST_F(ObjectWorld, ATypeIsNotDeletedWhileItsInstancesLive)
{
    Load();
    CGameInstance* child = Make(C);
    // C's instance stands in B's all-instances list: B stays, and so does C.
    EXPECT_FALSE(Object_Delete(B));
    EXPECT_FALSE(Object_Delete(C));
    ASSERT_TRUE(Object_Exists(B));
    EXPECT_EQ(child->object, Object_GetObject(C));

    room.UnlinkActive(child);
    InstanceIdTable->Remove(child->id);
    delete child;
    EXPECT_TRUE(Object_Delete(B));
    EXPECT_FALSE(Object_Exists(B));
    // Neither the parent nor the child keeps pointing at the deleted type.
    EXPECT_EQ(Object_GetObject(A)->children->Count(), 0);
    EXPECT_EQ(Object_GetObject(C)->parent, nullptr);
    Make(C);  // instances of the orphan join its own lists only
    EXPECT_EQ(Object_GetObject(C)->allInstances.count, 1);
    EXPECT_EQ(Object_GetObject(A)->allInstances.count, 0);
}

TEST_F(ObjectWorld, ParentCyclesAreRefusedAtLoad)
{
    struct Case {
        std::vector<int32_t> parents;
        std::string refusal;   // "" loads
    } cases[] = {
        {{-100, 0, 1, 2}, ""},
        {{0}, "Data file corrupt: chunk OBJT: object 0 (O0): its parents form a cycle"},
        {{1, 0}, "Data file corrupt: chunk OBJT: object 0 (O0): its parents form a cycle"},
        {{-100, 3, 1, 2}, "Data file corrupt: chunk OBJT: object 1 (O1): its parents form a cycle"},
        {{5, 99, -1, 100000}, ""},   // parents outside the table end the walk
    };
    for (const Case& c : cases) {
        std::vector<DFObject> objects;
        for (size_t i = 0; i < c.parents.size(); ++i) {
            DFObject o;
            o.name = "O" + std::to_string(i);
            o.parent = c.parents[i];
            objects.push_back(o);
        }
        CDataFileWriter writer;
        writer.WriteGeneral(DFGeneral{});
        writer.WriteObjects(objects);
        writer.WriteStrings();
        std::vector<uint8_t> file = writer.Finish();
        std::string refusal = Test_FatalText([&] { Code_Load(file.data(), uint32_t(file.size())); });
        EXPECT_EQ(refusal, c.refusal);
        Error_ClearAbort();
        DataFile_Release();
    }
}

TEST_F(ObjectWorld, FormatsBeforeSixHaveNoPhysics)
{
    for (uint8_t version : {5, 17}) {
        DFObject o;
        o.name = "body";
        o.usesPhysics = true;
        o.shapePoints = {{1, 2}, {3, 4}};
        DFGeneral general;
        general.version = version;
        CDataFileWriter writer;
        writer.WriteGeneral(general);
        writer.WriteObjects({o});
        writer.WriteStrings();
        bytes = writer.Finish();
        ASSERT_TRUE(Code_Load(bytes.data(), uint32_t(bytes.size())));
        ASSERT_TRUE(LoadGameData());
        const CObjectType* type = Object_GetObject(0);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->usesPhysics, version >= 6) << int(version);
        EXPECT_EQ(type->physicsVertexCount, version >= 6 ? 2 : 0);
        if (version >= 6)
            EXPECT_EQ(type->physicsVertices[3], 4.0f);
        DataFile_Release();
    }
}

} // namespace
