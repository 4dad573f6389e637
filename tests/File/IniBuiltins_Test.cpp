// The ini built-ins over the one open ini: the written form, immediate flushes, quoting, refused
// line ends, failed writes and the reports without an open ini.
#include "engine/Base/Base_IniFile.h"
#include "engine/Function/Function_Ini.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "tests/File/File_Harness.h"

using IniBuiltins = FileHarness;

TEST_F(IniBuiltins, ARewrittenFileComesBackReversed)
{
    PutSave("game.ini", "\xEF\xBB\xBF; settings\r\n[a]\r\nx=1\r\ny = two words  ; note\r\n[b]\r\nz='q;#'\r\n");
    Call("ini_open", {"game.ini"});
    EXPECT_EQ(Text("ini_read_string", {"a", "y", ""}), "two words");
    EXPECT_EQ(Text("ini_read_string", {"b", "z", ""}), "q;#");
    Call("ini_write_string", {"a", "x", "1"});
    EXPECT_EQ(Text("ini_close"), "[b]\r\nz=\"q;#\"\r\n[a]\r\ny=\"two words\"\r\nx=\"1\"\r\n");
    EXPECT_EQ(SaveFile("game.ini"), "[b]\r\nz=\"q;#\"\r\n[a]\r\ny=\"two words\"\r\nx=\"1\"\r\n")
        << "no byte-order mark, no comments";
}

TEST_F(IniBuiltins, ReadsWritesAndDeletes)
{
    Call("ini_open_from_string", {"[s]\nk=5.5\nword=abc\n"});
    EXPECT_EQ(Real("ini_read_real", {"s", "k", 0}), 5.5);
    EXPECT_EQ(Real("ini_read_real", {"s", "word", 7}), 0);
    EXPECT_EQ(Real("ini_read_real", {"s", "missing", 7}), 7);
    EXPECT_EQ(Text("ini_read_string", {"s", "missing", 3}), "3");
    EXPECT_EQ(Text("ini_read_string", {"s", "missing", 2.5}), "2.50");
    Call("ini_write_real", {"t", "n", 1});
    EXPECT_EQ(Text("ini_read_string", {"t", "n", ""}), "1.000000");
    EXPECT_EQ(Real("ini_key_exists", {"s", "k"}), 1);
    EXPECT_EQ(Real("ini_section_exists", {"t"}), 1);
    Call("ini_key_delete", {"s", "k"});
    Call("ini_section_delete", {"t"});
    EXPECT_EQ(Real("ini_key_exists", {"s", "k"}), 0);
    EXPECT_EQ(Real("ini_section_exists", {"t"}), 0);
    EXPECT_EQ(Text("ini_close"), "[s]\r\nword=\"abc\"\r\n");

    EXPECT_EQ(Real("ini_read_real", {"s", "k", 4}), 4) << "the default after the report";
    Call("ini_read_string", {"s", "k", ""});
    Call("ini_key_exists", {"s", "k"});
    Call("ini_section_exists", {"s"});
    Call("ini_write_string", {"s", "k", "v"});
    Call("ini_write_real", {"s", "k", 1});
    Call("ini_key_delete", {"s", "k"});
    Call("ini_section_delete", {"s"});
    const std::string read = "Trying to read from undefined INI file";
    const std::string write = "Trying to write to undefined INI file";
    const std::string change = "Trying to change undefined INI file";
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{read, read, read, read, write, write, change, change}));
    EXPECT_EQ(Text("ini_close"), "");
}

TEST_F(IniBuiltins, FlushCommandWritesAtOnceAndTheEmptyNameKeepsTheOpenIni)
{
    Call("ini_open", {"now.ini"});
    Call("ini_write_string", {"k", "v", "1"});
    EXPECT_FALSE(SaveExists("now.ini"));
    Call("ini_write_string", {"SYSTEM_COMMAND", "INI_FILE_FLUSH", "NOW"});
    EXPECT_EQ(SaveFile("now.ini"), "[k]\r\nv=\"1\"\r\n");
    Call("ini_open", {""});
    EXPECT_EQ(Real("ini_section_exists", {"SYSTEM_COMMAND"}), 0);
    EXPECT_EQ(Real("ini_key_exists", {"k", "v"}), 1) << "still the same ini";
    Ini_Open("other.ini");
    EXPECT_EQ(Ini_ReadReal("k", "v", -1), -1);
    Ini_WriteReal("k", "v", 2);
    EXPECT_EQ(Ini_ReadReal("k", "v", -1), 2);
    Call("ini_close");
    EXPECT_EQ(SaveFile("other.ini"), "[k]\r\nv=\"2.000000\"\r\n");
}

TEST_F(IniBuiltins, ValuesReadBackAsWritten)
{
    Call("ini_open", {"q.ini"});
    Call("ini_write_string", {"s", "quoted", "say \"hi\""});
    Call("ini_write_string", {"s", "plain", "a;b#c"});
    // Line ends could not be read back as one key, value or section: the write is refused.
    Call("ini_write_string", {"s", "bad", "x\ny"});
    Call("ini_write_string", {"s", "b\rad", "x"});
    Call("ini_write_string", {"s\n[t]", "k", "x"});
    Call("ini_close");
    EXPECT_EQ(SaveFile("q.ini"), "[s]\r\nplain=\"a;b#c\"\r\nquoted='say \"hi\"'\r\n");
    Call("ini_open", {"q.ini"});
    EXPECT_EQ(Text("ini_read_string", {"s", "quoted", ""}), "say \"hi\"");
    EXPECT_EQ(Text("ini_read_string", {"s", "plain", ""}), "a;b#c");
    EXPECT_EQ(Real("ini_section_exists", {"t"}), 0);
}

TEST_F(IniBuiltins, AFailedWriteIsLoggedAndKeepsTheChange)
{
    CIniFile ini("blocked.ini");
    std::filesystem::create_directories(areas.save + "blocked.ini");   // the file cannot replace a folder
    ini.WriteString("s", "k", "v");
    char* text = ini.Flush();
    MEM_FREE(text);
    EXPECT_TRUE(Logged("Unable to write ini file blocked.ini"));
    EXPECT_TRUE(ini.IsChanged());
    std::filesystem::remove(areas.save + "blocked.ini");
    MEM_FREE(ini.Flush());
    EXPECT_FALSE(ini.IsChanged());
    EXPECT_EQ(SaveFile("blocked.ini"), "[s]\r\nk=\"v\"\r\n");
}
