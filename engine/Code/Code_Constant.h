// Named constants of the script language (self, c_white, vk_escape ...): one table of (name, value)
// pairs that the interpreter consults; compiled game code has the values built in.
#pragma once

#include "engine/Code/Code_Value.h"

#include <cstdint>
#include <initializer_list>

void Code_Constant_Add(const char* name, const DynValue& value);
void Code_Constant_AddReal(const char* name, double value);
// Adds each (name, real) in the order given.
struct CodeConstantPair {
    const char* name;
    double value;
};
void Code_Constant_AddPairs(std::initializer_list<CodeConstantPair> pairs);
// The most recent constant of that name, any letter case; null when none.
const DynValue* Code_Constant_Find(const char* name);
// Defines the trimmed name as the real 0; an invalid name shows a message and gives false.
bool Code_Constant_Define(const char* text);
// Defines the data file's option constant names in order (the two engine settings among them
// are skipped); the first failure stops with false.
bool Code_Constant_Prepare(const char* const* names, int32_t count);
void Code_Constant_AddBuiltIns();
int32_t Code_Constant_Count();
// Constant n in the order added (name and value stay owned by the table); false outside 0 .. count - 1.
bool Code_Constant_GetInfo(int32_t n, const char** name, const DynValue** value);
void Code_Constant_Clear();
