// The ini built-ins over the one open CIniFile.
#include "engine/Function/Function_Ini.h"

#include "engine/Base/Base_IniFile.h"
#include "engine/Code/Code_Error.h"
#include "engine/Platform/Platform_MemoryManager.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

CIniFile* g_OpenIni = nullptr;

// Flushes (writing back when changed) and destroys the open ini; the rendered text is discarded.
void CloseOpenIni()
{
    if (!g_OpenIni)
        return;
    MEM_FREE(g_OpenIni->Flush());
    delete g_OpenIni;
    g_OpenIni = nullptr;
}

CIniFile* IniFor(const char* message)
{
    if (!g_OpenIni)
        Error_ShowRuntime(message, false);
    return g_OpenIni;
}

constexpr const char* kReadUndefined = "Trying to read from undefined INI file";
constexpr const char* kWriteUndefined = "Trying to write to undefined INI file";
constexpr const char* kChangeUndefined = "Trying to change undefined INI file";

void WriteReal(CIniFile* ini, const char* section, const char* key, double value)
{
    char text[256];
    snprintf(text, sizeof text, "%f", value);
    ini->WriteString(section, key, text);
}

} // namespace

void Ini_Open(const char* name)
{
    if (!name || !*name)
        return;
    CloseOpenIni();
    g_OpenIni = new CIniFile(name);
}

double Ini_ReadReal(const char* section, const char* key, double defaultValue)
{
    CIniFile* ini = IniFor(kReadUndefined);
    if (!ini)
        return defaultValue;
    const IniKey* found = ini->FindKey(section, key);
    return found ? atof(found->value) : defaultValue;
}

void Ini_WriteReal(const char* section, const char* key, double value)
{
    if (CIniFile* ini = IniFor(kWriteUndefined))
        WriteReal(ini, section, key, value);
}

void Ini_CloseAtGameStop()
{
    CloseOpenIni();
}

BUILTIN(F_IniOpenFromString)
{
    const char* text = QVGS(args, 0);
    CloseOpenIni();
    g_OpenIni = new CIniFile();
    g_OpenIni->LoadFromText(text);
}

BUILTIN(F_IniOpen)
{
    Ini_Open(QVGS(args, 0));
}

BUILTIN(F_IniClose)
{
    if (!g_OpenIni) {
        Value_SetString(*result, "");
        return;
    }
    char* text = g_OpenIni->Flush();
    Value_SetString(*result, text);
    MEM_FREE(text);
    delete g_OpenIni;
    g_OpenIni = nullptr;
}

BUILTIN(F_IniReadString)
{
    const char* section = QVGS(args, 0);
    const char* key = QVGS(args, 1);
    CIniFile* ini = IniFor(kReadUndefined);
    if (!ini)
        return;
    if (const IniKey* found = ini->FindKey(section, key)) {
        Value_SetString(*result, found->value);
        return;
    }
    char* start = nullptr;
    char* end = nullptr;
    int32_t capacity = 0;
    DynValue_ToText(&end, &start, &capacity, args[2]);
    Value_SetString(*result, start ? std::string(start, size_t(end - start)).c_str() : "");
    MEM_FREE(start);
}

BUILTIN(F_IniReadReal)
{
    const char* section = QVGS(args, 0);
    const char* key = QVGS(args, 1);
    const double defaultValue = QVGR(args, 2);
    Result_SetReal(result, Ini_ReadReal(section, key, defaultValue));
}

BUILTIN(F_IniWriteString)
{
    const char* section = QVGS(args, 0);
    const char* key = QVGS(args, 1);
    const char* value = QVGS(args, 2);
    if (CIniFile* ini = IniFor(kWriteUndefined))
        ini->WriteString(section, key, value);
}

BUILTIN(F_IniWriteReal)
{
    const char* section = QVGS(args, 0);
    const char* key = QVGS(args, 1);
    Ini_WriteReal(section, key, QVGR(args, 2));
}

BUILTIN(F_IniKeyExists)
{
    const char* section = QVGS(args, 0);
    const char* key = QVGS(args, 1);
    if (CIniFile* ini = IniFor(kReadUndefined))
        Result_SetReal(result, ini->FindKey(section, key) ? 1.0 : 0.0);
}

BUILTIN(F_IniSectionExists)
{
    const char* section = QVGS(args, 0);
    if (CIniFile* ini = IniFor(kReadUndefined))
        Result_SetReal(result, ini->FindSection(section) ? 1.0 : 0.0);
}

BUILTIN(F_IniKeyDelete)
{
    const char* section = QVGS(args, 0);
    const char* key = QVGS(args, 1);
    if (CIniFile* ini = IniFor(kChangeUndefined))
        ini->DeleteKey(section, key);
}

BUILTIN(F_IniSectionDelete)
{
    const char* section = QVGS(args, 0);
    if (CIniFile* ini = IniFor(kChangeUndefined))
        ini->DeleteSection(section);
}
