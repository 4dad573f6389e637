// What the data-structure tests share: a fixture that resets the tables and records console
// lines (values that free themselves come from the shared built-in caller).
#pragma once

#include "engine/Code/Code_Value.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Support/Support_Console.h"
#include "tests/support/Test_Builtins.h"
#include "tests/support/Test_Support.h"

#include <string>
#include <vector>

inline std::string TextOf(const DynValue& v)
{
    return v.Kind() == KIND_STRING && v.str && v.str->text ? v.str->text : "";
}

// Console lines since the test began.
std::vector<std::string>& DsTest_Console();

class DsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Whether some console line equals the text.
    bool Printed(const std::string& line) const;
    int CountPrinted(const std::string& line) const;
};

constexpr const char* kMissing = "ERROR!!! :: Data structure with index does not exist.\n";
