// What the data-structure tests share: a fixture that resets the tables and records console
// lines, and values that free themselves.
#pragma once

#include "engine/Code/Code_Value.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Support/Support_Console.h"
#include "tests/support/Test_Support.h"

#include <string>
#include <vector>

// A value owned by the test.
struct Val {
    DynValue v;
    Val() : v(DynValue_Undefined()) {}
    Val(double x) : v(DynValue_Real(x)) {}
    Val(int x) : v(DynValue_Real(x)) {}
    Val(const char* text) : v(DynValue_Undefined()) { Value_MakeString(v, text); }
    explicit Val(const DynValue& other) : v(DynValue_Undefined()) { v.InitCopy(other); }
    Val(const Val& other) : Val(other.v) {}
    Val& operator=(const Val&) = delete;
    ~Val() { v.Destroy(); }
    operator const DynValue&() const { return v; }
};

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
