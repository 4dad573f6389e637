// A started object runtime on a fresh global object, with helpers that call native bodies the
// way script code does and read their results.
#pragma once

#include "engine/Code/Code_Function.h"
#include "engine/Javascript/Javascript_Array.h"
#include "engine/Javascript/Javascript_Call.h"
#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_Date.h"
#include "engine/Javascript/Javascript_Exception.h"
#include "engine/Javascript/Javascript_MathNumber.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Javascript/Javascript_RegExp.h"
#include "engine/Javascript/Javascript_Runtime.h"
#include "engine/Javascript/Javascript_String.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Variable/Variable_Access.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_Names.h"
#include "tests/support/Test_Support.h"

#include <string>
#include <vector>

// Starts the runtime on a new global object (the variable tables and the object table must be
// set up); stops it: the current exception goes, every object but the global one and the game
// instances is disposed, the prototype pointers are cleared and (unless the caller's world frees
// it) the global object is freed.
inline void JSTest_StartRuntime()
{
    Variable_CreateGlobalObject();
    JS_InitRuntime();
}

// The runtime's pointers and the current exception, forgotten (the objects are someone else's).
inline void JSTest_ForgetRuntime()
{
    JS_ResetExceptions();
    JS_ForgetRuntime();
}

// A built-in's index by name, failing the test when it is not registered.
inline int32_t JSTest_Builtin(const char* name)
{
    int32_t index = -1;
    EXPECT_TRUE(Code_Function_Find(name, &index)) << name;
    return index;
}

// A short text of a value's kind (and a real's integer part), for comparing what calls received.
inline std::string JSTest_Describe(const DynValue& v)
{
    switch (v.Kind()) {
    case KIND_REAL: return std::to_string(int(v.real));
    case KIND_UNDEFINED: return "undefined";
    case KIND_OBJECT: return "object";
    default: return "kind " + std::to_string(v.Kind());
    }
}

inline void JSTest_StopRuntime(bool freeGlobal = true)
{
    JSTest_ForgetRuntime();
    CScriptObject* global = Variable_GlobalObject;
    for (int32_t i = 0; i < ObjectTable.capacity; ++i)
        if (CScriptObject* o = ObjectTable.entries[i]; o && o != global && !dynamic_cast<CGameInstance*>(o))
            CScriptObject::Dispose(o, false);
    if (freeGlobal)
        Variable_FreeGlobalObject();
}

class ScriptWorldTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptObject_Init();
        Code_Variable_InitTables(0, 2);
        Code_Variable_SetName("fixedSlot0", VARIABLE_SCOPE_INSTANCE, 0);
        Code_Variable_SetName("fixedSlot1", VARIABLE_SCOPE_INSTANCE, 1);
        Code_Function_Clear();
        Test_ClearErrors();
        Test_SetThrowOnFatal(false);
        JSTest_StartRuntime();
    }
    void TearDown() override
    {
        for (DynValue& v : m_held)
            v.Destroy();
        JSTest_StopRuntime();
        ScriptObject_FreeAll();
        Code_Function_Clear();
        Code_Variable_Reset();
        Test_SetThrowOnFatal(true);
        Test_ClearErrors();
    }

    // A string value held until the end of the test.
    DynValue Text(const std::string& text)
    {
        DynValue v = DynValue_Undefined();
        Value_MakeString(v, text.c_str());
        return Hold(v);
    }
    static DynValue Object(CScriptObject* object)
    {
        DynValue v = DynValue_Undefined();
        v.obj = object;
        v.kind = KIND_OBJECT;
        return v;
    }
    static DynValue Null()
    {
        DynValue v = DynValue_Undefined();
        v.kind = KIND_NULL;
        return v;
    }
    DynValue Hold(const DynValue& v)
    {
        m_held.push_back(v);
        return v;
    }
    // A String object of the text (what this is for String methods).
    CScriptObject* StringObject(const std::string& text)
    {
        DynValue arg = Text(text), result = DynValue_Undefined();
        JS_NewStringObject(&result, nullptr, nullptr, 1, &arg);
        return result.obj;
    }
    // Calls a native body with this; the result is held until the end of the test.
    DynValue Call(BuiltinFunction body, CScriptObject* self, std::vector<DynValue> args = {})
    {
        DynValue result = DynValue_Undefined();
        body(&result, reinterpret_cast<CGameInstance*>(self), nullptr, int32_t(args.size()), args.data());
        return Hold(result);
    }
    DynValue CallOnText(BuiltinFunction body, const std::string& text, std::vector<DynValue> args = {})
    {
        return Call(body, StringObject(text), std::move(args));
    }
    static std::string TextOf(const DynValue& v)
    {
        return v.Kind() == KIND_STRING && v.str && v.str->text ? v.str->text : "<not text: " + std::to_string(v.Kind()) + ">";
    }
    static DynValue Property(CScriptObject* o, const char* name)
    {
        DynValue v;
        JS_Get(o, &v, name);
        return v;
    }
    // The elements of an Array as texts ("<undefined>" for undefined ones).
    static std::vector<std::string> Elements(const DynValue& array)
    {
        std::vector<std::string> out;
        if (array.Kind() != KIND_OBJECT)
            return {"<not an array>"};
        CScriptObject* store = JS_ElementStore(array.obj);
        for (int32_t i = 0; store && i < store->slotCount; ++i) {
            const DynValue& e = store->slots[i];
            out.push_back(e.Kind() == KIND_UNDEFINED ? "<undefined>" : TextOf(e));
        }
        return out;
    }
    static std::string Thrown(const char* error, const std::string& message)
    {
        return std::string("Unable to find a handler for exception ") + error + ": " + message + "\n\n";
    }

private:
    std::vector<DynValue> m_held;
};
