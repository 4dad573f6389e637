// The object-type built-ins over object types loaded from a data file: queries, flags, the parent
// relation and its checks.
#include "engine/Function/Function_Resource.h"
#include "engine/Runner/Runner_Form.h"
#include "tests/Instance/Instance_World.h"
#include "tests/support/Test_Builtins.h"

namespace {

class ObjectResourceTest : public InstanceWorld {
protected:
    void SetUp() override
    {
        InstanceWorld::SetUp();
        Load();
        s_Lines.clear();
        Console_SetCaptureHook([](const char* text) { s_Lines.emplace_back(text); });
        Code_Function_Clear();
        LayerGameFlag = true;
        Resource_RegisterFunctions();
    }
    void TearDown() override
    {
        Code_Function_Clear();
        InstanceWorld::TearDown();
    }
    static double Real(const char* name, std::initializer_list<Value> args)
    {
        return Test_CallBuiltin(name, args.begin(), args.size()).real();
    }
    // The runtime error reports since the last call.
    static std::vector<std::string> TakeReports()
    {
        std::vector<std::string> messages = Test_RuntimeReports(s_Lines);
        s_Lines.clear();
        Error_ClearAbort();
        return messages;
    }
    static inline std::vector<std::string> s_Lines;
};

TEST_F(ObjectResourceTest, QueriesAnswerTheStoredFieldsOrTheirMissingValues)
{
    using namespace iworld;
    EXPECT_EQ(Real("object_get_parent", {Hero}), -100) << "a root object of the data file";
    EXPECT_EQ(Real("object_get_parent", {77}), -1);
    EXPECT_EQ(Real("object_get_solid", {Wall}), 1);
    EXPECT_EQ(Real("object_get_solid", {Hero}), 0);
    EXPECT_EQ(Real("object_get_visible", {Hero}), 1);
    EXPECT_EQ(Real("object_get_physics", {Ball}), 1);
    EXPECT_EQ(Real("object_get_sprite", {77}), -1);
    EXPECT_EQ(Real("object_get_persistent", {77}), 0);
    EXPECT_EQ(Real("object_exists", {Crate}), 1);
    EXPECT_EQ(Test_CallBuiltin("object_get_name", std::vector<Value>{Value(Wall)}.data(), 1).text(), "Wall");
    int32_t index = -1;
    EXPECT_FALSE(Code_Function_Find("object_get_depth", &index)) << "layer games have no depth built-ins";

    Real("object_set_solid", {Hero, 1});
    Real("object_set_visible", {Hero, 0});
    Real("object_set_collisions", {Hero, 1});
    const CObjectType* hero = Object_GetObject(Hero);
    EXPECT_EQ(hero->flags & (OBJECT_SOLID | OBJECT_VISIBLE | OBJECT_COLLISIONS_ON), OBJECT_SOLID | OBJECT_COLLISIONS_ON);
}

TEST_F(ObjectResourceTest, TheParentRelationRefusesCyclesAndUnknownParents)
{
    using namespace iworld;
    EXPECT_EQ(Real("object_is_ancestor", {Hero, Hero}), 0) << "no object is its own ancestor";
    Real("object_set_parent", {Crate, Hero});
    Real("object_set_parent", {Ball, Crate});
    EXPECT_EQ(Real("object_get_parent", {Ball}), Crate);
    EXPECT_EQ(Real("object_is_ancestor", {Ball, Hero}), 1);
    EXPECT_EQ(Real("object_is_ancestor", {Hero, Ball}), 0);
    EXPECT_EQ(Object_GetObject(Ball)->parent, Object_GetObject(Crate));

    Real("object_set_parent", {Hero, Ball});
    Real("object_set_parent", {Hero, 55});
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"Creating a cycle in the parent relation.",
                                                      "Setting a non-existing parent."}));
    EXPECT_EQ(Real("object_get_parent", {Hero}), -100) << "the old parent stays";
    Real("object_set_parent", {Ball, -5});
    EXPECT_EQ(Real("object_get_parent", {Ball}), -1);
    EXPECT_EQ(Object_GetObject(Ball)->parent, nullptr);
    EXPECT_EQ(Real("object_delete", {77}), 0);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Trying to delete non-existing object."});
}

} // namespace
