// Where engine code meets script objects: an object's text through its toString, object
// arguments of the typed getters through valueOf, and an inherited "dispose" method.
#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_Function.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Variable/Variable_Names.h"
#include "tests/support/Test_Support.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

DynValue Object(CScriptObject* o)
{
    DynValue v = DynValue_Undefined();
    v.obj = o;
    v.kind = KIND_OBJECT;
    return v;
}

void ReturnsName(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    Value_SetString(*result, "a point");
}
void ReturnsFortyTwo(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
    *result = DynValue_Real(42.9);
}
// A toString that prints its own object again (which prints nothing the second time).
void PrintsItself(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    char* start = nullptr;
    char* end = nullptr;
    int32_t capacity = 0;
    DynValue_ToText(&end, &start, &capacity, Object(reinterpret_cast<CScriptObject*>(self)));
    Value_SetString(*result, (std::string("<") + (start ? start : "") + ">").c_str());
    MEM_FREE(start);
}

class EngineHooks : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptObject_Init();
        Code_Variable_InitTables(0, 2);
        Code_Variable_SetName("fixedSlot0", VARIABLE_SCOPE_INSTANCE, 0);
        Code_Variable_SetName("fixedSlot1", VARIABLE_SCOPE_INSTANCE, 1);
        std::memset(&entry, 0, sizeof entry);
        std::strcpy(entry.name, "my_builtin");
        saved = Code_CurrentBuiltinName;
        Code_CurrentBuiltinName = &entry;
        Test_ClearErrors();
        Test_SetThrowOnFatal(false);
    }
    void TearDown() override
    {
        Code_CurrentBuiltinName = saved;
        for (int32_t i = 0; i < ObjectTable.capacity; ++i)
            if (CScriptObject* o = ObjectTable.entries[i])
                CScriptObject::Dispose(o, false);
        ScriptObject_FreeAll();
        Code_Variable_Reset();
        Code_ResetTempStrings();
        Test_SetThrowOnFatal(true);
        Test_ClearErrors();
    }
    CScriptObject* WithMethod(const char* name, BuiltinFunction body, CScriptObject* prototype = nullptr)
    {
        CScriptObject* o = JS_NewOrdinaryObject("Object", prototype);
        if (body) {
            CScriptFunctionObject* f = CScriptFunctionObject::Construct(0, KIND_UNSET);
            f->callHook = body;
            DynValue v = Object(f);
            v.flags = PROP_ALL;
            JS_ObjectDefineOwnProperty(o, name, &v, false);
        }
        return o;
    }
    static std::string TextOf(const DynValue& v)
    {
        char* start = nullptr;
        char* end = nullptr;
        int32_t capacity = 0;
        DynValue_ToText(&end, &start, &capacity, v);
        std::string text = start ? start : "";
        MEM_FREE(start);
        return text;
    }

    BuiltinEntry entry;
    const BuiltinEntry* saved;
};

TEST_F(EngineHooks, ObjectsPrintThroughToString)
{
    EXPECT_EQ(TextOf(Object(WithMethod("toString", ReturnsName))), "a point");
    // Inherited, and a self-reference printing nothing the second time.
    EXPECT_EQ(TextOf(Object(JS_NewOrdinaryObject("Object", WithMethod("toString", ReturnsName)))), "a point");
    EXPECT_EQ(TextOf(Object(WithMethod("toString", PrintsItself))), "<>");
    // No method, or one giving no text: nothing.
    EXPECT_EQ(TextOf(Object(WithMethod("toString", nullptr))), "");
    EXPECT_EQ(TextOf(Object(WithMethod("toString", ReturnsFortyTwo))), "");
    DynValue null = Object(nullptr);
    EXPECT_EQ(TextOf(null), "null");
    const DynValue args[] = {Object(WithMethod("toString", ReturnsName))};
    EXPECT_STREQ(QVGS(args, 0), "a point");
    EXPECT_TRUE(Test_Errors().empty());
}

TEST_F(EngineHooks, NumberGettersReadObjectsThroughValueOf)
{
    const DynValue args[] = {Object(WithMethod("valueOf", ReturnsFortyTwo)), Object(WithMethod("valueOf", nullptr))};
    EXPECT_EQ(QVGR(args, 0), 42.9);
    EXPECT_EQ(QVGI32(args, 0), 42);
    EXPECT_EQ(QVGI64(args, 0), 42);
    EXPECT_TRUE(std::isnan(QVGR(args, 1)));
    EXPECT_TRUE(Test_Errors().empty());
    QVGI32(args, 1);
    ASSERT_EQ(Test_Errors().size(), 1u);
    EXPECT_EQ(Test_Errors()[0], "my_builtin argument 2 unable to convert to integer, result is nan");
}

TEST_F(EngineHooks, DisposeMethodsAreInherited)
{
    CScriptObject* base = WithMethod("dispose", ReturnsName);
    CScriptObject* derived = JS_NewOrdinaryObject("Object", base);
    const DynValue method = derived->CallDispose();
    ASSERT_EQ(method.Kind(), KIND_OBJECT);
    EXPECT_EQ(method.obj->objectClass, OBJECT_CLASS_FUNCTION);
    EXPECT_EQ(derived->CallDispose().Kind(), KIND_UNSET) << "asked once only";
    // An own "dispose" that cannot be called hides an inherited one.
    CScriptObject* shadowing = JS_NewOrdinaryObject("Object", base);
    DynValue plain = DynValue_Real(1);
    plain.flags = PROP_ALL;
    JS_ObjectDefineOwnProperty(shadowing, "dispose", &plain, false);
    EXPECT_EQ(shadowing->CallDispose().Kind(), KIND_UNSET);
}

} // namespace
