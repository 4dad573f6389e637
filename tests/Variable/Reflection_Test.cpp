// The variable reflection built-ins over the global object and the instances of a small world.
#include "tests/Object/Object_World.h"

#include "engine/Function/Function_Misc.h"
#include "tests/support/Test_Builtins.h"

using namespace world;

namespace {

int32_t GetX(CGameInstance* self, int32_t, DynValue* destination)
{
    *destination = DynValue_Real(self ? self->x : -1);
    return 1;
}

int32_t SetX(CGameInstance* self, int32_t, DynValue* value)
{
    self->x = float(value->real);
    return 1;
}

double g_Score = 0;

int32_t GetScore(CGameInstance*, int32_t, DynValue* destination)
{
    *destination = DynValue_Real(g_Score);
    return 1;
}

int32_t SetScore(CGameInstance*, int32_t, DynValue* value)
{
    g_Score = value->real;
    return 1;
}

class ReflectionTest : public ObjectWorld {
protected:
    void SetUp() override
    {
        ObjectWorld::SetUp();
        Variable_BuiltIn_Add("x", GetX, SetX);
        Variable_FirstGlobalBuiltIn = Variable_BuiltInCount;
        Variable_BuiltIn_Add("score", GetScore, SetScore);
        Code_Function_Clear();
        Builtins_RegisterMisc();
        g_Score = 0;
        Load();
    }
    void TearDown() override
    {
        Code_Function_Clear();
        Code_ResetTempStrings();
        Variable_FirstGlobalBuiltIn = 0;
        ObjectWorld::TearDown();
    }

    // Runs a built-in as the acting instance would.
    static Value Call(const char* name, std::initializer_list<Value> args, CGameInstance* self = nullptr)
    {
        int32_t index = -1;
        EXPECT_TRUE(Code_Function_Find(name, &index)) << name;
        const BuiltinEntry* entry = Code_Function_Entry(index);
        std::vector<DynValue> copies(args.size());
        size_t i = 0;
        for (const Value& a : args)
            copies[i++].Borrow(a.v);
        Value result;
        const BuiltinEntry* previous = Code_CurrentBuiltinName;
        Code_CurrentBuiltinName = entry;
        entry->function(&result.v, self, self, int32_t(copies.size()), copies.data());
        Code_CurrentBuiltinName = previous;
        return result;
    }
    static bool True(const Value& v) { return v.v.Kind() == KIND_BOOL && v.v.real == 1.0; }
    static bool False(const Value& v) { return v.v.Kind() == KIND_BOOL && v.v.real == 0.0; }
    static bool Undefined(const Value& v) { return v.v.Kind() == KIND_UNDEFINED; }
};

TEST_F(ReflectionTest, GlobalsByName)
{
    EXPECT_TRUE(Undefined(Call("variable_global_get", {"never"})));
    EXPECT_TRUE(False(Call("variable_global_exists", {"never"})));
    EXPECT_TRUE(False(Call("variable_global_exists", {"hp"})));  // named, but never set

    Call("variable_global_set", {"fresh", 4});
    EXPECT_TRUE(True(Call("variable_global_exists", {"fresh"})));
    EXPECT_EQ(Call("variable_global_get", {"fresh"}).real(), 4.0);
    Call("variable_global_set", {"hp", "full"});
    EXPECT_EQ(Call("variable_global_get", {"hp"}).text(), "full");

    // Instance built-ins are no globals; global built-ins go through their getter and setter.
    Call("variable_global_set", {"x", 5});
    EXPECT_TRUE(Undefined(Call("variable_global_get", {"x"})));
    EXPECT_TRUE(False(Call("variable_global_exists", {"x"})));
    Call("variable_global_set", {"score", 12});
    EXPECT_EQ(g_Score, 12.0);
    EXPECT_EQ(Call("variable_global_get", {"score"}).real(), 12.0);
    EXPECT_TRUE(True(Call("variable_global_exists", {"score"})));

    EXPECT_EQ(Call("variable_instance_names_count", {-5}).real(), 2.0);
    Value names = Call("variable_instance_get_names", {-5});
    ASSERT_EQ(names.length(), 2);
    std::vector<std::string> got = {Value(names.v.arr->rows[0].elements[0]).text(),
                                    Value(names.v.arr->rows[0].elements[1]).text()};
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"fresh", "hp"}));
}

TEST_F(ReflectionTest, InstancesByIdAndTarget)
{
    CGameInstance* a = Make(A);
    CGameInstance* c = Make(C);
    CGameInstance* sleeping = Make(G);
    sleeping->SetDeactivated(true);
    Variable_SetValue(sleeping, kHp, ARRAY_NO_INDEX, DynValue_Real(1));

    EXPECT_TRUE(False(Call("variable_instance_exists", {A, "hp"})));
    Call("variable_instance_set", {c->id, "hp", 30});
    EXPECT_TRUE(True(Call("variable_instance_exists", {A, "hp"})));   // through the descendant
    EXPECT_TRUE(True(Call("variable_instance_exists", {c->id, "hp"})));
    EXPECT_TRUE(False(Call("variable_instance_exists", {a->id, "hp"})));
    EXPECT_TRUE(False(Call("variable_instance_exists", {G, "hp"})));  // only a deactivated one has it
    EXPECT_TRUE(True(Call("variable_instance_exists", {-1, "hp"}, c)));
    EXPECT_TRUE(False(Call("variable_instance_exists", {-1, "hp"}, nullptr)));

    EXPECT_EQ(Call("variable_instance_get", {c->id, "hp"}).real(), 30.0);
    EXPECT_TRUE(Undefined(Call("variable_instance_get", {C, "hp"})));   // an object index is no id
    EXPECT_TRUE(Undefined(Call("variable_instance_get", {c->id, "nothing"})));
    EXPECT_TRUE(Undefined(Call("variable_instance_get", {a->id, "hp"})));

    // A new name is added for every instance; an unknown id does nothing.
    Call("variable_instance_set", {a->id, "brand_new", 7});
    EXPECT_EQ(Call("variable_instance_get", {a->id, "brand_new"}).real(), 7.0);
    EXPECT_GE(Variable_FindInstance("brand_new"), 3);
    Call("variable_instance_set", {424242, "hp", 1});
    Call("variable_instance_set", {a->id, "x", 11});
    EXPECT_EQ(a->x, 11.0f);
    EXPECT_EQ(Call("variable_instance_get", {a->id, "x"}).real(), 11.0);

    EXPECT_EQ(Call("variable_instance_names_count", {c->id}).real(), 1.0);
    CGameInstance* bare = Make(B);
    EXPECT_EQ(Call("variable_instance_names_count", {bare->id}).real(), -1.0);
    EXPECT_EQ(Call("variable_instance_names_count", {-2}).real(), -1.0);
    EXPECT_EQ(Call("variable_instance_get_names", {bare->id}).length(), 0);
    Value names = Call("variable_instance_get_names", {c->id});
    ASSERT_EQ(names.length(), 1);
    EXPECT_EQ(Value(names.v.arr->rows[0].elements[0]).text(), "hp");
}

} // namespace
