// Ini files: what survives the parse, in which order, and writes.
#include "engine/Base/Base_IniFile.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "tests/support/Test_FileAreas.h"
#include "tests/support/Test_Support.h"

#include <string>
#include <vector>

namespace {

// Sections and keys in list order, as "[section]" and "key=value" lines.
std::vector<std::string> Listing(const CIniFile& ini)
{
    std::vector<std::string> lines;
    for (const IniSection* s = ini.GetFirstSection(); s; s = s->next) {
        lines.push_back("[" + std::string(s->name) + "]");
        for (const IniKey* k = s->keys; k; k = k->next)
            lines.push_back(std::string(k->name) + "=" + k->value);
    }
    return lines;
}

std::vector<std::string> Parse(const char* text)
{
    CIniFile ini;
    ini.LoadFromText(text);
    return Listing(ini);
}

using Lines = std::vector<std::string>;

} // namespace

TEST(IniFile, ParseRules)
{
    MemoryManager_Init();
    struct Case {
        const char* what;
        const char* text;
        Lines expected;
    };
    const Case cases[] = {
        {"lists are built front first", "[a]\r\nx=1\r\ny=2\r\n[b]\r\nz=3\r\n", {"[b]", "z=3", "[a]", "y=2", "x=1"}},
        {"unquoted values stop at a comment, blanks cut", "[s]\nk = some text  ; note\n", {"[s]", "k=some text"}},
        {"quoted values keep blanks and comment marks", "[s]\nk=\" a#b;c \" rest\nq='x\n", {"[s]", "q=x", "k= a#b;c "}},
        {"a value on the next line drops the key", "[s]\nk=\nj=1\n", {"[s]", "j=1"}},
        {"an equals sign ending the text gives an empty value", "[s]\nk=", {"[s]", "k="}},
        {"a comment line before a header", "[a]\nx=1\n# note\n[b]\ny=2\n", {"[b]", "y=2", "[a]", "x=1"}},
        {"a line without '=' joins the next key", "[s]\nabc\nd=1\n", {"[s]", "abc\nd=1"}},
        {"keys before the first section are lost", "x=1\n[s]\ny=2\n", {"[s]", "y=2"}},
        {"the byte-order mark is passed over", "\xEF\xBB\xBF[s]\nk=v\n", {"[s]", "k=v"}},
        {"an empty key", "[s]\n=v\n", {"[s]", "=v"}},
        {"duplicates are kept, the later one first", "[s]\nk=1\nk=2\n", {"[s]", "k=2", "k=1"}},
        {"no section at all", "k=v\n", {}},
        {"an unterminated first header", "[s\nk=v\n", {}},
        {"an unterminated later header keeps what was read", "[s]\nk=v\n[t\nj=1", {"[s]", "k=v"}},
        {"no '=' after a key ends the parse", "[s]\nk=v\nrest of file", {"[s]", "k=v"}},
        {"section names are taken whole", "[ a b ]\nk=v", {"[ a b ]", "k=v"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.text), c.expected) << c.what;
}

TEST(IniFile, LookupsAndWrites)
{
    MemoryManager_Init();
    CIniFile ini;
    ini.LoadFromText("[s]\nonly_first=1\nn= -12x\n[t]\nk=v\n[s]\nsecond=2\n");
    // The first section of a name in list order is the later one in the text.
    EXPECT_EQ(ini.FindKey("s", "only_first"), nullptr);
    EXPECT_STREQ(ini.ReadString("s", "second", "d"), "2");
    EXPECT_STREQ(ini.ReadString("s", "missing", "d"), "d");
    EXPECT_STREQ(ini.ReadString("T", "k", "d"), "d");  // case matters
    EXPECT_EQ(ini.ReadInt("t", "k", 5), 0);            // not a number
    EXPECT_EQ(ini.ReadInt("t", "none", 5), 5);
    EXPECT_FALSE(ini.IsChanged());

    EXPECT_EQ(ini.WriteString("s", "only_first", "3"), 1);  // added to the first "s", the later one
    EXPECT_STREQ(ini.ReadString("s", "only_first", nullptr), "3");
    EXPECT_EQ(ini.WriteString("t", "k", nullptr), 1);
    EXPECT_STREQ(ini.ReadString("t", "k", nullptr), "");
    EXPECT_EQ(ini.WriteString("new", "a", "b"), 1);
    EXPECT_STREQ(ini.GetFirstSection()->name, "new");
    EXPECT_EQ(ini.WriteString(nullptr, "a", "b"), 0);
    EXPECT_TRUE(ini.IsChanged());
    EXPECT_EQ(ini.WriteString("SYSTEM_COMMAND", "INI_FILE_FLUSH", "NOW"), 1);
    EXPECT_EQ(ini.FindSection("SYSTEM_COMMAND"), nullptr);

    CIniFile numbers;
    numbers.LoadFromText("[n]\na= -12x\nb=99999999999\n");
    EXPECT_EQ(numbers.ReadInt("n", "a", 0), -12);
    EXPECT_EQ(numbers.ReadInt("n", "b", 0), INT32_MAX);
}

TEST(IniFile, ReadsTheSaveAreaBeforeTheBundle)
{
    MemoryManager_Init();
    TestFileAreas areas;
    TestFileAreas::Write(areas.bundle + "options.ini", "[iOS]\nk=bundle\n");
    {
        CIniFile ini("options.ini");
        EXPECT_STREQ(ini.ReadString("iOS", "k", nullptr), "bundle");
        EXPECT_STREQ(ini.GetFileName(), "options.ini");
    }
    TestFileAreas::Write(areas.save + "options.ini", "[iOS]\nk=save\n");
    {
        CIniFile ini("options.ini");
        EXPECT_STREQ(ini.ReadString("iOS", "k", nullptr), "save");
    }
    CIniFile missing("nothing.ini");
    EXPECT_EQ(missing.GetFirstSection(), nullptr);
    CIniFile outside("../../escape.ini");
    EXPECT_EQ(outside.GetFirstSection(), nullptr);
}
