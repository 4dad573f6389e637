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
