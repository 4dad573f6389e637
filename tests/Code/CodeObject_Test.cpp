// Code objects: the code table, the code list and running a code object.
#include "tests/support/Test_Support.h"

#include "engine/Code/Code_CodeObject.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Link.h"

#include <string>

namespace {

int g_Runs = 0;
CGameInstance* g_SeenSelf = nullptr;

DynValue* Handler(CGameInstance* self, CGameInstance*, DynValue* result, int32_t, DynValue**)
{
    ++g_Runs;
    g_SeenSelf = self;
    return result;
}

CodeTableEntry g_Table[] = {
    {"qxs_Object_enemy_Create_0", Handler},
    {"qxs_Room_rm_title_Create", Handler},
    {nullptr, nullptr},
};

class CodeObjectTest : public testing::Test {
protected:
    void SetUp() override
    {
        record = {};
        record.codeCount = 2;
        record.codeTable = g_Table;
        Code_Link_Set(&record);
        g_Runs = 0;
    }
    void TearDown() override
    {
        Code_ClearTable();
        Code_Link_Set(nullptr);
    }
    CodeLinkRecord record;
};

TEST_F(CodeObjectTest, TableHoldsCodeObjectsAndEmptyEntries)
{
    EXPECT_EQ(Code_AddCode(1, false), 0);
    EXPECT_EQ(Code_AddCode(-1, false), 1);
    EXPECT_EQ(Code_AddCode(0, true), 2);
    // Past the first capacity (the compiled-function count) the table keeps growing.
    for (int i = 3; i < 20; ++i)
        EXPECT_EQ(Code_AddCode(-1, false), i);
    EXPECT_EQ(Code_TableCount(), 20);

    CCode* room = Code_GetCode(0);
    ASSERT_NE(room, nullptr);
    EXPECT_STREQ(room->name, "qxs_Room_rm_title_Create");
    EXPECT_EQ(room->kind, CODE_KIND_NORMAL);
    EXPECT_EQ(room->codeIndex, 1);
    EXPECT_EQ(Code_GetCode(1), nullptr);
    EXPECT_EQ(Code_GetCode(2)->kind, CODE_KIND_SECOND);
    EXPECT_EQ(Code_GetCode(-1), nullptr);
    EXPECT_EQ(Code_GetCode(Code_TableCount()), nullptr);

    // The code list holds the objects made for real indices, newest first.
    EXPECT_EQ(Code_ListCount(), 2);
    EXPECT_EQ(Code_ListHead(), Code_GetCode(2));
    EXPECT_EQ(Code_ListHead()->next, room);
}

TEST_F(CodeObjectTest, DeletingUnlinksFromTheList)
{
    CCode* first = new CCode;
    first->Init(0, false);
    {
        CCode second;
        second.Init(1, false);
        EXPECT_EQ(Code_ListCount(), 2);
    }
    EXPECT_EQ(Code_ListCount(), 1);
    EXPECT_EQ(Code_ListHead(), first);
    delete first;
    EXPECT_EQ(Code_ListCount(), 0);
    EXPECT_EQ(Code_ListHead(), nullptr);
    CCode none;
    none.Init(-1, false);
    EXPECT_EQ(Code_ListCount(), 0);
    EXPECT_EQ(none.name, nullptr);

    // Out of the middle, off the oldest end, and an object made again keeps one place.
    CCode* oldest = new CCode;
    CCode* middle = new CCode;
    CCode* newest = new CCode;
    for (CCode* c : {oldest, middle, newest})
        c->Init(0, false);
    newest->Init(1, false);
    EXPECT_EQ(Code_ListCount(), 3);
    delete middle;
    EXPECT_EQ(Code_ListHead(), newest);
    EXPECT_EQ(newest->next, oldest);
    EXPECT_EQ(oldest->previous, newest);
    delete oldest;
    EXPECT_EQ(newest->next, nullptr);
    EXPECT_EQ(Code_ListCount(), 1);
    delete newest;
    EXPECT_EQ(Code_ListHead(), nullptr);
    EXPECT_EQ(Code_ListCount(), 0);
}

TEST_F(CodeObjectTest, ExecuteRunsTheCompiledFunctionOrCopiesTheConstant)
{
    CCode code;
    code.Init(0, false);
    DynValue result = DynValue_Real(0);
    g_ErrorOccurred = true;
    CGameInstance* self = reinterpret_cast<CGameInstance*>(&result);
    EXPECT_TRUE(Code_Execute(self, nullptr, &code, &result, nullptr));
    EXPECT_EQ(g_Runs, 1);
    EXPECT_EQ(g_SeenSelf, self);
    EXPECT_FALSE(g_ErrorOccurred);

    CCode constant;
    constant.kind = CODE_KIND_CONSTANT;
    Value_MakeString(constant.constant, "lives");
    constant.constant.flags = 0;
    DynValue held;
    Value_MakeString(held, "old");
    held.flags = 0;
    EXPECT_TRUE(Code_ExecuteEvent(nullptr, nullptr, &constant, &held, nullptr));
    EXPECT_EQ(held.str, constant.constant.str);
    EXPECT_EQ(constant.constant.str->refCount, 2);
    held.Destroy();
    EXPECT_EQ(g_Runs, 1);
}

TEST_F(CodeObjectTest, CodeIndexBeyondTheCompiledCodeIsRefused)
{
    CCode code;
    EXPECT_THROW(code.Init(2, false), FatalError);
    EXPECT_EQ(Test_Errors().back(), "Code index 2 of a code object is outside the compiled code (2 functions)");
    EXPECT_THROW(Code_Link_CheckIndex(-7, "room rm_title creation code"), FatalError);
    EXPECT_EQ(Test_Errors().back(),
              "Code index -7 of room rm_title creation code is outside the compiled code (2 functions)");
    EXPECT_NO_THROW(Code_Link_CheckIndex(-1, "nothing"));
    EXPECT_NO_THROW(Code_Link_CheckIndex(1, "last"));
}

} // namespace
