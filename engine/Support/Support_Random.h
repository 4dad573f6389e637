// The engine's random-number generator (WELL512a with a selectable tempering mask).
#pragma once

#include <cstdint>

void Random_Seed(uint32_t seed);
uint32_t Random_GetSeed();
void Random_SetOldVersion(bool flag);
uint32_t Random_Next();
double Random_Real(double x);
uint32_t Random_Int(int64_t n);
