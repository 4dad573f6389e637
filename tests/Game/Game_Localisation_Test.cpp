// Localised text: the caption file and its lookups, the menu's button captions and the cloud
// captions; phrases read into block lists and drawn; the language fonts and capitalised text; the
// font coverage check; and the stand-in localisation files the generator writes.
#include "tests/Game/Game_World.h"

#include "engine/Code/Code_Function.h"
#include "standin/Standin_Resources.h"
#include "standin/generator/Standin_Texts.h"
#include "tests/Game/Game_StandIns.h"
#include "tests/support/Test_FileAreas.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

QXS_BUILTIN(ds_map_create);
QXS_BUILTIN(ds_map_size);
QXS_BUILTIN(array_height_2d);
QXS_BUILTIN(array_length_2d);
QXS_BUILTIN(ini_open);
QXS_BUILTIN(ini_close);
QXS_BUILTIN(ini_read_string);
QXS_VAR(B_Wid);
QXS_VAR(B_Hei);

std::string Text(const Value& v)
{
    if (v.v.Kind() == KIND_STRING)
        return v.v.str->text;
    return v.IsReal() ? "<" + std::to_string(v.real()) + ">" : "<not a number>";
}

// A block of a list: its content as text ("1" for the number 1) and its type, -1 when it has none.
struct Block {
    std::string content;
    double type;
    bool operator==(const Block&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Block& b)
{
    return out << "{" << b.content << ", " << b.type << "}";
}

std::vector<Block> Blocks(const Value& list)
{
    std::vector<Block> out;
    for (int32_t i = 0; i < array_height_2d(list).i32(); ++i) {
        const Value content = list[at(i, 0)];
        const std::string text = content.v.Kind() == KIND_STRING ? content.v.str->text
                                                                  : std::to_string(int32_t(content.real()));
        out.push_back({text, array_length_2d(list, i) > 1 ? list[at(i, 1)].real() : -1});
    }
    return out;
}

// What the stood-in scripts were asked: "DrawButtonIcon <button> <x> <y> <time> <alpha>", or
// "<language> <key>" for the cloud captions.
std::vector<std::string> g_Calls;
double g_GlyphWidth = 30, g_GlyphHeight = 16;

std::string Number(const DynValue& v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", Value(v).real());
    return text;
}

DynValue* Glyph(CGameInstance* self, CGameInstance*, DynValue* result, int32_t argc, DynValue** args)
{
    g_Calls.push_back("DrawButtonIcon " + Number(*args[0]) + " " + Number(*args[1]) + " " + Number(*args[2]) + " " +
                      Number(*args[3]) + " " + Number(*args[5]) + " argc " + std::to_string(argc));
    GameFrame frame("test", self, self, 0, nullptr);
    frame.self[B_Wid] = g_GlyphWidth;
    frame.self[B_Hei] = g_GlyphHeight;
    return result;
}

DynValue* CloudCaption(CGameInstance*, CGameInstance*, DynValue* result, int32_t, DynValue** args)
{
    const std::string line = Number(*args[0]) + " " + Text(Value(*args[1]));
    g_Calls.push_back(line);
    result->AssignCString(line.c_str());
    return result;
}

class LocalisationTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        g_Calls.clear();
        g_GlyphWidth = 30;
        g_GlyphHeight = 16;
        screen = Create(obj_SCREEN, 0, 0);
        Set(screen, "langToID", ds_map_create());
        Set(screen, "menuTextImportedSuccess", 0);
        SetGlobal("languageSetting", 0);
        SetGlobal("os_fake", 3);
        SetGlobal("os_real", 3);
        SetGlobal("tutTextAlpha", 1);
        SetGlobal("surface_set_cnt", 0);
        ReplaceScript("DrawButtonIcon", Glyph);
        StandInScript("scr_cloud_read_text", CloudCaption);
    }
    std::string Caption(const Value& key) { return Text(Script("MenuText", screen, {key})); }
    // The caption file of a test, read as the controller reads it at start-up.
    void ImportCaptions(const std::string& file)
    {
        TestFileAreas::Write(areas.bundle + "menutext.txt", file);
        Script("ImportMenuText", screen);
    }
    void ImportPhrases(const std::string& file, const char* name = "phrases_ios.txt")
    {
        TestFileAreas::Write(areas.bundle + name, file);
        Script("ImportPhrases", screen);
    }
    std::vector<Block> Read(double id, double language = 0) { return Blocks(Script("ReadPhrase", screen, {id, language})); }

    TestFileAreas areas;
    CGameInstance* screen = nullptr;
};

// ---- captions

TEST_F(LocalisationTest, CaptionLinesAreStoredWholeUnderTheirEntry)
{
    ImportCaptions("ENG|Before any entry\n"
                   "=,Continue button,3\n"
                   "ENG|Continue\n"
                   "  FRN|Continuer\n"
                   "GER,Weiter\n"
                   "=,Odd text,4\n"
                   "ENG|A, b | c]d\n"
                   "=,Same wording,5\n"
                   "ENG|Continue\n"
                   "note: this line holds no tag\n"
                   "=,No digits,x\n"
                   "SPA|Cero\n");
    EXPECT_EQ(Real(screen, "menuTextImportedSuccess"), 1);
    EXPECT_EQ(Real(screen, "phrase"), -999999);
    const Value table = Get(screen, "menuText");
    const std::pair<std::pair<int32_t, int32_t>, const char*> cells[] = {
        {{0, 0}, "Before any entry"}, {{3, 0}, "Continue"}, {{3, 1}, "  Continuer"},
        {{3, 5}, "GER,Weiter"},       // a tag not followed by "|" leaves the line whole
        {{4, 0}, "A, b | c]d"},       {{5, 0}, "Continue"}, {{0, 2}, "Cero"}};
    for (const auto& [cell, expected] : cells)
        EXPECT_EQ(Text(table[at(cell.first, cell.second)]), expected) << cell.first << "," << cell.second;
    // A wording met twice keeps its first id.
    SetGlobal("languageSetting", 1);
    EXPECT_EQ(Caption("Continue"), "  Continuer");
    SetGlobal("languageSetting", 5);
    EXPECT_EQ(Caption("Continue"), "GER,Weiter");
    EXPECT_EQ(Caption(3), "GER,Weiter");
}

TEST_F(LocalisationTest, MissingCaptionsFallBackToEnglishThenUndefined)
{
    ImportCaptions("=,a,3\nENG|Continue\nFRN|Continuer\n=,b,7\nFRN|Seulement\n");
    const struct {
        double language;
        Value key;
        const char* expected;
    } cases[] = {
        {1, 3, "Continuer"},           {5, 3, "Continue"},   // no German line: the English one
        {5, 3.7, "Continue"},          {12, 3, "Continue"},  {-1, 3, "Continue"},
        {0, 7, "-UNDEFINED-"},         {1, 7, "Seulement"},  // a caption with no English line
        {0, 99, "-UNDEFINED-"},        {0, -1, "-UNDEFINED-"},
        {1, "Continue", "Continuer"},  {1, "continue", "-UNDEFINED-"}, {0, "Nothing like it", "-UNDEFINED-"},
    };
    for (const auto& c : cases) {
        SetGlobal("languageSetting", c.language);
        EXPECT_EQ(Caption(c.key), c.expected) << c.language << " " << Text(c.key);
    }
}

TEST_F(LocalisationTest, IdsOutsideTheTableAreSkippedWithTheirLines)
{
    ImportCaptions("=,a,1\nENG|One\n=,huge,40000\nENG|Huge\nFRN|Enorme\n=,negative,-2\nENG|Negative\n=,b,2\nENG|Two\n");
    EXPECT_EQ(array_height_2d(Get(screen, "menuText")).real(), 3);
    EXPECT_EQ(Caption("Huge"), "-UNDEFINED-");
    EXPECT_EQ(Caption("Negative"), "-UNDEFINED-");
    EXPECT_EQ(Caption(2), "Two");
    EXPECT_EQ(ds_map_size(Get(screen, "langToID")).real(), 2);
}

TEST_F(LocalisationTest, WithoutTheCaptionFileEveryLookupIsUndefined)
{
    Script("ImportMenuText", screen);
    EXPECT_EQ(Real(screen, "menuTextImportedSuccess"), 0);
    EXPECT_EQ(Real(screen, "phrase"), -999999);
    EXPECT_EQ(Caption(0), "-UNDEFINED-");
    EXPECT_EQ(Caption("Continue"), "-UNDEFINED-");
}

TEST_F(LocalisationTest, MenuButtonsFollowTheLanguage)
{
    ImportCaptions("=,a,0\nENG|Continue\nFRN|Continuer\n=,b,172\nENG|Border\n");
    CGameInstance* menu = Create(obj_Menus, 0, 0);
    const char* buttons[] = {"B_CONTINUE", "B_LOAD", "B_NEW", "B_NEWGAMEPLUS", "B_NEWGAMEALT", "B_SETTINGSANDCONTROLS",
                             "B_CONTROLS", "B_SETTINGS", "B_ABOUT", "B_ACHIEVEMENTS", "B_GAMECENTER", "B_EXIT",
                             "B_RESUME", "B_QUITTOTITLE", "B_SCREENMODE", "B_BRIGHTNESS", "B_SFXVOL", "B_MUSVOL",
                             "B_VIBRATION", "B_LANGUAGE", "B_DASHDIROPTION", "B_COOP", "B_SWITCHUSER", "B_OVERSCAN",
                             "B_STARTGAME", "B_BOSSRUSH", "B_FULLYLOADED", "B_MID_RANGE", "B_NAKED", "B_FRAMERATE",
                             "B_VSYNC", "B_CONTROLMODETYPES", "B_COOPCONTROLS", "B_PLAYERONECOOPCONTROLMODE",
                             "B_PLAYERTWOCOOPCONTROLMODE", "B_BEZEL"};
    for (const char* b : buttons)
        Set(menu, b, 40);   // a caption the file lacks
    Set(menu, "B_CONTINUE", 0);
    Set(menu, "B_BEZEL", 172);
    SetGlobal("languageSetting", 1);
    Script("MenuUpdateLanguage", menu);
    const Value names = Get(menu, "buttonNames");
    EXPECT_EQ(Text(names[0]), "Continuer");
    EXPECT_EQ(Text(names[172]), "Border");
    EXPECT_EQ(Text(names[40]), "-UNDEFINED-");
    // A button named for another language than the current one.
    Script("SetButtonName", menu, {0, 0});
    EXPECT_EQ(Text(Get(menu, "buttonNames")[0]), "Continue");
}

TEST_F(LocalisationTest, CloudCaptionsTakeTheRowsAfterTheHighestId)
{
    ImportCaptions("=,a,120\nENG|Last\n");
    Script("ImportCloudText", screen);
    const Value table = Get(screen, "menuText");
    EXPECT_EQ(array_height_2d(table).real(), 129);
    EXPECT_EQ(Text(table[at(121, 0)]), "0 CLOUD_TITLE");
    EXPECT_EQ(Text(table[at(128, 11)]), "11 CLOUD_MINUTES");
    EXPECT_EQ(Text(table[at(126, 5)]), "5 CLOUD_HOUR");
    // Each key reads its languages in this order; no wording is mapped.
    ASSERT_EQ(g_Calls.size(), 96u);
    const char* order[] = {"0", "1", "2", "5", "3", "6", "7", "8", "4", "9", "11", "10"};
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_EQ(g_Calls[size_t(i)], std::string(order[i]) + " CLOUD_TITLE");
    EXPECT_EQ(ds_map_size(Get(screen, "langToID")).real(), 1);
}

// ---- phrases

TEST_F(LocalisationTest, PhraseImportReadsThePlatformsFileAndParsesEveryPhrase)
{
    ImportPhrases("PHR,Dash,0\nENG|[BUTTON_DASH] to dash\nGER|[BUTTON_DASH] zum Sprinten\nPHR,Heal,2\n  ENG|Hold#it\n");
    EXPECT_EQ(Global("TYPE_TEXT").real(), 0);
    EXPECT_EQ(Global("TYPE_SPRITE").real(), 1);
    EXPECT_EQ(Global("TYPE_BUTTON").real(), 2);
    EXPECT_EQ(Global("TYPE_NEWLINE").real(), 3);
    EXPECT_EQ(Text(Get(screen, "phraseName")[2]), "Heal");
    EXPECT_EQ(Text(Get(screen, "phrase")[at(2, 0)]), "  Hold#it");
    EXPECT_EQ(Text(Get(screen, "phrase")[at(0, 5)]), "[BUTTON_DASH] zum Sprinten");
    // The working variables hold the last phrase parsed, as the import ran it.
    EXPECT_EQ(Blocks(Get(screen, "phraseData")), (std::vector<Block>{{"  Hold", 0}, {"0", 3}, {"it", 0}}));
    EXPECT_EQ(Read(0), (std::vector<Block>{{"", 0}, {"1", 2}, {" to dash", 0}}));

    // Elsewhere than on the phone the plain file is read.
    SetGlobal("os_fake", 0);
    ImportPhrases("PHR,Other,1\nENG|Desk\n", "phrases.txt");
    EXPECT_EQ(Read(1), (std::vector<Block>{{"Desk", 0}}));
    EXPECT_EQ(Script("ReadPhrase", screen, {0, 0}).real(), 0);
}

TEST_F(LocalisationTest, PhrasesBecomeBlocks)
{
    const std::pair<const char*, std::vector<Block>> cases[] = {
        {"[BUTTON_DASH] to dash", {{"", 0}, {"1", 2}, {" to dash", 0}}},
        {"Hold#[BUTTON_HEAL]", {{"Hold", 0}, {"0", 3}, {"", 0}, {"4", 2}}},
        {"Ends here#", {{"Ends here", 0}, {"0", 3}}},
        {"", {{"", -1}}},
        {"[spr_NoSuchSprite] there", {{"", 0}, {"-1", 1}, {" there", 0}}},
        {"[BUTTON_DASH ]x", {{"", 0}, {"x", 0}}},
        {"a]b", {{"ab", 0}}},
        {"left [BUTTON_MAP", {{"left ", 0}}},
        {"[BUTTON_MAP][BUTTON_INVENTORY][BUTTON_ATTACK][BUTTON_INTERACT]",
         {{"", 0}, {"10", 2}, {"", 0}, {"9", 2}, {"", 0}, {"0", 2}, {"", 0}, {"2", 2}}},
        {"[BUTTON_SWAPWEAPON][BUTTON_SPECIAL][BUTTON_AIM][BUTTON_SHOOT]",
         {{"", 0}, {"3", 2}, {"", 0}, {"5", 2}, {"", 0}, {"6", 2}, {"", 0}, {"7", 2}}},
        // "#" inside a command still breaks the line; the command word goes on.
        {"[spr_#x]", {{"", 0}, {"", 0}, {"0", 3}, {"-1", 1}}},
    };
    std::string file;
    for (size_t i = 0; i < std::size(cases); ++i)
        file += "PHR,case," + std::to_string(i) + "\nENG|" + cases[i].first + "\n";
    ImportPhrases(file);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Read(double(i)), cases[i].second) << cases[i].first;
    Read(3);
    EXPECT_EQ(Real(screen, "phrasePosition"), 0);
}

TEST_F(LocalisationTest, PhrasesThatAreNotThereReadZero)
{
    EXPECT_EQ(Script("ReadPhrase", screen, {0, 0}).real(), 0);   // no phrase table yet
    Script("ImportPhrases", screen);                              // no file: the table stays missing
    EXPECT_EQ(Real(screen, "phrase"), -999999);
    EXPECT_EQ(Script("ReadPhrase", screen, {0, 0}).real(), 0);
    ImportPhrases("PHR,a,0\nENG|Zero\nPHR,b,39\nENG|Last\nFRN|Dernier\n");
    const std::pair<double, double> missing[] = {{40, 0}, {-1, 0}, {39, -1}, {39, 2}, {39, 12}, {0, 1}, {5, 0}};
    for (const auto& [id, language] : missing)
        EXPECT_EQ(Script("ReadPhrase", screen, {id, language}).real(), 0) << id << " " << language;
    // Every list is new: one kept by a caller stays as it was.
    const Value kept = Script("ReadPhrase", screen, {39, 1});
    Script("ReadPhrase", screen, {0, 0});
    EXPECT_EQ(Blocks(kept), (std::vector<Block>{{"Dernier", 0}}));
}

// ---- phrase drawing

class PhraseDrawTest : public LocalisationTest {
protected:
    void SetUp() override
    {
        LocalisationTest::SetUp();
        ImportPhrases("PHR,a,0\nENG|[BUTTON_DASH] to dash\n"
                      "PHR,b,1\nENG|[BUTTON_HEAL]\n"
                      "PHR,c,2\nENG|ab#[BUTTON_HEAL]#abcd\n"
                      "PHR,d,3\nENG|\n");
        g_Calls.clear();
        GameStandIns_Calls() = GameStandInCalls{};
    }
    void Draw(const Value& blocks, double x, double y, std::vector<Value> more = {})
    {
        std::vector<Value> args = {x, y, blocks};
        args.insert(args.end(), more.begin(), more.end());
        Script("DrawPhrase", screen, args);
    }
    Value List(double id) { return Script("ReadPhrase", screen, {id, 0}); }
    // The texts drawn white (the second of each pair; the first is the shadow), as "x y text".
    std::vector<std::string> Texts()
    {
        std::vector<std::string> out;
        const auto& texts = GameStandIns_Calls().texts;
        for (size_t i = 1; i < texts.size(); i += 2)
            out.push_back(Number(DynValue_Real(texts[i].x)) + " " + Number(DynValue_Real(texts[i].y)) + " " + texts[i].text);
        return out;
    }
    std::string Backdrop()
    {
        for (const std::string& r : GameStandIns_Calls().renders)
            if (r.rfind("draw_sprite_ext " + std::to_string(spr_UI_Text_Gradient) + " ", 0) == 0)
                return r.substr(r.find(' ', 16) + 1);
        return "none";
    }
};

// The block widths: "" 0, the glyph 30, " to dash" 64 (8 pixels a character), each with 2 pixels
// after it: one line of 100.
TEST_F(PhraseDrawTest, OneLineCentredOrEndingAtX)
{
    Draw(List(0), 200.7, 300.2);
    // Text is drawn one pixel above its place by the font's correction; the shadow one pixel lower.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"150 299 ", "184 299  TO DASH"}));
    EXPECT_EQ(GameStandIns_Calls().texts[0].y, 300);
    ASSERT_EQ(g_Calls.size(), 2u);
    EXPECT_EQ(g_Calls[0], "DrawButtonIcon 1 200 300 0 0 argc 8");      // measured unseen
    EXPECT_EQ(g_Calls[1], "DrawButtonIcon 1 152 302 50 1 argc 8");
    EXPECT_EQ(Backdrop(), "0 200 304 1 1 0 1.67772e+07 1");
    EXPECT_EQ(GameStandIns_Calls().drawAlpha, 1);

    GameStandIns_Calls() = GameStandInCalls{};
    g_Calls.clear();
    Draw(List(0), 200, 300, {2});
    EXPECT_EQ(Texts(), (std::vector<std::string>{"100 299 ", "134 299  TO DASH"}));
    EXPECT_EQ(Backdrop(), "0 150 304 1 1 0 1.67772e+07 1");
}

TEST_F(PhraseDrawTest, AHundredPixelBlockCentredOn200StartsAt149)
{
    g_GlyphWidth = 100;
    Draw(List(1), 200, 300);   // an empty text block (2) and the glyph (102): 104, drawn from 148
    EXPECT_EQ(g_Calls[1], "DrawButtonIcon 4 150 302 50 1 argc 8");
    g_GlyphWidth = 98;         // with the empty text block: 2 + 100
    g_Calls.clear();
    GameStandIns_Calls() = GameStandInCalls{};
    Draw(List(1), 200, 300);
    EXPECT_EQ(Texts().front(), "149 299 ");
    g_Calls.clear();
    GameStandIns_Calls() = GameStandInCalls{};
    Draw(List(1), 200, 300, {2});
    EXPECT_EQ(Texts().front(), "98 299 ");
    EXPECT_EQ(Backdrop(), "0 149 304 1 1 0 1.67772e+07 1");
}

// Three lines: "ab" (18); an empty text block, the glyph and the empty block the "#" ends (2 + 32 +
// 2); "abcd" (34). A glyph 20 high raises the line height (string_height of a space is 10 here, less
// 2) for every line.
TEST_F(PhraseDrawTest, LinesStackAroundYAtTheTallestGlyph)
{
    g_GlyphHeight = 20;
    Draw(List(2), 200, 300);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"191 269 AB", "182 289 ", "216 289 ", "183 309 ABCD"}));
    EXPECT_EQ(g_Calls[1], "DrawButtonIcon 4 184 292 50 1 argc 8");
    EXPECT_EQ(Backdrop(), "0 200 304 1 1 0 1.67772e+07 1");
    GameStandIns_Calls() = GameStandInCalls{};
    Draw(List(2), 200, 300, {2});
    // Every line ends at x; the backdrop sits under the middle of the last.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"182 269 AB", "164 289 ", "198 289 ", "166 309 ABCD"}));
    EXPECT_EQ(Backdrop(), "0 183 304 1 1 0 1.67772e+07 1");
}

TEST_F(PhraseDrawTest, GermanKeepsItsCaseAndInvisibleTextStretchesTheBackdrop)
{
    SetGlobal("languageSetting", 5);
    SetGlobal("tutTextAlpha", 0);
    Draw(List(0), 200, 300);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"150 299 ", "184 299  to dash"}));
    EXPECT_EQ(Backdrop(), "0 200 304 1 2 0 1.67772e+07 0");
    EXPECT_EQ(g_Calls[1], "DrawButtonIcon 1 152 302 50 0 argc 8");
}

TEST_F(PhraseDrawTest, NothingToDrawLeavesTheBackdrop)
{
    Draw(0, 10.5, 20.5);
    EXPECT_EQ(Backdrop(), "0 10 24 1 1 0 1.67772e+07 1");
    EXPECT_TRUE(GameStandIns_Calls().texts.empty());
    Draw(List(3), 10, 20);   // the empty phrase's one row has no type
    EXPECT_TRUE(GameStandIns_Calls().texts.empty());
    EXPECT_TRUE(g_Calls.empty());
}

TEST_F(PhraseDrawTest, SpritesTakeTheirWidthAndMissingOnesNothing)
{
    const int32_t sprite = Sprite(40, 12);
    Value blocks;
    const std::pair<Value, double> rows[] = {{sprite, 1}, {-1, 1}, {"ab", 0}};
    for (int32_t i = 0; i < 3; ++i) {
        blocks.Set(at(i, 0), rows[i].first);
        blocks.Set(at(i, 1), rows[i].second);
    }
    Draw(blocks, 100, 50);
    // 42 + 18: the line is 60 wide, from 70; the text after the sprite at 112.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"112 49 AB"}));
    EXPECT_EQ(GameStandIns_Calls().spriteDraws, 1);
}

// ---- fonts and capitalised text

TEST_F(LocalisationTest, EachLanguageHasItsFontAndCorrection)
{
    const std::pair<double, std::pair<int32_t, double>> cases[] = {
        {0, {f_uni, -1}},      {1, {f_uni, -1}},     {2, {f_uni, -1}},  {3, {f_uni, -1}},    {4, {f_jp2, -5}},
        {5, {f_uni, -1}},      {6, {f_cyr, -2}},     {7, {f_uni, -1}},  {8, {f_uni, -1}},    {9, {f_chinese, -3}},
        {10, {f_korean, -6}},  {11, {f_chinese, -3}}, {12, {f_uni, -1}}, {-1, {f_uni, -1}},  {4.0000001, {f_jp2, -5}}};
    for (const auto& [language, font] : cases) {
        SetGlobal("languageSetting", language);
        GameStandIns_Calls().renders.clear();
        Script("FontSetLanguage", screen);
        EXPECT_EQ(Global("current_font").real(), font.first) << language;
        EXPECT_EQ(Global("font_offset_y").real(), font.second) << language;
        EXPECT_EQ(GameStandIns_Calls().renders, std::vector<std::string>{"draw_set_font " + std::to_string(font.first)});
    }
    for (const int32_t other : {f_Imagine, f_editor, f_arial}) {
        Script("scr_draw_set_font", screen, {other});
        EXPECT_EQ(Global("font_offset_y").real(), -1) << other;
    }
}

TEST_F(LocalisationTest, CapitalsInEveryLanguageButGerman)
{
    SetGlobal("font_offset_y", -3);
    Script("draw_text_caps", screen, {10, 20, "two#words"});
    Script("draw_text_caps_ext", screen, {10, 20, "a very long line", 12});
    SetGlobal("languageSetting", 5);
    Script("draw_text_caps", screen, {10, 20, "zwei#Worte"});
    SetGlobal("languageSetting", 9);
    Script("draw_text_caps", screen, {10, 20, "mixed"});
    const auto& texts = GameStandIns_Calls().texts;
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, "TWO\r\nWORDS");   // the engine's line break
    EXPECT_EQ(texts[0].y, 17);
    EXPECT_EQ(texts[1].text, "A VERY LONG LINE");
    EXPECT_EQ(texts[2].text, "zwei\r\nWorte");
    EXPECT_EQ(texts[3].text, "MIXED");
    // Measured with the "#" still in it.
    EXPECT_EQ(Script("string_width_caps", screen, {"ab#c"}).real(), 32);
}

// ---- the font check

TEST_F(LocalisationTest, UsedCharactersAreDistinctAndInCodePointOrder)
{
    const std::pair<const char*, const char*> cases[] = {
        {"bAab", "Aab"}, {"a\ta", "a"}, {"x\r\ny\n", "xy"}, {"", ""}, {"\xC3\xA9" "e\xC3\xA9", "e\xC3\xA9"}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Text(Script("scr_text_get_used_chars", screen, {text})), expected) << text;
}

TEST_F(LocalisationTest, CharactersOfAFileComeInBothCases)
{
    TestFileAreas::Write(areas.bundle + "chars.txt", "ab\r\nb\n");
    EXPECT_EQ(Text(Script("scr_text_get_from_file", screen, {"chars.txt"})), "ABab");
    EXPECT_EQ(Text(Script("scr_text_get_from_file", screen, {"chars.txt", "\t!"})), "\t!ABab");
    EXPECT_EQ(Text(Script("scr_text_get_from_file", screen, {"missing.txt"})), "");
}

// A space 1 pixel wide, every other character 8.
void NarrowSpace(DynValue* result, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    result->Assign(DynValue_Real(Text(Value(args[0])) == " " ? 1 : 8));
}

void RecordMessage(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    g_Calls.push_back("message " + Text(Value(args[0])));
}

TEST_F(LocalisationTest, AFontIsDrawnSavedAndCheckedGlyphByGlyph)
{
    std::string text;
    for (int32_t i = 0; i < 41; ++i)
        text += char('A' + i % 26);
    text += " ";
    Code_Function_Replace("string_width", NarrowSpace);
    Code_Function_Replace("show_message", RecordMessage);
    Script("scr_text_check_font", screen, {text.c_str(), f_uni});
    const auto& calls = GameStandIns_Calls();
    ASSERT_EQ(calls.texts.size(), 42u);
    EXPECT_EQ(calls.texts[39].x, 624);   // 40 cells a row, the last eight off the picture
    EXPECT_EQ(calls.texts[40].x, 0);
    EXPECT_EQ(calls.texts[40].y, 16);
    EXPECT_EQ(calls.texts[41].text, " ");
    EXPECT_NE(std::find(calls.renders.begin(), calls.renders.end(), "surface_create 512 512"), calls.renders.end());
    EXPECT_EQ(calls.surfaces.count(calls.nextSurface - 1), 0u);   // freed
    ASSERT_EQ(calls.savedSurfaces.size(), 1u);
    EXPECT_EQ(calls.savedSurfaces[0].first, "font1.png");
    EXPECT_EQ(TestFileAreas::Read(areas.save + "font1.txt"), text);
    EXPECT_EQ(Global("surface_set_cnt").real(), 0);
    EXPECT_EQ(g_Calls, std::vector<std::string>{"message There are problems with font1 font!"});
}

void RecordDebugMessage(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue* args)
{
    g_Calls.push_back(Text(Value(args[0])));
}

TEST_F(LocalisationTest, EachFontIsCheckedWithTheCharactersOfItsLanguages)
{
    // A mark per language: the Latin group reads English, German and the phrases, Chinese both of
    // its scripts; each font's list lands in its text file.
    ImportCaptions("=,a,0\nENG|!\nGER|~\nRUS|?\n=,b,1\nJAP|@\nCHN|%\nZHT|&\nKOR|*\n");
    TestFileAreas::Write(areas.bundle + "phrases_ios.txt", "PHR,a,0\nENG|+\nRUS|#\n");
    Script("ImportPhrases", screen);
    Code_Function_Replace("show_debug_message", RecordDebugMessage);
    Code_Function_Replace("show_message", RecordMessage);
    Script("scr_fonts_check_all", screen);
    const auto list = [this](int32_t font) { return TestFileAreas::Read(areas.save + "font" + std::to_string(font) + ".txt"); };
    const std::string base = " -.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const auto with = [&base](std::string marks) {
        std::string out = base;
        for (char m : marks)
            out.insert(out.begin() + std::ptrdiff_t(std::upper_bound(out.begin(), out.end(), m) - out.begin()), m);
        return out;
    };
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"CHARACTERS USED WITH UNI FONT", "CHARACTERS USED WITH CYRILLIC FONT",
                                                  "CHARACTERS USED WITH JAPANESE FONT", "CHARACTERS USED WITH CHINESE FONT",
                                                  "CHARACTERS USED WITH KOREAN FONT"}));
    EXPECT_EQ(list(f_uni), with("!+~"));
    EXPECT_EQ(list(f_cyr), with("#?"));
    EXPECT_EQ(list(f_jp2), with("@"));
    EXPECT_EQ(list(f_chinese), with("%&"));
    EXPECT_EQ(list(f_korean), with("*"));
    EXPECT_EQ(GameStandIns_Calls().savedSurfaces.size(), 5u);
}

// ---- the stand-in files

TEST_F(LocalisationTest, TheStandInFilesGiveCaptionsPhrasesAndCloudTextsInEveryLanguage)
{
    std::string error;
    ASSERT_TRUE(Standin_WriteTexts(areas.bundle, error)) << error;
    Script("ImportMenuText", screen);
    Script("ImportPhrases", screen);
    EXPECT_EQ(Caption(0), "Continue");
    EXPECT_EQ(Caption("Back"), "Back");
    SetGlobal("languageSetting", 5);
    EXPECT_EQ(Caption(68), "On (GER)");
    EXPECT_EQ(Caption(299), "Text 299 (GER)");
    for (double language = 0; language < 12; ++language)
        EXPECT_EQ(Read(0, language).size(), 3u) << language;
    EXPECT_EQ(Read(0, 0), (std::vector<Block>{{"", 0}, {"1", 2}, {" to dash", 0}}));
    EXPECT_EQ(Text(Get(screen, "phrase")[at(19, 0)]), "Drag to move");   // the phone's wording
    ini_open("cloud.txt");
    EXPECT_EQ(Text(ini_read_string("GER", "CLOUD_HOUR", "*ERROR*")), "hour (GER)");
    EXPECT_EQ(Text(ini_read_string("ENG", "CLOUD_TITLE", "*ERROR*")), "Two saves found\\nChoose one to keep");
    ini_close();
    EXPECT_EQ(Standin_Phrases(false).find("Drag to move"), std::string::npos);
    EXPECT_EQ(Standin_MenuText(), Standin_MenuText());
}

} // namespace
} // namespace game
