// The high-score table: places, ties, the file's bytes, and files that lie about their size.
#include "engine/Run/Run_Score.h"
#include "tests/support/Test_FileAreas.h"
#include "tests/support/Test_Support.h"

#include <string>

namespace {

class ScoreTest : public testing::Test {
protected:
    void SetUp() override { HighScore_Init(); }
    void TearDown() override { HighScore_Free(); }

    static std::string Entry(const std::string& name, int32_t score)
    {
        std::string bytes;
        auto u32 = [&](uint32_t v) {
            for (int32_t i = 0; i < 4; ++i)
                bytes.push_back(char(v >> (8 * i)));
        };
        u32(uint32_t(name.size()));
        bytes += name;
        while (bytes.size() % 4 != 0)
            bytes.push_back(char(0xF0));
        u32(uint32_t(score));
        return bytes;
    }
    TestFileAreas areas;
};

TEST_F(ScoreTest, AdditionsKeepTheTenBestWithTiesBelow)
{
    for (int32_t score : {100, 90, 80, 70})
        HighScore_Add("x", score);
    g_HighScores.changed = false;
    HighScore_Add("tie", 80);
    EXPECT_STREQ(HighScore_Name(4), "tie") << "an equal score lands below";
    EXPECT_EQ(g_HighScores.lastAdded, 3);
    EXPECT_TRUE(g_HighScores.changed);
    for (int32_t i = 0; i < 6; ++i)
        HighScore_Add("fill", 50);
    g_HighScores.changed = false;
    HighScore_Add("low", 50);
    EXPECT_FALSE(g_HighScores.changed) << "not better than any of the ten";
    EXPECT_EQ(HighScore_Value(10), 50);
    EXPECT_EQ(HighScore_Value(0), 0);
    EXPECT_EQ(HighScore_Name(11), nullptr);
}

TEST_F(ScoreTest, TheFileHoldsTheEntryLayout)
{
    HighScore_Add("Alice", 7);
    HighScore_Save();
    EXPECT_FALSE(g_HighScores.changed);
    std::string body = Entry("Alice", 7);
    EXPECT_EQ(body.size(), 16u) << "4 + 5 + 3 filler + 4";
    for (int32_t i = 0; i < 9; ++i)
        body += Entry("<nobody>", 0);
    std::string expected = "HISC";
    uint32_t total = uint32_t(8 + body.size());
    for (int32_t i = 0; i < 4; ++i)
        expected.push_back(char(total >> (8 * i)));
    expected += body;
    EXPECT_EQ(TestFileAreas::Read(areas.save + "hiscore.dat"), expected);

    HighScore_Clear();
    HighScore_Load();
    EXPECT_STREQ(HighScore_Name(1), "Alice");
    EXPECT_EQ(HighScore_Value(1), 7);
    EXPECT_STREQ(HighScore_Name(2), "<nobody>");
}

TEST_F(ScoreTest, AFileThatLiesIsNotOverRead)
{
    auto file = [](uint32_t total, const std::string& body) {
        std::string bytes = "HISC";
        for (int32_t i = 0; i < 4; ++i)
            bytes.push_back(char(total >> (8 * i)));
        return bytes + body;
    };
    // A stored size beyond the file: the table stays as it was.
    TestFileAreas::Write(areas.save + "hiscore.dat", file(1000, Entry("Bob", 5)));
    HighScore_Load();
    EXPECT_STREQ(HighScore_Name(1), "<nobody>");
    // A name length beyond the bytes left: reading stops there.
    std::string body = Entry("Bob", 5);
    body += std::string("\xFF\x00\x00\x00", 4) + "ab";
    TestFileAreas::Write(areas.save + "hiscore.dat", file(uint32_t(8 + body.size()), body));
    HighScore_Load();
    EXPECT_STREQ(HighScore_Name(1), "Bob");
    EXPECT_EQ(HighScore_Value(1), 5);
    EXPECT_STREQ(HighScore_Name(2), "<nobody>");
    // A name longer than 256 ends the reading too.
    body = Entry(std::string(300, 'n'), 9);
    TestFileAreas::Write(areas.save + "hiscore.dat", file(uint32_t(8 + body.size()), body));
    HighScore_Load();
    EXPECT_STREQ(HighScore_Name(1), "Bob");
    // A foreign tag changes nothing.
    TestFileAreas::Write(areas.save + "hiscore.dat", "HISX" + std::string(4, '\0'));
    HighScore_Load();
    EXPECT_STREQ(HighScore_Name(1), "Bob");
}

} // namespace
