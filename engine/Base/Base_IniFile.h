// Ini files: sections of key=value lines, parsed into lists of sections and keys.
#pragma once

#include <cstdint>

struct IniKey {
    IniKey* next;
    char* name;
    char* value;
};

struct IniSection {
    IniSection* next;
    IniKey* keys;
    char* name;
};

// New sections and keys go to the front of their lists, so a parsed file holds them in reverse
// order and, of two keys with one name, the later one in the text is found first.
class CIniFile {
public:
    // Loads the named file from the save area when it is there, else from the bundle; a file that
    // exists nowhere gives an empty ini.
    explicit CIniFile(const char* name);
    CIniFile();
    ~CIniFile();
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;

    // Parses a text that belongs to no file.
    void LoadFromText(const char* text);

    // The first section of that name, and the key in it; null when absent. Exact comparison.
    IniSection* FindSection(const char* section) const;
    IniKey* FindKey(const char* section, const char* key) const;
    // The value (owned by the ini) or the default.
    const char* ReadString(const char* section, const char* key, const char* defaultValue) const;
    // The value read as a decimal integer (text that is no number gives 0), or the default.
    int32_t ReadInt(const char* section, const char* key, int32_t defaultValue) const;
    // Sets a value, adding the key and section as needed. 0 for a null section or key, and for a
    // section, key or value holding a line end (it could not be read back as written). The
    // section "SYSTEM_COMMAND" stores nothing: its key "INI_FILE_FLUSH" set to "NOW" flushes.
    int32_t WriteString(const char* section, const char* key, const char* value);
    // Remove the key (the first section of that name) or the whole section; 1 when removed.
    int32_t DeleteKey(const char* section, const char* key);
    int32_t DeleteSection(const char* section);
    // Renders the whole ini as text and, when it changed and has a file name, writes it to the
    // save area. The flag is cleared once the file is written (or when there is no file to write);
    // a failed write keeps it and is logged. The text is a new block for the caller to free.
    char* Flush();

    const char* GetFileName() const { return m_fileName; }
    IniSection* GetFirstSection() const { return m_firstSection; }
    bool IsChanged() const { return m_changed; }

private:
    char* m_fileName = nullptr;
    int32_t m_textLength = 0;
    IniSection* m_firstSection = nullptr;
    int32_t m_cursor = 0;
    char* m_text = nullptr;
    bool m_changed = false;

    void TakeText(char* text, int32_t length);
    void Parse();
    bool Skip();
    IniSection* ReadSection();
    int ReadKey(IniSection* section);
};
