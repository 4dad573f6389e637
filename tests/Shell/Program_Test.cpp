// The program as a user runs it: options, a short headless run with a screenshot, and data files
// that cannot be loaded.
#include <gtest/gtest.h>
#include <png.h>

#include "tests/support/Test_Program.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

ProgramRun RunProgram(std::vector<std::string> args)
{
    return ::RunProgram(ORRERY_PROGRAM, std::move(args));
}

std::vector<char> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(Program, HelpAndUnknownOptions)
{
    ProgramRun help = RunProgram({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--screenshot FILE"), std::string::npos);
    EXPECT_EQ(help.output.find("InitRunner"), std::string::npos);   // no window, no engine
    ProgramRun unknown = RunProgram({"--no-such-option"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.output.find("unknown option: --no-such-option"), std::string::npos);
}

TEST(Program, AHeadlessRunShowsTheDemonstrationRoom)
{
    const std::string shot = std::filesystem::temp_directory_path() / ("orrery_shot_" + std::to_string(getpid()) + ".png");
    ProgramRun run = RunProgram({"--headless", "--frames", "120", "--screenshot", shot});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("InitRunner"), std::string::npos);
    EXPECT_NE(run.output.find("*     Quillworks iPad Runner V0.1      *"), std::string::npos);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, shot.c_str()));
    ASSERT_EQ(image.width, 960u);
    ASSERT_EQ(image.height, 540u);
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    auto rgb = [&](int x, int y) {
        const uint8_t* p = &pixels[(size_t(y) * 960 + size_t(x)) * 4];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    };
    // The demonstration room: its colour, a block behind a gem, the caption, the ball that has
    // moved 120 steps of (4, 3) from (120, 400), turning back at the bottom edge, and the floor of
    // 16-pixel tiles from (320, 416), light and dark by turns, with grout along their top and left.
    const struct {
        int x, y;
        uint32_t rgb;
        const char* what;
    } places[] = {{2, 2, 0x204080, "room"},          {957, 537, 0x204080, "room"},
                  {205, 205, 0xD02020, "block"},     {246, 246, 0x30C030, "gem over the block"},
                  {716, 136, 0x30C030, "gem"},       {132, 412, 0x204080, "where the ball started"},
                  {612, 280, 0xF0E020, "the ball"},  {620, 340, 0xD02020, "second block"},
                  {328, 424, 0x806040, "first floor tile"}, {344, 424, 0x604830, "its right neighbour"},
                  {328, 440, 0x604830, "the tile below it"}, {824, 504, 0x806040, "last floor tile"},
                  {336, 430, 0x403020, "grout"},     {316, 424, 0x204080, "left of the floor"},
                  {840, 504, 0x204080, "right of the floor"}, {824, 516, 0x204080, "below the floor"}};
    for (const auto& p : places)
        EXPECT_EQ(rgb(p.x, p.y), p.rgb) << p.what;
    int caption = 0;
    for (int y = 24; y < 44; ++y)
        for (int x = 32; x < 340; ++x)
            caption += rgb(x, y) == 0xFFFFFF;
    EXPECT_GT(caption, 200) << "the caption's white pixels";
    std::filesystem::remove(shot);
}

TEST(Program, ADataFileThatCannotBeLoadedEndsWithStatusOne)
{
    const std::vector<char> good = ReadAll(ORRERY_DEMO_GAME);
    ASSERT_GT(good.size(), 64u);
    const std::string dir = std::filesystem::temp_directory_path() / ("orrery_bad_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::vector<std::pair<std::string, std::vector<char>>> files;
    files.push_back({"cut", std::vector<char>(good.begin(), good.begin() + long(good.size() / 2))});
    std::vector<char> flipped = good;
    for (size_t i = 8; i < flipped.size(); i += 7)
        flipped[i] = char(~flipped[i]);
    files.push_back({"flipped", flipped});
    std::vector<char> length = good;
    length[4] = char(0xFF);   // the FORM length runs past the end
    files.push_back({"length", length});
    files.push_back({"empty", {}});
    for (const auto& [name, bytes] : files) {
        const std::string path = dir + "/" + name + ".ios";
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        ProgramRun run = RunProgram({"--headless", "--frames", "5", "-game", path});
        EXPECT_EQ(run.status, 1) << name << "\n" << run.output;
    }
    ProgramRun missing = RunProgram({"--headless", "-game", dir + "/missing.ios"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("Unable to find game!!"), std::string::npos);
    std::filesystem::remove_all(dir);
}
