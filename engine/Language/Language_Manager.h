// The language tables of the LANG chunk: per language its name, region and one text per entry.
#pragma once

#include <cstdint>

struct DataFileLanguages;

struct Language {
    const char* name;       // texts point into the data file
    const char* region;
    const char** texts;     // g_LanguageEntryCount texts in entry order
};

extern uint32_t g_LanguageCount;
extern uint32_t g_LanguageEntryCount;
extern const char** g_LanguageEntryNames;
extern Language* g_Languages;
// -1 when there are no languages.
extern int32_t g_CurrentLanguage;

// The LANG reader. Without languages or without entries there is no table and no current language.
void Language_Load(const DataFileLanguages& record);
void Language_Free();
