// The program's command line.
#include "platform/Platform_CommandLine.h"

#include <gtest/gtest.h>

namespace {

bool Parse(std::vector<const char*> args, CommandLine& out, std::string& error)
{
    args.insert(args.begin(), "orrery");
    return CommandLine_Parse(int(args.size()), args.data(), out, error);
}

} // namespace

TEST(CommandLine, ReadsOptionsWithOneOrTwoDashes)
{
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(Parse({"--headless", "-frames", "3", "--screenshot", "out.png", "-game", "g.win", "-noerrors", "x"}, cl,
                      error));
    EXPECT_TRUE(cl.headless);
    EXPECT_TRUE(cl.noErrors);
    EXPECT_EQ(cl.frames, 3);
    EXPECT_TRUE(cl.paced);
    EXPECT_EQ(cl.screenshot, "out.png");
    EXPECT_EQ(cl.gameFile, "g.win");
    ASSERT_EQ(cl.rest.size(), 1u);
    EXPECT_EQ(cl.rest[0], "x");
}

TEST(CommandLine, RefusesMalformedValues)
{
    const std::vector<std::vector<const char*>> bad = {
        {"--frames"}, {"--frames", "abc"}, {"--frames", "-2"}, {"--frames", "3x"}, {"--screenshot"}, {"-game"}};
    for (const auto& args : bad) {
        CommandLine cl;
        std::string error;
        EXPECT_FALSE(Parse(args, cl, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(CommandLine, HelpUnknownOptionsAndTheEngineLine)
{
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(Parse({"--help"}, cl, error));
    EXPECT_TRUE(cl.help);
    EXPECT_NE(std::string(CommandLine_Usage()).find("--frames N"), std::string::npos);
    EXPECT_NE(std::string(CommandLine_Usage()).find("--unpaced"), std::string::npos);
    ASSERT_TRUE(Parse({"-unpaced", "--frames", "2"}, cl, error));
    EXPECT_FALSE(cl.paced);
    EXPECT_EQ(cl.frames, 2);
    EXPECT_EQ(CommandLine_EngineText(cl), "");

    EXPECT_FALSE(Parse({"--frames", "2", "--fullscreen"}, cl, error));
    EXPECT_EQ(error, "unknown option: --fullscreen (--help lists the options)");

    // The engine's options go on in order with their values; words with blanks are quoted.
    ASSERT_TRUE(Parse({"-debug", "--game", "my game.win", "-profiledump", "p.txt", "3", "param"}, cl, error));
    EXPECT_EQ(cl.gameFile, "my game.win");
    EXPECT_EQ(CommandLine_EngineText(cl), "-debug -game \"my game.win\" -profiledump p.txt 3 param");
    EXPECT_FALSE(Parse({"-record"}, cl, error));
    EXPECT_EQ(error, "missing value for -record");
}
