// Text and binary file handles and the older one-file family: where names are read from and
// written to, line reading, line-end conversion, the handle limits and every misuse report.
#include "engine/Function/Function_Ini.h"
#include "tests/File/File_Harness.h"

using FileHandles = FileHarness;

TEST_F(FileHandles, ReadsTheSaveAreaBeforeTheBundle)
{
    PutSave("both.txt", "saved");
    PutBundle("both.txt", "bundled");
    PutBundle("only.txt", "bundled only");
    for (auto [name, expected] : {std::pair{"both.txt", "saved"}, std::pair{"only.txt", "bundled only"}}) {
        double handle = Real("file_text_open_read", {name});
        ASSERT_GE(handle, 1) << name;
        EXPECT_EQ(Text("file_text_read_string", {handle}), expected);
        Call("file_text_close", {handle});
    }
    EXPECT_EQ(Real("file_text_open_read", {"missing.txt"}), -1);
    EXPECT_TRUE(Logged("ERROR!!! :: Failed to open file: missing.txt"));
}

TEST_F(FileHandles, AppendingToABundleFileCopiesItAndLeavesTheBundleAlone)
{
    PutBundle("log.txt", "old\r\n");
    double handle = Real("file_text_open_append", {"log.txt"});
    ASSERT_GE(handle, 1);
    EXPECT_EQ(SaveFile("log.txt"), "old\r\n") << "the copy is made when the file is opened";
    Call("file_text_write_string", {handle, "new"});
    EXPECT_EQ(SaveFile("log.txt"), "old\r\n") << "nothing reaches storage before the close";
    Call("file_text_close", {handle});
    EXPECT_EQ(SaveFile("log.txt"), "old\r\nnew");
    EXPECT_EQ(TestFileAreas::Read(areas.bundle + "log.txt"), "old\r\n");
}

TEST_F(FileHandles, ReadStringLeavesTheLineEndForReadln)
{
    PutSave("lines.txt", "a\r\nb");
    double h = Real("file_text_open_read", {"lines.txt"});
    EXPECT_EQ(Real("file_text_eoln", {h}), 0);
    EXPECT_EQ(Text("file_text_read_string", {h}), "a");
    EXPECT_EQ(Real("file_text_eoln", {h}), 1);
    EXPECT_EQ(Text("file_text_readln", {h}), "\r\n");
    EXPECT_EQ(Text("file_text_read_string", {h}), "b");
    EXPECT_EQ(Real("file_text_eof", {h}), 1);
    EXPECT_EQ(Text("file_text_readln", {h}), "");
    EXPECT_EQ(Text("file_text_read_string", {h}), "");
    Call("file_text_close", {h});

    // A lone CR does not end a readln line; every byte value, 0xFF included, is text.
    PutSave("bytes.txt", std::string("x\ry\xFFz\n2.5  -3e2 word"));
    h = Real("file_text_open_read", {"bytes.txt"});
    EXPECT_EQ(Text("file_text_readln", {h}), "x\ry\xFFz\n");
    EXPECT_EQ(Real("file_text_read_real", {h}), 2.5);
    EXPECT_EQ(Real("file_text_read_real", {h}), -300);
    EXPECT_EQ(Real("file_text_read_real", {h}), 0) << "no number: 0";
    EXPECT_EQ(Text("file_text_read_string", {h}), "word") << "the blanks before it were passed";
    Call("file_text_close", {h});

    h = Real("file_text_open_from_string", {"q\xFF\nr"});
    EXPECT_EQ(Text("file_text_read_string", {h}), "q\xFF");
    Call("file_text_close", {h});
    EXPECT_EQ(Real("file_text_open_from_string", {3}), -1);
    EXPECT_TRUE(Logged("ERROR!!! :: wrong type for filename"));
}

TEST_F(FileHandles, WritingTurnsLineFeedsIntoCrLfAndFormatsReals)
{
    double h = Real("file_text_open_write", {"sub/dir/out.txt"});
    ASSERT_GE(h, 1);
    Call("file_text_write_string", {h, "x\ny"});
    Call("file_text_write_string", {h, "|p\r\nq|"});
    Call("file_text_writeln", {h});
    Call("file_text_write_real", {h, 1.5});
    Call("file_text_write_real", {h, 100000000});
    EXPECT_FALSE(SaveExists("sub/dir/out.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(areas.save + "sub/dir")) << "folders are made when opened";
    Call("file_text_close", {h});
    EXPECT_EQ(SaveFile("sub/dir/out.txt"), "x\r\ny|p\r\nq|\r\n1.5 1e+08 ");
}

TEST_F(FileHandles, ThirtyOneHandlesPerTableThenTheMaximum)
{
    PutSave("f.txt", "x");
    for (int i = 1; i <= 31; ++i) {
        ASSERT_EQ(Real("file_text_open_read", {"f.txt"}), i);
        ASSERT_EQ(Real("file_bin_open", {"f.txt", 0}), i) << "the binary table is counted on its own";
    }
    EXPECT_TRUE(TakeReports().empty());
    EXPECT_EQ(Real("file_text_open_read", {"f.txt"}), -1);
    EXPECT_EQ(Real("file_text_open_from_string", {"x"}), -1);
    EXPECT_EQ(Real("file_bin_open", {"f.txt", 0}), -1);
    EXPECT_EQ(TakeReports(), std::vector<std::string>(3, "Cannot open another file (maximum exceeded)."));
    Call("file_text_close", {7});
    EXPECT_EQ(Real("file_text_open_from_string", {"x"}), 7) << "the lowest free handle";
}

TEST_F(FileHandles, HandlesOutsideOneToThirtyOneAreReported)
{
    struct Case {
        const char* builtin;
        int extra;   // arguments after the handle
        const char* message;
    };
    const Case cases[] = {
        {"file_bin_rewrite", 0, "Trying to rewrite unopened file."},
        {"file_bin_close", 0, "Trying to close unopened file."},
        {"file_bin_seek", 1, "File is not opened."},
        {"file_bin_size", 0, "File is not opened."},
        {"file_bin_position", 0, "File is not opened."},
        {"file_bin_read_byte", 0, "File is not opened."},
        {"file_bin_write_byte", 1, "File is not opened."},
        {"file_text_close", 0, "Trying to close text file that has not been opened."},
        {"file_text_eof", 0, "File is not opened for reading."},
        {"file_text_eoln", 0, "File is not opened for reading."},
        {"file_text_read_string", 0, "File is not opened for reading."},
        {"file_text_read_real", 0, "File is not opened for reading."},
        {"file_text_readln", 0, "File is not opened for reading."},
        {"file_text_write_string", 1, "File not opened for writing."},
        {"file_text_write_real", 1, "File not opened for writing."},
        {"file_text_writeln", 0, "File not opened for writing."},
    };
    for (const Case& c : cases) {
        for (int handle : {0, 32}) {
            std::vector<Value> args = {Value(handle)};
            if (c.extra)
                args.emplace_back(1);
            Call(c.builtin, args);
            EXPECT_EQ(TakeReports(), std::vector<std::string>{c.message}) << c.builtin << " " << handle;
        }
    }
    // A closed handle inside the range: closing a text handle is quiet, the others report.
    Call("file_text_close", {5});
    EXPECT_TRUE(TakeReports().empty());
    double h = Real("file_text_open_write", {"w.txt"});
    Call("file_text_read_string", {h});
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"File is not opened for reading."});
}

TEST_F(FileHandles, BinaryFilesByMode)
{
    PutSave("data.bin", std::string("\x01\x02\x03\x04", 4));
    double h = Real("file_bin_open", {"data.bin", 0});
    Call("file_bin_seek", {h, 2});
    EXPECT_EQ(Real("file_bin_size", {h}), 4);
    EXPECT_EQ(Real("file_bin_position", {h}), 2) << "the size leaves the position alone";
    EXPECT_EQ(Real("file_bin_read_byte", {h}), 3);
    Call("file_bin_write_byte", {h, 9});
    Call("file_bin_seek", {h, -5});
    EXPECT_EQ(Real("file_bin_position", {h}), 0);
    Call("file_bin_close", {h});
    EXPECT_EQ(SaveFile("data.bin"), std::string("\x01\x02\x03\x04", 4)) << "mode 0 writes nothing back";
    EXPECT_TRUE(TakeReports().empty());

    // Mode 2: reads and writes; the file keeps its loaded length when written only near the start.
    h = Real("file_bin_open", {"data.bin", 2});
    Call("file_bin_write_byte", {h, 256});
    Call("file_bin_write_byte", {h, -1});
    EXPECT_EQ(Real("file_bin_read_byte", {h}), 3);
    Call("file_bin_close", {h});
    EXPECT_EQ(SaveFile("data.bin"), std::string("\x00\xFF\x03\x04", 4));

    // Mode 2 past the end grows it to the furthest write; seeking further without writing does not.
    h = Real("file_bin_open", {"data.bin", 2});
    Call("file_bin_seek", {h, 5});
    Call("file_bin_write_byte", {h, 7});
    EXPECT_EQ(Real("file_bin_read_byte", {h}), 0);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Error reading byte."}) << "at the end";
    Call("file_bin_seek", {h, 40});
    Call("file_bin_close", {h});
    EXPECT_EQ(SaveFile("data.bin"), std::string("\x00\xFF\x03\x04\x00\x07", 6));

    // Rewriting starts empty in mode 1, which cannot be read.
    h = Real("file_bin_open", {"data.bin", 2});
    Call("file_bin_rewrite", {h});
    EXPECT_EQ(Real("file_bin_size", {h}), 0);
    Call("file_bin_write_byte", {h, 65});
    Call("file_bin_seek", {h, 0});
    EXPECT_EQ(Real("file_bin_read_byte", {h}), 0);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Error reading byte."}) << "rewrite leaves mode 1";
    Call("file_bin_close", {h});
    EXPECT_EQ(SaveFile("data.bin"), "A");

    EXPECT_EQ(Real("file_bin_open", {"nowhere.bin", 0}), -1);
    EXPECT_TRUE(Logged("Error opening binary file nowhere.bin"));
}

TEST_F(FileHandles, WritesNeverLeaveTheSaveAreaOrTouchTheBundle)
{
    PutBundle("pack.bin", "AB");
    double h = Real("file_bin_open", {"pack.bin", 2});
    ASSERT_GE(h, 1);
    Call("file_bin_seek", {h, 2});
    Call("file_bin_write_byte", {h, 67});
    Call("file_bin_close", {h});
    EXPECT_EQ(SaveFile("pack.bin"), "ABC");
    EXPECT_EQ(TestFileAreas::Read(areas.bundle + "pack.bin"), "AB");

    for (const char* name : {"../escape.txt", "/etc/passwd", "a/../../b.txt"}) {
        EXPECT_EQ(Real("file_text_open_write", {name}), -1) << name;
        EXPECT_EQ(Real("file_bin_open", {name, 1}), -1) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(areas.root + "/data/escape.txt"));
}

TEST_F(FileHandles, TheOlderFamilyWorksInTheSaveArea)
{
    Call("file_open_write", {"old.txt"});
    Call("file_write_string", {"one"});
    Call("file_writeln");
    Call("file_write_real", {2.5});
    Call("file_close");
    EXPECT_EQ(SaveFile("old.txt"), "one\n    2.5000");

    Call("file_open_append", {"old.txt"});
    Call("file_write_string", {"\r\nlast"});
    Call("file_close");
    Call("file_open_read", {"old.txt"});
    EXPECT_EQ(Text("file_read_string"), "one");
    EXPECT_EQ(Real("file_read_real"), 2.5);
    EXPECT_EQ(Text("file_readln"), "\r\n");
    EXPECT_EQ(Real("file_eof"), 0);
    EXPECT_EQ(Text("file_readln"), "last");
    EXPECT_EQ(Real("file_eof"), 1);
    Call("file_write_string", {"x"});
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"File not opened for writing."});

    Call("file_open_read", {"missing.txt"});
    Call("file_eof");
    Call("file_read_string");
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"File is not opened for reading.", "File not opened for reading."}));
}

TEST_F(FileHandles, GameStopWritesBackOpenTextFilesAndTheIni)
{
    double h = Real("file_text_open_write", {"pending.txt"});
    Call("file_text_write_string", {h, "kept"});
    Call("ini_open", {"settings.ini"});
    Call("ini_write_real", {"audio", "volume", 1});
    File_CloseAll();
    EXPECT_EQ(SaveFile("pending.txt"), "kept");
    EXPECT_EQ(SaveFile("settings.ini"), "[audio]\r\nvolume=\"1.000000\"\r\n");
    EXPECT_EQ(Text("ini_close"), "") << "no ini is open afterwards";
    Call("file_text_close", {h});
    EXPECT_EQ(TakeReports(), std::vector<std::string>{});
}
