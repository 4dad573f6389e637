// The language tables of the LANG chunk.
#include "engine/Language/Language_Manager.h"

#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Runner/Runner_FormRecords.h"

uint32_t g_LanguageCount = 0;
uint32_t g_LanguageEntryCount = 0;
const char** g_LanguageEntryNames = nullptr;
Language* g_Languages = nullptr;
int32_t g_CurrentLanguage = -1;

void Language_Free()
{
    MEM_FREE(g_Languages);
    g_Languages = nullptr;
    g_LanguageEntryNames = nullptr;
    g_LanguageCount = 0;
    g_LanguageEntryCount = 0;
    g_CurrentLanguage = -1;
}

void Language_Load(const DataFileLanguages& record)
{
    Language_Free();
    if (record.languageCount < 1 || record.entryCount < 1)
        return;
    // The text arrays belong to the loader's record, which lives as long as the data file.
    g_Languages = static_cast<Language*>(MEM_ALLOC(sizeof(Language) * record.languageCount));
    for (uint32_t l = 0; l < record.languageCount; l++)
        g_Languages[l] = Language{record.languages[l].name, record.languages[l].region, record.languages[l].texts};
    g_LanguageEntryNames = record.entryNames;
    g_LanguageCount = record.languageCount;
    g_LanguageEntryCount = record.entryCount;
    g_CurrentLanguage = 0;
}
