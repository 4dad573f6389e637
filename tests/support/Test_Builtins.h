// Calls built-ins by name the way compiled game code does, with values that free themselves, and
// records what the calls wrote to the debug console and which fatal errors they raised.
#pragma once

#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Value.h"
#include "engine/Support/Support_Console.h"
#include "tests/support/Test_Support.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

// A value that frees what it holds. Its readers answer a marker for the wrong kind, so a test
// expecting a number or a text also sees that the kind was right.
struct Value {
    DynValue v;

    Value() : v(DynValue_Undefined()) {}
    Value(double x) : v(DynValue_Real(x)) {}
    Value(int x) : v(DynValue_Real(x)) {}
    Value(const char* text) : v(DynValue_Undefined()) { Value_SetString(v, text); }
    Value(const std::string& text) : Value(text.c_str()) {}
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

    // Passes for the value it holds wherever engine code takes one.
    operator const DynValue&() const { return v; }

    uint32_t kind() const { return v.kind; }
    double real() const
    {
        const uint32_t k = v.Kind();
        return k == KIND_REAL || k == KIND_BOOL || k == KIND_INT32 || k == KIND_INT64 ? DynValue_ToReal(v) : -999.0;
    }
    std::string text() const { return v.Kind() == KIND_STRING && v.str && v.str->text ? v.str->text : "<not text>"; }
    int32_t length() const { return v.Kind() == KIND_ARRAY && v.arr && v.arr->rowCount ? v.arr->rows[0].length : 0; }
    double at(int32_t j) const { return v.arr->rows[0].elements[j].real; }
};

// Runs the built-in of that name by its registry index, as compiled game code does: the arguments
// go in as borrowed copies, without taking references, and the result starts undefined.
inline Value Test_CallBuiltin(const char* name, const Value* args, size_t count, CGameInstance* self = nullptr)
{
    Value result;
    int32_t index = -1;
    const bool found = Code_Function_Find(name, &index);
    EXPECT_TRUE(found) << name;
    if (!found)
        return result;
    const BuiltinEntry* entry = Code_Function_Entry(index);
    std::vector<DynValue> copies(count);
    for (size_t i = 0; i < count; ++i)
        copies[i].Borrow(args[i].v);
    const BuiltinEntry* previous = Code_CurrentBuiltinName;
    Code_CurrentBuiltinName = entry;
    entry->function(&result.v, self, nullptr, int32_t(count), copies.data());
    Code_CurrentBuiltinName = previous;
    return result;
}

// The messages of the runtime error reports among console lines (a report prints as one line that
// begins "ERROR!!! :: " and holds the message after a blank-line gap), in order.
inline std::vector<std::string> Test_RuntimeReports(const std::vector<std::string>& lines)
{
    std::vector<std::string> messages;
    for (const std::string& line : lines) {
        size_t start = line.find("\n\n\n");
        if (line.rfind("ERROR!!! :: ", 0) != 0 || start == std::string::npos)
            continue;
        start += 3;
        messages.push_back(line.substr(start, line.find('\n', start) - start));
    }
    return messages;
}

// Starts each test with an empty built-in table (the fixture registers what it tests), fatal
// errors recorded rather than thrown, and the console captured.
class BuiltinCallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Code_Function_Clear();
        Test_ClearErrors();
        Error_ClearAbort();
        Test_SetThrowOnFatal(false);
        s_Console.clear();
        Console_SetCaptureHook([](const char* text) { s_Console.emplace_back(text); });
    }
    void TearDown() override
    {
        Console_SetCaptureHook(nullptr);
        Test_SetThrowOnFatal(true);
        Test_ClearErrors();
        Error_ClearAbort();
        Code_Function_Clear();
        Code_ResetTempStrings();
    }

    static Value Call(const char* name, std::initializer_list<Value> args = {})
    {
        return Test_CallBuiltin(name, args.begin(), args.size());
    }
    static Value Call(const char* name, const std::vector<Value>& args) { return Test_CallBuiltin(name, args.data(), args.size()); }
    static double Real(const char* name, std::initializer_list<Value> args = {}) { return Call(name, args).real(); }
    static std::string Text(const char* name, std::initializer_list<Value> args = {}) { return Call(name, args).text(); }

    static const std::vector<std::string>& Errors() { return Test_Errors(); }
    // The fatal errors since the last call, cleared (and the game goes on, as after a report).
    static std::vector<std::string> TakeErrors()
    {
        std::vector<std::string> errors = Test_Errors();
        Test_ClearErrors();
        Error_ClearAbort();
        return errors;
    }
    static std::vector<std::string>& Console() { return s_Console; }
    // The messages of the runtime error reports printed since the last call (the console is
    // cleared). Reports print to the console while g_ErrorHeadless is set.
    static std::vector<std::string> TakeReports()
    {
        std::vector<std::string> messages = Test_RuntimeReports(s_Console);
        s_Console.clear();
        Error_ClearAbort();
        return messages;
    }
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
