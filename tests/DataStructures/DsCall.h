// Calls of data-structure built-ins through their registry indices, as compiled code makes them.
#pragma once

#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Data_Structures/Ds_Builtins.h"
#include "tests/DataStructures/DsTest.h"

#include <initializer_list>
#include <vector>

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

    // Runs the built-in of that name by its index with the arguments; the result starts undefined.
    Val Call(const char* name, std::initializer_list<Val> arguments)
    {
        int32_t index = -1;
        EXPECT_TRUE(Code_Function_Find(name, &index)) << name;
        const BuiltinEntry* entry = Code_Function_Entry(index);
        std::vector<DynValue> args;
        for (const Val& a : arguments)
            args.push_back(a.v);
        Val result;
        const BuiltinEntry* previous = Code_CurrentBuiltinName;
        Code_CurrentBuiltinName = entry;
        entry->function(&result.v, nullptr, nullptr, int32_t(args.size()), args.data());
        Code_CurrentBuiltinName = previous;
        return result;
    }
    double Real(const char* name, std::initializer_list<Val> arguments)
    {
        Val r = Call(name, arguments);
        EXPECT_EQ(r.v.Kind(), KIND_REAL) << name;
        return r.v.real;
    }
    int Missing() const { return CountPrinted(kMissing); }
};
