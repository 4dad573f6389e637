// Damaged and lying files: each is refused with a message naming what is wrong, never read past its
// bounds, and leaves nothing loaded.
#include "tests/DataFile/DataFile_Fixture.h"

#include "engine/Runner/Runner_FormLayout.h"

#include <functional>

namespace {

struct BaseFile {
    CDataFileWriter w;
    std::vector<uint8_t> bytes;

    BaseFile()
    {
        DFGeneral g;
        g.roomOrder = {0};
        w.WriteGeneral(g);
        DFOptions o;
        o.constants = {{"VersionMajor", "1"}};
        w.WriteOptions(o);
        DFLanguages l;
        l.entries = {"a"};
        l.languages = {{"English", "GB", {"A"}}};
        w.WriteLanguages(l);
        DFExtFile file{false, "pkg.ext", "", "", 4, {{"f", 1, 11, 2, "f", {2}}}};
        w.WriteExtensions({{false, "", "pkg", "pkg", {file}}});
        DFSound s;
        s.name = "snd_hit";
        s.fileName = "hit.wav";
        s.audioIndex = 0;
        w.WriteSounds({s});
        w.WriteScripts({{false, "scr", 0}});
        DFObject obj;
        obj.name = "obj";
        obj.events = {{0, 0, 1}};
        w.WriteObjects({obj});
        DFRegion r;
        w.WriteRegions({r});
        w.WriteStrings();
        w.WriteTexturePages({{false, 0, 0, {1, 2, 3, 4}}});
        w.WriteAudio({{false, {1, 2, 3, 4}}});
        bytes = w.Finish();
    }
    uint32_t Body(const char* tag) const { return w.ChunkBody(tag); }
    uint32_t Length(const char* tag) const { return Get32(bytes, Body(tag) - 4); }
    // The first entry of the list chunk `tag`.
    uint32_t Entry(const char* tag) const { return Get32(bytes, Body(tag) + 4); }
};

std::string Count(const char* tag, uint32_t n)
{
    return std::string("Data file corrupt: chunk ") + tag + ": count " + std::to_string(n) + " does not fit in the chunk";
}

// An object whose event lists all share one list, and whose list entries all share one event: a
// small chunk that would otherwise stand for types x entries events.
std::vector<uint8_t> SharedEventLists(uint32_t types, uint32_t entries)
{
    CDataFileWriter w;
    w.WriteGeneral(DFGeneral{});
    w.BeginChunk("OBJT");
    uint32_t list = w.List(1);
    w.PatchHere(list);
    w.String("obj");
    for (int32_t v : {-1, 1, 0, 0, 0, -100, -1})
        w.I32(v);
    w.Zeros(kOBJT_PointsSinceV9 - kOBJT_UsesPhysics);
    uint32_t typeSlots = w.List(types);
    uint32_t shared = w.Here();
    uint32_t entrySlots = w.List(entries);
    uint32_t event = w.Here();
    w.U32(0);
    w.U32(0);
    for (uint32_t t = 0; t < types; t++)
        w.Patch(typeSlots + 4 * t, shared);
    for (uint32_t e = 0; e < entries; e++)
        w.Patch(entrySlots + 4 * e, event);
    w.EndChunk();
    w.WriteStrings();
    return w.Finish();
}

} // namespace

TEST_F(DataFileTest, TheBaseFileLoads)
{
    BaseFile f;
    ASSERT_TRUE(Load(f.bytes));
    EXPECT_TRUE(LoadGameData());
    EXPECT_TRUE(Test_Errors().empty());
}

TEST_F(DataFileTest, DamagedFilesAreRefusedWithTheirReason)
{
    struct Case {
        const char* what;
        std::function<std::string(const BaseFile&, std::vector<uint8_t>&)> damage;  // answers the message
    };
    const std::vector<Case> cases = {
        {"truncated",
         [](const BaseFile&, std::vector<uint8_t>& b) {
             uint32_t form = Get32(b, 4);
             b.resize(b.size() - 10);
             return "Data file corrupt: FORM length " + std::to_string(form) + " does not match the file size " +
                    std::to_string(b.size());
         }},
        {"FORM length short of the file",
         [](const BaseFile&, std::vector<uint8_t>& b) {
             Put32(b, 4, Get32(b, 4) - 16);
             return "Data file corrupt: FORM length " + std::to_string(Get32(b, 4)) + " does not match the file size " +
                    std::to_string(b.size());
         }},
        {"no header",
         [](const BaseFile&, std::vector<uint8_t>& b) {
             b.resize(4);
             return std::string("Data file corrupt: the file is 4 bytes long, too short for its header");
         }},
        {"chunk past the end",
         [](const BaseFile& f, std::vector<uint8_t>& b) {
             uint32_t at = f.Body("OBJT") - 8;
             Put32(b, at + 4, f.Length("OBJT") + 1000);
             return "Data file corrupt: chunk OBJT at offset " + std::to_string(at) + ": length " +
                    std::to_string(f.Length("OBJT") + 1000) + " runs past the end of the file";
         }},
        {"chunk header cut short",
         [](const BaseFile&, std::vector<uint8_t>& b) {
             uint32_t at = uint32_t(b.size());
             b.insert(b.end(), {'A', 'B', 'C', 'D'});
             Put32(b, 4, uint32_t(b.size()) - 8);
             return "Data file corrupt: chunk header at offset " + std::to_string(at) + " runs past the end of the file";
         }},
        {"lying object count",
         [](const BaseFile& f, std::vector<uint8_t>& b) {
             Put32(b, f.Body("OBJT"), 0x10000000);
             return Count("OBJT", 0x10000000);
         }},
        {"object offset before the chunk",
         [](const BaseFile& f, std::vector<uint8_t>& b) {
             Put32(b, f.Body("OBJT") + 4, 8);
             return std::string("Data file corrupt: chunk OBJT: offset 8 lies outside the chunk");
         }},
        {"object offset past the chunk",
         [](const BaseFile& f, std::vector<uint8_t>& b) {
             uint32_t end = f.Body("OBJT") + f.Length("OBJT");
             Put32(b, f.Body("OBJT") + 4, end);
             return "Data file corrupt: chunk OBJT: offset " + std::to_string(end) + " lies outside the chunk";
         }},
        {"object name outside STRG",
         [](const BaseFile& f, std::vector<uint8_t>& b) {
             Put32(b, f.Entry("OBJT") + kOBJT_Name, f.Body("OBJT"));
             return "Data file corrupt: chunk OBJT: string at offset " + std::to_string(f.Body("OBJT")) +
                    " lies outside STRG";
         }},
        {"string longer than STRG",
         [](const BaseFile& f, std::vector<uint8_t>& b) {
             uint32_t text = f.w.StringOffset("scr");
             Put32(b, text - 4, 0x00FFFFFF);
             return "Data file corrupt: chunk SCPT: string at offset " + std::to_string(text) + " lies outside STRG";
         }},
        {"string without its terminator",
         [](const BaseFile& f, std::vector<uint8_t>& b) {
             uint32_t text = f.w.StringOffset("Game");
             b[text + 4] = 'X';
             return "Data file corrupt: chunk GEN8: string at offset " + std::to_string(text) + " is not terminated";
         }},
        {"object entry straddling the end",
         [](const BaseFile& f, std::vector<uint8_t>& b) {
             uint32_t end = f.Body("OBJT") + f.Length("OBJT");
             Put32(b, f.Body("OBJT") + 4, end - 8);  // name and sprite fit, the rest does not
             return "Data file corrupt: chunk OBJT: field at offset " + std::to_string(end) + " lies outside the chunk";
         }},
        {"lying shape point count",
         [](const BaseFile& f, std::vector<uint8_t>& b) {
             Put32(b, f.Entry("OBJT") + kOBJT_ShapePointCount, 5000);
             return Count("OBJT", 5000);
         }},
        {"sound entry straddling the end",
         [](const BaseFile& f, std::vector<uint8_t>& b) {
             uint32_t at = f.Body("SOND") + f.Length("SOND") - 8;
             Put32(b, f.Body("SOND") + 4, at);
             return "Data file corrupt: chunk SOND: field at offset " + std::to_string(at) + " lies outside the chunk";
         }},
        {"lying audio length",
         [](const BaseFile& f, std::vector<uint8_t>& b) {
             Put32(b, f.Entry("AUDO"), 1000000);
             return "Data file corrupt: chunk AUDO: length 1000000 at offset " + std::to_string(f.Entry("AUDO")) +
                    " runs past the chunk";
         }},
        {"texture image outside its chunk",
         [](const BaseFile& f, std::vector<uint8_t>& b) {
             Put32(b, f.Entry("TXTR") + kTXTR_ImageWithMip, 16);
             return std::string("Data file corrupt: chunk TXTR: offset 16 lies outside the chunk");
         }},
        {"region straddling the end",
         [](const BaseFile& f, std::vector<uint8_t>& b) {
             uint32_t at = f.Body("TPAG") + f.Length("TPAG") - 10;
             Put32(b, f.Body("TPAG") + 4, at);
             return "Data file corrupt: chunk TPAG: field at offset " + std::to_string(at) + " lies outside the chunk";
         }},
        {"lying language count",
         [](const BaseFile& f, std::vector<uint8_t>& b) {
             Put32(b, f.Body("LANG") + kLANG_LanguageCount, 1000);
             return Count("LANG", 1000);
         }},
        {"lying extension file count",
         [](const BaseFile& f, std::vector<uint8_t>& b) {
             Put32(b, f.Entry("EXTN") + kEXTN_Files, 50000);
             return Count("EXTN", 50000);
         }},
        {"lying option constant count",
         [](const BaseFile& f, std::vector<uint8_t>& b) {
             Put32(b, f.Body("OPTN") + kOPTN_Constants, 1000000);
             return Count("OPTN", 1000000);
         }},
        {"lying room count",
         [](const BaseFile& f, std::vector<uint8_t>& b) {
             Put32(b, f.Body("GEN8") + kGEN8_RoomOrder, 1000000);
             return Count("GEN8", 1000000);
         }},
        {"no room for the game speed",
         [](const BaseFile& f, std::vector<uint8_t>& b) {
             // One more room than written: the count fits, the speed word after it runs out.
             uint32_t rooms = (f.Length("GEN8") - kGEN8_RoomOrder - 4) / 4;
             Put32(b, f.Body("GEN8") + kGEN8_RoomOrder, rooms);
             return "Data file corrupt: chunk GEN8: field at offset " +
                    std::to_string(f.Body("GEN8") + f.Length("GEN8")) + " lies outside the chunk";
         }},
    };
    for (const Case& c : cases) {
        BaseFile f;
        std::vector<uint8_t> bytes = f.bytes;
        std::string expected = c.damage(f, bytes);
        Test_ClearErrors();
        EXPECT_EQ(Refusal(bytes), expected) << c.what;
        EXPECT_EQ(Test_Errors().size(), 1u) << c.what;
        EXPECT_EQ(g_DataFile.data, nullptr) << c.what;
        EXPECT_EQ(g_DataFile.chunkCount, 0u) << c.what;
        EXPECT_FALSE(LoadGameData()) << c.what;
    }
}

TEST_F(DataFileTest, SharedListsCannotMultiplyTheirCounts)
{
    // Five types sharing a list of five: within what the chunk could hold.
    ASSERT_TRUE(Load(SharedEventLists(5, 5)));
    EXPECT_EQ(g_DataFile.objects[0].eventCount, 25u);
    EXPECT_EQ(Refusal(SharedEventLists(300, 300)), Count("OBJT", 90000));
    EXPECT_EQ(g_DataFile.data, nullptr);
}

// While errors are only probed the fatal error returns: the load still stops and keeps nothing.
TEST_F(DataFileTest, RefusalWithoutEndingTheGame)
{
    BaseFile f;
    std::vector<uint8_t> bytes = f.bytes;
    Put32(bytes, f.Body("OBJT"), 0x10000000);
    g_ErrorProbe = true;
    g_ErrorOccurred = false;
    EXPECT_FALSE(Load(bytes));
    EXPECT_TRUE(g_ErrorOccurred);
    EXPECT_EQ(g_DataFile.data, nullptr);
    EXPECT_EQ(g_DataFile.objectCount, 0u);
}

// A text whose preceding bytes spell a heap block's header marks is still the file's own: the memory
// manager neither takes it for a block nor frees it, and the file itself stays a block.
TEST_F(DataFileTest, ForgedBlockMarksBelowATextMakeNoBlock)
{
    CDataFileWriter w;
    w.WriteGeneral(DFGeneral{});
    // The marks sit 20 and 16 bytes below a block; here they end the text before the victim, which
    // leaves 7 more characters, its NUL and the victim's length word between them and the victim.
    w.AddString(std::string("\xDE\xC0\xAD\xDE\x0B\xB0\xAD\xBA", 8) + "1234567");
    w.AddString("victim");
    w.WriteStrings();
    ASSERT_TRUE(Load(w.Finish()));
    const char* victim = nullptr;
    for (uint32_t i = 0; i < g_DataFile.stringCount; ++i)
        if (const char* text = DataFile_String(i); text && std::strcmp(text, "victim") == 0)
            victim = text;
    ASSERT_NE(victim, nullptr);
    uint32_t mark;
    std::memcpy(&mark, victim - 20, 4);
    ASSERT_EQ(mark, 0xDEADC0DEu);

    EXPECT_TRUE(DataFile_Contains(victim));
    EXPECT_FALSE(MemoryManager_IsAllocated(victim));
    EXPECT_TRUE(MemoryManager_IsAllocated(g_DataFile.data));
    const int64_t total = MemoryManager_Total();
    MEM_FREE(victim);
    EXPECT_EQ(MemoryManager_Total(), total);
    EXPECT_STREQ(victim, "victim");
}
