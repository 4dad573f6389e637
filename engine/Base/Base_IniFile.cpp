// Ini files: parsing, lookups and writes.
#include "engine/Base/Base_IniFile.h"

#include "engine/Code/Code_Value.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"
#include <climits>

#include <cstdlib>
#include <cstring>

namespace {

char* CopyRange(const char* begin, const char* end)
{
    const size_t length = size_t(end - begin);
    char* copy = static_cast<char*>(MEM_ALLOC_UNCLEARED(length + 1));
    std::memcpy(copy, begin, length);
    copy[length] = '\0';
    return copy;
}

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

bool HasLineEnd(const char* text)
{
    return text && std::strpbrk(text, "\r\n") != nullptr;
}

void FreeKey(IniKey* key)
{
    MEM_FREE(key->name);
    MEM_FREE(key->value);
    MEM_FREE(key);
}

// A value holding a double quote is quoted with apostrophes, so that it reads back whole.
char QuoteFor(const char* value)
{
    return std::strchr(value, '"') ? '\'' : '"';
}

IniKey* FindKeyIn(const IniSection* section, const char* key)
{
    for (IniKey* k = section->keys; k; k = k->next) {
        if (std::strcmp(k->name, key) == 0)
            return k;
    }
    return nullptr;
}

} // namespace

CIniFile::CIniFile() = default;

CIniFile::CIniFile(const char* name)
{
    m_fileName = String_Duplicate(name);
    uint32_t length = 0;
    char* text = nullptr;
    if (LoadSave_SaveFileExists(name))
        text = static_cast<char*>(LoadSave_ReadSaveFile(name, &length));
    else
        text = static_cast<char*>(LoadSave_ReadBundleFile(name, &length));
    if (text && length <= uint32_t(INT32_MAX))
        TakeText(text, int32_t(length));
    else
        MEM_FREE(text);
}

CIniFile::~CIniFile()
{
    for (IniSection* s = m_firstSection; s;) {
        for (IniKey* k = s->keys; k;) {
            IniKey* next = k->next;
            FreeKey(k);
            k = next;
        }
        IniSection* next = s->next;
        MEM_FREE(s->name);
        MEM_FREE(s);
        s = next;
    }
    MEM_FREE(m_fileName);
    MEM_FREE(m_text);
}

void CIniFile::LoadFromText(const char* text)
{
    const size_t length = text ? std::strlen(text) : 0;
    if (length > size_t(INT32_MAX))
        return;
    TakeText(CopyRange(text ? text : "", (text ? text : "") + length), int32_t(length));
}

void CIniFile::TakeText(char* text, int32_t length)
{
    MEM_FREE(m_text);
    m_text = text;
    m_textLength = length;
    Parse();
    MEM_FREE(m_text);
    m_text = nullptr;
    m_textLength = 0;
}

// Passes blanks and comments (a comment runs to its line end, which it takes with it). Answers
// whether a line end was passed.
bool CIniFile::Skip()
{
    bool passedLineEnd = false;
    while (m_cursor < m_textLength) {
        const char c = m_text[m_cursor];
        if (c == ' ' || c == '\t') {
            m_cursor++;
        } else if (IsLineEnd(c)) {
            passedLineEnd = true;
            m_cursor++;
        } else if (c == '#' || c == ';') {
            while (m_cursor < m_textLength && !IsLineEnd(m_text[m_cursor]))
                m_cursor++;
            if (m_cursor < m_textLength) {
                passedLineEnd = true;
                if (m_text[m_cursor] == '\r' && m_cursor + 1 < m_textLength && m_text[m_cursor + 1] == '\n')
                    m_cursor++;
                m_cursor++;
            }
        } else {
            break;
        }
    }
    return passedLineEnd;
}

// The header at the cursor ('['): the name runs to the next ']', whatever lies between.
IniSection* CIniFile::ReadSection()
{
    const char* begin = m_text + m_cursor + 1;
    const char* end = static_cast<const char*>(std::memchr(begin, ']', size_t(m_textLength - m_cursor - 1)));
    if (!end)
        return nullptr;
    auto* section = static_cast<IniSection*>(MEM_ALLOC(sizeof(IniSection)));
    section->name = CopyRange(begin, end);
    section->next = m_firstSection;
    m_firstSection = section;
    m_cursor = int32_t(end - m_text) + 1;
    return section;
}

// One key and its value: 1 when stored, 0 when nothing was stored, -1 when parsing ends.
int CIniFile::ReadKey(IniSection* section)
{
    Skip();
    if (m_cursor >= m_textLength || m_text[m_cursor] == '[')
        return 0;
    // The key runs to the next '=', across line ends if need be.
    const char* begin = m_text + m_cursor;
    const char* equals = static_cast<const char*>(std::memchr(begin, '=', size_t(m_textLength - m_cursor)));
    if (!equals)
        return -1;
    const char* keyEnd = equals;
    while (keyEnd > begin && std::strchr(" \t\r\n#;", keyEnd[-1]))
        keyEnd--;
    m_cursor = int32_t(equals - m_text) + 1;

    // A value that is not on the key's own line drops the key.
    if (Skip())
        return 0;
    char* value;
    const char* p = m_text + m_cursor;
    const char* end = m_text + m_textLength;
    if (p < end && (*p == '"' || *p == '\'')) {
        const char quote = *p++;
        const char* close = p;
        while (close < end && *close != quote && !IsLineEnd(*close))
            close++;
        value = CopyRange(p, close);
        if (close < end && *close == quote) {
            close++;
            while (close < end && !IsLineEnd(*close))
                close++;
        }
        m_cursor = int32_t(close - m_text);
    } else {
        const char* stop = p;
        while (stop < end && *stop != '#' && *stop != ';' && !IsLineEnd(*stop))
            stop++;
        m_cursor = int32_t(stop - m_text);
        while (stop > p && (stop[-1] == ' ' || stop[-1] == '\t'))
            stop--;
        value = CopyRange(p, stop);
    }
    auto* key = static_cast<IniKey*>(MEM_ALLOC(sizeof(IniKey)));
    key->name = CopyRange(begin, keyEnd);
    key->value = value;
    key->next = section->keys;
    section->keys = key;
    return 1;
}

void CIniFile::Parse()
{
    m_cursor = 0;
    if (m_textLength > 2 && std::memcmp(m_text, "\xEF\xBB\xBF", 3) == 0)
        m_cursor = 3;
    // Whatever comes before the first section header cannot be read.
    Skip();
    while (m_cursor < m_textLength && m_text[m_cursor] != '[')
        m_cursor++;
    if (m_cursor >= m_textLength)
        return;
    IniSection* section = ReadSection();
    while (section && m_cursor < m_textLength) {
        const int read = ReadKey(section);
        if (read < 0)
            break;
        if (read == 0 && m_cursor < m_textLength && m_text[m_cursor] == '[')
            section = ReadSection();
    }
}

IniSection* CIniFile::FindSection(const char* section) const
{
    if (!section)
        return nullptr;
    for (IniSection* s = m_firstSection; s; s = s->next) {
        if (std::strcmp(s->name, section) == 0)
            return s;
    }
    return nullptr;
}

IniKey* CIniFile::FindKey(const char* section, const char* key) const
{
    const IniSection* s = FindSection(section);
    return (s && key) ? FindKeyIn(s, key) : nullptr;
}

const char* CIniFile::ReadString(const char* section, const char* key, const char* defaultValue) const
{
    const IniKey* k = FindKey(section, key);
    return k ? k->value : defaultValue;
}

int32_t CIniFile::ReadInt(const char* section, const char* key, int32_t defaultValue) const
{
    const IniKey* k = FindKey(section, key);
    if (!k)
        return defaultValue;
    // Decimal with leading blanks and a sign; out-of-range values saturate.
    const long long value = std::strtoll(k->value, nullptr, 10);
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : int32_t(value);
}

int32_t CIniFile::WriteString(const char* section, const char* key, const char* value)
{
    if (HasLineEnd(section) || HasLineEnd(key) || HasLineEnd(value))
        return 0;
    m_changed = true;
    if (section && std::strcmp(section, "SYSTEM_COMMAND") == 0) {
        // Commands, never stored.
        if (key && value && std::strcmp(key, "INI_FILE_FLUSH") == 0 && std::strcmp(value, "NOW") == 0)
            MEM_FREE(Flush());
        return 1;
    }
    if (!section || !key)
        return 0;
    IniSection* s = FindSection(section);
    if (!s) {
        s = static_cast<IniSection*>(MEM_ALLOC(sizeof(IniSection)));
        s->name = String_Duplicate(section);
        s->next = m_firstSection;
        m_firstSection = s;
    }
    IniKey* k = FindKeyIn(s, key);
    if (!k) {
        k = static_cast<IniKey*>(MEM_ALLOC(sizeof(IniKey)));
        k->name = String_Duplicate(key);
        k->next = s->keys;
        s->keys = k;
    }
    char* copy = String_Duplicate(value ? value : "");
    MEM_FREE(k->value);
    k->value = copy;
    return 1;
}

int32_t CIniFile::DeleteKey(const char* section, const char* key)
{
    IniSection* s = FindSection(section);
    if (!s || !key)
        return 0;
    for (IniKey** link = &s->keys; *link; link = &(*link)->next) {
        if (std::strcmp((*link)->name, key) == 0) {
            IniKey* removed = *link;
            *link = removed->next;
            FreeKey(removed);
            m_changed = true;
            return 1;
        }
    }
    return 0;
}

int32_t CIniFile::DeleteSection(const char* section)
{
    if (!section)
        return 0;
    for (IniSection** link = &m_firstSection; *link; link = &(*link)->next) {
        if (std::strcmp((*link)->name, section) == 0) {
            IniSection* removed = *link;
            *link = removed->next;
            for (IniKey* k = removed->keys; k;) {
                IniKey* next = k->next;
                FreeKey(k);
                k = next;
            }
            MEM_FREE(removed->name);
            MEM_FREE(removed);
            m_changed = true;
            return 1;
        }
    }
    return 0;
}

char* CIniFile::Flush()
{
    size_t size = 1;
    for (const IniSection* s = m_firstSection; s; s = s->next) {
        size += std::strlen(s->name) + 4;
        for (const IniKey* k = s->keys; k; k = k->next)
            size += std::strlen(k->name) + std::strlen(k->value) + 5;
    }
    char* text = static_cast<char*>(MEM_ALLOC_UNCLEARED(size));
    char* p = text;
    auto put = [&p](const char* part) {
        const size_t n = std::strlen(part);
        std::memcpy(p, part, n);
        p += n;
    };
    for (const IniSection* s = m_firstSection; s; s = s->next) {
        put("[");
        put(s->name);
        put("]\r\n");
        for (const IniKey* k = s->keys; k; k = k->next) {
            const char quote[2] = {QuoteFor(k->value), 0};
            put(k->name);
            put("=");
            put(quote);
            put(k->value);
            put(quote);
            put("\r\n");
        }
    }
    *p = 0;
    if (m_changed && m_fileName) {
        if (LoadSave_WriteSaveFile(m_fileName, text, int32_t(p - text)))
            m_changed = false;
        else
            DebugOutput("Unable to write ini file %s\n", m_fileName);
    } else {
        m_changed = false;
    }
    return text;
}
