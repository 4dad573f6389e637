// The on-screen keyboard: its types, the four status events, the text it hands to the input
// state, and the covered height.
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/IO/IO_Async.h"
#include "engine/IO/IO_Input.h"
#include "engine/IO/IO_TextEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_Statuses;

void Perform(int32_t event)
{
    if (CDsMap* map = DsMap_GetMap(g_AsyncLoad))
        map->ForEach([&](const DsMapEntry& e) {
            if (std::string(e.key.str->text) == "keyboard_status")
                g_Statuses.push_back(std::to_string(event) + " " + e.value.str->text);
        });
}

class TextEntryTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_Statuses.clear();
        Async_Init();
        Async_SetEventPerformer(Perform);
        IO_Init();
        TextEntry_Reset();
    }
    void TearDown() override
    {
        Async_Free();
        Async_SetEventPerformer(nullptr);
        TextEntry_Reset();
        IO_Free();
        IO_Init();
    }
};

} // namespace

TEST_F(TextEntryTest, TypesMapToThePlatformsKeyboards)
{
    const struct {
        int32_t type, returnKey, capitalisation;
        int32_t platformType, platformReturn, platformCapitalisation;
    } cases[] = {{3, 10, 2, 7, 11, 2}, {9, 11, 4, 0, 10, 0}, {1, 1, 0, 1, 1, 0}, {6, 12, -1, 6, 0, 0}};
    for (const auto& c : cases) {
        Platform_KeyboardToggle(1, c.type, c.returnKey, c.capitalisation, false, nullptr, 0);
        EXPECT_EQ(TextEntry_KeyboardType(), c.platformType) << c.type;
        EXPECT_EQ(TextEntry_ReturnKeyType(), c.platformReturn) << c.returnKey;
        EXPECT_EQ(TextEntry_Capitalisation(), c.platformCapitalisation) << c.capitalisation;
    }
}

TEST_F(TextEntryTest, ShowingAndDismissingPostFourStatusEvents)
{
    EXPECT_FALSE(Platform_KeyboardStatus());
    const int32_t text[] = {'h', 'i'};
    Platform_KeyboardToggle(1, 0, 0, 0, true, text, 2);
    EXPECT_TRUE(Platform_KeyboardStatus());
    Platform_KeyboardToggle(0, 0, 0, 0, false, nullptr, 0);
    EXPECT_FALSE(Platform_KeyboardStatus());
    Async_Pass();
    EXPECT_EQ(g_Statuses, (std::vector<std::string>{"75 showing", "75 visible", "75 hiding", "75 hidden"}));
    EXPECT_EQ(Platform_KeyboardHeight(), 0);
    IO_Update();
    EXPECT_STREQ(IO_GetKeyboardString(), "hi");
}

TEST_F(TextEntryTest, AnEmptiedTextKeepsTheLastCharacter)
{
    const int32_t text[] = {'a', 0x20AC};
    TextEntry_TextChanged(text, 2);
    IO_Update();
    EXPECT_STREQ(IO_GetKeyboardString(), "a\xE2\x82\xAC");
    EXPECT_EQ(IO_GetLastChar(), 0x20AC);
    TextEntry_TextChanged(nullptr, 0);
    IO_Update();
    EXPECT_STREQ(IO_GetKeyboardString(), "");
    EXPECT_EQ(IO_GetLastChar(), 0x20AC);
}

TEST_F(TextEntryTest, OnlyTheCoveredPartCounts)
{
    // Window at y 0, 1000 high; screen scale 2.
    EXPECT_EQ(TextEntry_CoveredHeight(0, 1000, 700, 300, 2.0), 600.0);
    EXPECT_EQ(TextEntry_CoveredHeight(0, 1000, 800, 300, 2.0), 400.0);
    EXPECT_EQ(TextEntry_CoveredHeight(100, 1000, 0, 300, 1.0), 200.0);
}
