// Variable ids and names: the name tables, the lookups by mode and scope, and the locals table.
#include "tests/support/Test_Support.h"

#include "engine/Code/Code_Value.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_Names.h"

#include <string>

namespace {

int32_t GetZero(CGameInstance*, int32_t, DynValue* destination)
{
    *destination = DynValue_Real(0);
    return 1;
}

CScriptObject* const kInstance = reinterpret_cast<CScriptObject*>(0x1000);
CScriptObject* const kGlobal = reinterpret_cast<CScriptObject*>(0x2000);

class NamesTest : public testing::Test {
protected:
    void SetUp() override
    {
        Code_Variable_Reset();
        Variable_BuiltIn_Free();
        Variable_BuiltIn_Add("x", GetZero, nullptr);
        Variable_BuiltIn_Add("speed", GetZero, nullptr);
        Variable_GlobalObject = kGlobal;
        // Two globals and three instance names, as the loader sets them.
        Code_Variable_InitTables(2, 4);
        Code_Variable_SetName("hp", VARIABLE_SCOPE_INSTANCE, 0);
        Code_Variable_SetName("x", VARIABLE_SCOPE_INSTANCE, 1);
        Code_Variable_SetName("onlyInstance", VARIABLE_SCOPE_INSTANCE, 3);
        Code_Variable_SetName("score", VARIABLE_SCOPE_GLOBAL, 0);
        Code_Variable_SetName("x", VARIABLE_SCOPE_GLOBAL, 1);
    }
    void TearDown() override
    {
        Code_Variable_Reset();
        Variable_BuiltIn_Free();
        Variable_GlobalObject = nullptr;
        Code_Variable_VersionAbove14 = true;
        Code_Variable_ScriptObjectsOn = false;
    }
};

TEST_F(NamesTest, LookupsByMode)
{
    struct Case {
        const char* name;
        int32_t mode;
        int32_t id;
    };
    const Case cases[] = {
        {"x", 0, 0}, {"x", 1, 0}, {"x", 2, 0}, {"x", 3, 0},  // a built-in name wins in every mode
        {"hp", 1, 100000}, {"hp", 0, -1}, {"hp", 3, 100000},
        {"score", 0, 100000}, {"score", 1, -1}, {"score", 3, 100000},
        {"onlyInstance", 1, 100003}, {"missing", 3, -1}, {"hp", 2, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Variable_Find(c.name, c.mode), c.id) << c.name << " mode " << c.mode;
    EXPECT_EQ(Variable_FindInstance("onlyInstance"), 3);
    EXPECT_EQ(Variable_FindInstance("score"), -1);
    EXPECT_EQ(Code_Variable_SetName("score", VARIABLE_SCOPE_ANY, 0), 100000);
    EXPECT_EQ(Code_Variable_SetName("hp", VARIABLE_SCOPE_ANY, 0), 100000);
    EXPECT_EQ(Code_Variable_SetName("speed", VARIABLE_SCOPE_ANY, 0), 1);
    EXPECT_EQ(Code_Variable_SetName("nowhere", VARIABLE_SCOPE_ANY, 0), -1);
    EXPECT_EQ(Code_Variable_SetName("other", -3, 42), 100042);
    EXPECT_EQ(Variable_Find("other", 3), -1);
}

TEST_F(NamesTest, NamesOfIds)
{
    struct Case {
        int32_t scope;
        int32_t id;
        const char* name;
    };
    const Case cases[] = {
        {VARIABLE_SCOPE_INSTANCE, 1, "speed"},
        {VARIABLE_SCOPE_INSTANCE, 2, "<unknown built-in variable>"},
        {VARIABLE_SCOPE_INSTANCE, 50000, "<unknown built-in variable>"},
        {VARIABLE_SCOPE_GLOBAL, 100000, "score"},
        {VARIABLE_SCOPE_GLOBAL, 100002, "<unknown variable>"},
        {VARIABLE_SCOPE_INSTANCE, 100003, "onlyInstance"},
        {VARIABLE_SCOPE_OTHER, 100000, "hp"},
        {100005, 100000, "hp"},  // an instance id as scope
        {VARIABLE_SCOPE_INSTANCE, 100004, "<unknown variable>"},
        {-3, 100000, "<unknown variable>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(Variable_GetName(nullptr, c.scope, c.id)), c.name) << c.scope << " " << c.id;
    EXPECT_EQ(std::string(Variable_GetUserName(nullptr, VARIABLE_SCOPE_GLOBAL, 5)), "<unknown variable>");
    // The empty slot 2 between named ones has no name.
    EXPECT_EQ(Variable_GetUserName(nullptr, VARIABLE_SCOPE_INSTANCE, 100002), nullptr);
}

TEST_F(NamesTest, MapKeepsNamesBeyondTheInstanceArray)
{
    // Slot 9 is beyond the array's capacity: only the map knows it.
    EXPECT_EQ(Code_Variable_SetName("far", VARIABLE_SCOPE_INSTANCE, 9), 100009);
    EXPECT_EQ(Variable_FindInstance("far"), 9);
    EXPECT_EQ(std::string(Variable_GetUserName(nullptr, VARIABLE_SCOPE_INSTANCE, 100009)), "far");
    // A global slot beyond the sized table is not stored.
    EXPECT_EQ(Code_Variable_SetName("lost", VARIABLE_SCOPE_GLOBAL, 2), 100002);
    EXPECT_EQ(Variable_Find("lost", 0), -1);
    EXPECT_EQ(Code_Variable_SetName("negative", VARIABLE_SCOPE_GLOBAL, -4), 99996);
}

TEST_F(NamesTest, GetOrAddFillsAnEmptySlotBeforeAppending)
{
    EXPECT_EQ(Variable_FindForObject(kInstance, "hp"), 0);
    EXPECT_EQ(Variable_FindForObject(kInstance, "score"), -1);
    EXPECT_EQ(Variable_FindForObject(kGlobal, "score"), 0);
    EXPECT_EQ(Variable_FindForObject(kGlobal, "hp"), -1);

    EXPECT_EQ(Variable_GetOrAddForObject(kInstance, "hp"), 0);
    EXPECT_EQ(Variable_GetOrAddForObject(kInstance, "armour"), 2);  // the empty slot
    EXPECT_EQ(Variable_GetOrAddForObject(kInstance, "shield"), 4);  // appended; the array grows
    EXPECT_EQ(Variable_GetOrAddForObject(kInstance, "shield"), 4);
    EXPECT_EQ(Variable_Find("armour", 1), 100002);
    EXPECT_EQ(std::string(Variable_GetUserName(nullptr, VARIABLE_SCOPE_INSTANCE, 100004)), "shield");

    EXPECT_EQ(Variable_GetOrAddForObject(kGlobal, "lives"), 2);
    EXPECT_EQ(Variable_Find("lives", 0), 100002);
    EXPECT_EQ(Variable_Find("lives", 1), -1);

    // With script objects on, the global object uses the name map too.
    Code_Variable_ScriptObjectsOn = true;
    EXPECT_EQ(Variable_FindForObject(kGlobal, "hp"), 0);
}

TEST_F(NamesTest, ReferenceNamesGetBuiltInOrDynamicIds)
{
    EXPECT_EQ(Code_Variable_AddInstanceName("speed"), 1);
    EXPECT_EQ(Code_Variable_AddInstanceName("hp"), 100000);
    EXPECT_EQ(Code_Variable_AddInstanceName("tmp"), 100001);
    EXPECT_EQ(Code_Variable_AddInstanceName("hp"), 100000);
    // An old data file names user ids from these references.
    Code_Variable_VersionAbove14 = false;
    EXPECT_EQ(std::string(Variable_GetName(nullptr, VARIABLE_SCOPE_GLOBAL, 100001)), "tmp");
    EXPECT_EQ(std::string(Variable_GetName(nullptr, VARIABLE_SCOPE_GLOBAL, 100002)), "<unknown variable>");
}

TEST_F(NamesTest, LocalsOfTheNamedCode)
{
    const char* names[] = {"i", "total"};
    const CodeLocals locals[] = {{"qxs_Script_Sum", 2, names}, {"qxs_Script_Empty", 0, nullptr}};
    Code_Variable_LoadLocals(locals, 2);
    EXPECT_EQ(std::string(Variable_GetUserName("qxs_Script_Sum", VARIABLE_SCOPE_LOCAL, 100001)), "total");
    EXPECT_EQ(std::string(Variable_GetUserName("qxs_Script_Sum", VARIABLE_SCOPE_LOCAL2, 100002)),
              "<unknown variable>");
    EXPECT_EQ(std::string(Variable_GetUserName("qxs_Script_Other", VARIABLE_SCOPE_LOCAL, 100000)),
              "<unknown variable>");
    EXPECT_EQ(Variable_Find("total", 2), -1);  // no code runs
    Variable_RunningCodeName = "qxs_Script_Sum";
    EXPECT_EQ(Variable_Find("total", 2), 100001);
    EXPECT_EQ(Variable_Find("total", 0), -1);
    EXPECT_EQ(Variable_Find("i", 3), 100000);
    Variable_RunningCodeName = nullptr;
}

} // namespace
