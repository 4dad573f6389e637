// Calls built-ins by name the way compiled game code does, with values that free themselves,
// and records what a call wrote to the debug console and which fatal errors it raised.
#pragma once

#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Math.h"
#include "engine/Function/Function_Misc.h"
#include "engine/Support/Support_Console.h"
#include "tests/support/Test_Support.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

// A value that owns what it holds.
struct Value {
    DynValue v;

    Value() : v(DynValue_Undefined()) {}
    Value(double x) : v(DynValue_Real(x)) {}
    Value(int x) : v(DynValue_Real(x)) {}
    Value(const char* text) : v(DynValue_Undefined()) { Value_SetString(v, text); }
    explicit Value(const DynValue& d) : v(DynValue_Undefined()) { v.InitCopy(d); }
    Value(const Value& other) : v(DynValue_Undefined()) { v.InitCopy(other.v); }
    Value& operator=(const Value& other)
    {
        v.Assign(other.v);
        return *this;
    }
    ~Value() { v.Destroy(); }

    static Value Take(DynValue& d)
    {
        Value taken;
        taken.v.MoveFrom(d);
        return taken;
    }
    // A real element array of one row.
    static Value Reals(std::initializer_list<double> xs)
    {
        Value a;
        int32_t j = 0;
        for (double x : xs)
            DynValue::SetIndexed(a.v, DynValue_Real(x), j++);
        if (j == 0) {
            a.v.kind = KIND_ARRAY;
            a.v.arr = SharedArray_Create(&a.v);
        }
        return a;
    }

    uint32_t kind() const { return v.kind; }
    double real() const { return v.real; }
    std::string text() const { return v.Kind() == KIND_STRING && v.str && v.str->text ? v.str->text : ""; }
    int32_t length() const { return v.Kind() == KIND_ARRAY && v.arr && v.arr->rowCount ? v.arr->rows[0].length : 0; }
    double at(int32_t j) const { return v.arr->rows[0].elements[j].real; }
};

// Registers the built-ins for one test and records console lines and fatal errors.
class BuiltinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Code_Function_Clear();
        Builtins_RegisterMath();
        Builtins_RegisterWin8();
        Builtins_RegisterMisc();
        Test_ClearErrors();
        Test_SetThrowOnFatal(false);
        s_Console.clear();
        Console_SetCaptureHook([](const char* text) { s_Console.emplace_back(text); });
    }
    void TearDown() override
    {
        Console_SetCaptureHook(nullptr);
        Test_SetThrowOnFatal(true);
        Test_ClearErrors();
        Code_Function_Clear();
        Code_ResetTempStrings();
    }

    // Copies the arguments without taking references, as compiled code's call does.
    static Value Call(const char* name, std::initializer_list<Value> args)
    {
        int32_t index;
        EXPECT_TRUE(Code_Function_Find(name, &index)) << name;
        const BuiltinEntry* entry = Code_Function_Entry(index);
        std::vector<DynValue> copies;
        for (const Value& a : args) {
            DynValue d;
            d.Borrow(a.v);
            copies.push_back(d);
        }
        DynValue result = DynValue_Undefined();
        const BuiltinEntry* previous = Code_CurrentBuiltinName;
        Code_CurrentBuiltinName = entry;
        entry->function(&result, nullptr, nullptr, int32_t(copies.size()), copies.data());
        Code_CurrentBuiltinName = previous;
        return Value::Take(result);
    }
    static double Real(const char* name, std::initializer_list<Value> args) { return Call(name, args).real(); }
    static std::string Text(const char* name, std::initializer_list<Value> args) { return Call(name, args).text(); }

    static const std::vector<std::string>& Errors() { return Test_Errors(); }
    static std::vector<std::string>& Console() { return s_Console; }
    // Whether some console line holds text.
    static bool Logged(const std::string& text)
    {
        for (const std::string& line : s_Console)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    static inline std::vector<std::string> s_Console;
};

// Exact equality of doubles, NaN included.
inline bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
