// Text: line breaking with and without a width limit, measuring and the text state.
#include "engine/Font/Font_Main.h"
#include "engine/Graphics/Graphics_Text.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Current font: every character 4 pixels wide and 12 high, spaces too; others have no glyph.
class TextTest : public testing::Test {
protected:
    void SetUp() override
    {
        Sprite_Init();
        Font_Init();
        LayerGameFlag = true;
        std::vector<uint32_t> pixels(size_t(4) * 40 * 12, 0xFFFFFFFFu);
        auto* sprite = new CSprite;
        sprite->LoadFromPixels(reinterpret_cast<const uint8_t*>(pixels.data()), 4 * 40, 12, 40, true, true, false, 0,
                               0, true);
        Text_SetFont(Font_AddSpriteExt(Sprite_Register(sprite), "abcdefghijklmnopqrstuvwxyz#\\", false, 0));
    }
    void TearDown() override
    {
        Text_Shutdown();
        Font_FreeAll();
        Sprite_FreeNames();
        Texture_FreeAll();
        LayerGameFlag = false;
    }

    static std::vector<std::string> Lines(const char* text, int32_t limit)
    {
        TStringList list;
        Text_BreakLines(text, limit, list);
        std::vector<std::string> lines;
        for (int32_t i = 0; i < list.Count(); i++) {
            std::string line;
            for (const uint32_t* c = list.Line(i); *c; c++)
                line += char(*c);
            lines.push_back(line);
        }
        return lines;
    }
};

struct BreakCase {
    const char* text;
    int32_t limit;
    std::vector<std::string> lines;
};

TEST_F(TextTest, LineBreaking)
{
    const BreakCase cases[] = {
        {"a\r\nb", -1, {"a", "b"}},
        {"a\n\rb", -1, {"a", "b"}},
        {"a\nb", -1, {"a", "b"}},
        {"a\n\nb", -1, {"a", "", "b"}},
        {"a\r\n\nb", -1, {"a", "", "b"}},
        {"a\n", -1, {"a"}},
        {"", -1, {}},
        // With a limit only the line feed breaks; a carriage return is a character.
        {"a\r\nb", 100, {"a\r", "b"}},
        {"a\n\rb", 100, {"a", "\rb"}},
        {"ab cd", 0, {}},
        {"abc def", 12, {"abc", "def"}},
        {"abc def", 15, {"abc", "def"}},
        {"abc  def", 16, {"abc", " def"}},
        {"abcdef gh", 8, {"abcdef", "gh"}},   // a word wider than the limit stays whole
        {"ab cd", 3, {}},                    // the first character is already too wide
        {"  ab", 100, {"  ab"}},              // leading spaces stay
    };
    for (const BreakCase& c : cases)
        EXPECT_EQ(Lines(c.text, c.limit), c.lines) << c.text << " / " << c.limit;
}

// '#' breaks lines only in files without layers, where "\#" is a plain '#'.
TEST_F(TextTest, HashNewlinesOfOlderFiles)
{
    EXPECT_EQ(Lines("a#b", -1), (std::vector<std::string>{"a#b"}));
    LayerGameFlag = false;
    EXPECT_EQ(Lines("a#b", -1), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Lines("a\\#b", -1), (std::vector<std::string>{"a#b"}));
}

TEST_F(TextTest, Measuring)
{
    EXPECT_EQ(Text_MeasureHeight("a\nb", -1, -1), 24);
    EXPECT_EQ(Text_MeasureHeight("a\nb", 20, -1), 32);
    EXPECT_EQ(Text_MeasureHeight("", -1, -1), 0);
    EXPECT_EQ(Text_MeasureWidth("", -1), 0);
    EXPECT_EQ(Text_MeasureWidth("ab\nabc", -1), 12);
    EXPECT_EQ(Text_MeasureWidth("abc def", 12), 12);
    EXPECT_EQ(Text_MeasureHeight("abc def", -1, 0), 0);
}

TEST_F(TextTest, StateAndTheDefaultFont)
{
    const int32_t font = Text_GetFont();
    EXPECT_EQ(font, 0);
    Text_SetFont(42);
    EXPECT_EQ(Text_GetFont(), -1);
    EXPECT_STREQ(Text_SelectFont()->GetName(), "Roboto Mono");
    Text_SetHAlign(2);
    Text_SetVAlign(3);
    EXPECT_EQ(Text_GetHAlign(), 2);
    EXPECT_EQ(Text_GetVAlign(), 0);
    Text_SetFont(font);
    Text_ResetState();
    EXPECT_EQ(Text_GetFont(), -1);
    EXPECT_EQ(Text_GetHAlign(), 0);
    Text_Shutdown();
    LayerGameFlag = false;
    EXPECT_STREQ(Text_SelectFont()->GetName(), "debug");
}

} // namespace
