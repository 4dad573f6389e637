// Calls of data-structure built-ins through their registry indices, as compiled code makes them.
#pragma once

#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Data_Structures/Ds_Builtins.h"
#include "tests/DataStructures/DsTest.h"

#include <initializer_list>

// A fixture with the data-structure built-ins registered.
class DsBuiltinTest : public DsTest {
protected:
    void SetUp() override
    {
        DsTest::SetUp();
        Code_Function_Clear();
        Ds_RegisterBuiltins();
    }
    void TearDown() override
    {
        Code_Function_Clear();
        DsTest::TearDown();
    }

    static Value Call(const char* name, std::initializer_list<Value> arguments)
    {
        return Test_CallBuiltin(name, arguments.begin(), arguments.size());
    }
    double Real(const char* name, std::initializer_list<Value> arguments)
    {
        Value r = Call(name, arguments);
        EXPECT_EQ(r.v.Kind(), KIND_REAL) << name;
        return r.v.real;
    }
    int Missing() const { return CountPrinted(kMissing); }
};
