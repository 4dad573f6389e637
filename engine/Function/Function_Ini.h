// The ini built-ins: one ini file open at a time, read and written by section and key, written
// back to the save area when closed.
#pragma once

#include "engine/Function/Function_Common.h"

// Direct entries of compiled code, doing what the built-ins of the same names do.
void Ini_Open(const char* name);
double Ini_ReadReal(const char* section, const char* key, double defaultValue);
void Ini_WriteReal(const char* section, const char* key, double value);
// Game stop: the open ini is written back when it changed, and closed.
void Ini_CloseAtGameStop();

BUILTIN(F_IniOpenFromString);
BUILTIN(F_IniOpen);
BUILTIN(F_IniClose);
BUILTIN(F_IniReadString);
BUILTIN(F_IniReadReal);
BUILTIN(F_IniWriteString);
BUILTIN(F_IniWriteReal);
BUILTIN(F_IniKeyExists);
BUILTIN(F_IniSectionExists);
BUILTIN(F_IniKeyDelete);
BUILTIN(F_IniSectionDelete);
