// Calls buffer, digest and file built-ins by name as compiled code does, in fresh file areas,
// recording fatal errors and console lines.
#pragma once

#include "engine/Buffer/Buffer_Table.h"
#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/IO/IO_Digest.h"
#include "engine/Support/Support_Console.h"
#include "tests/support/Test_FileAreas.h"
#include "tests/support/Test_Support.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

// A value that frees what it holds.
struct Arg {
    DynValue v;

    Arg() : v(DynValue_Undefined()) {}
    Arg(double x) : v(DynValue_Real(x)) {}
    Arg(int x) : v(DynValue_Real(x)) {}
    Arg(const char* text) : v(DynValue_Undefined()) { Value_SetString(v, text); }
    Arg(const std::string& text) : Arg(text.c_str()) {}
    Arg(const Arg& other) : v(DynValue_Undefined()) { v.InitCopy(other.v); }
    Arg& operator=(const Arg& other)
    {
        v.Assign(other.v);
        return *this;
    }
    ~Arg() { v.Destroy(); }

    double real() const { return v.Kind() == KIND_REAL || v.Kind() == KIND_BOOL || v.Kind() == KIND_INT32 || v.Kind() == KIND_INT64 ? DynValue_ToReal(v) : -999.0; }
    std::string text() const { return v.Kind() == KIND_STRING && v.str && v.str->text ? v.str->text : "<not text>"; }
};

class BufferHarness : public ::testing::Test {
protected:
    void SetUp() override
    {
        Code_Function_Clear();
        Buffer_Init();
        Buffer_RegisterFunctions();
        IO_RegisterDigestFunctions();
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
        Buffer_Free();
        Code_Function_Clear();
        Code_ResetTempStrings();
    }

    static Arg Call(const char* name, std::initializer_list<Arg> args = {})
    {
        int32_t index = -1;
        EXPECT_TRUE(Code_Function_Find(name, &index)) << name;
        const BuiltinEntry* entry = Code_Function_Entry(index);
        std::vector<DynValue> copies;
        for (const Arg& a : args) {
            DynValue d;
            d.Borrow(a.v);
            copies.push_back(d);
        }
        Arg result;
        const BuiltinEntry* previous = Code_CurrentBuiltinName;
        Code_CurrentBuiltinName = entry;
        entry->function(&result.v, nullptr, nullptr, int32_t(copies.size()), copies.data());
        Code_CurrentBuiltinName = previous;
        return result;
    }
    static double Real(const char* name, std::initializer_list<Arg> args = {}) { return Call(name, args).real(); }
    static std::string Text(const char* name, std::initializer_list<Arg> args = {}) { return Call(name, args).text(); }

    // The fatal errors since the last call, cleared (and the game goes on, as after a report).
    static std::vector<std::string> TakeErrors()
    {
        std::vector<std::string> errors = Test_Errors();
        Test_ClearErrors();
        Error_ClearAbort();
        return errors;
    }
    static bool Logged(const std::string& text)
    {
        for (const std::string& line : s_Console)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    // A new buffer holding the text (without its zero byte), used size set.
    static int32_t BufferWith(const std::string& bytes, int32_t kind = buffer_grow)
    {
        int32_t index = Buffer_Create(int32_t(bytes.size()), kind, 1);
        IBuffer* buffer = Buffer_Get(index);
        buffer->WriteBytes(bytes.data(), 1, int32_t(bytes.size()));
        return index;
    }
    static std::string Contents(int32_t index)
    {
        IBuffer* buffer = Buffer_Get(index);
        return buffer ? std::string(reinterpret_cast<const char*>(buffer->data), size_t(buffer->usedSize)) : "<none>";
    }

    TestFileAreas areas;
    static inline std::vector<std::string> s_Console;
};
