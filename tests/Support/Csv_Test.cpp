// Comma-separated text: line counting, cutting and quoted fields.
#include "engine/Support/Support_Csv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Cells by (column, row), as the grid filler would store them.
using Cells = std::map<std::pair<int, int>, std::string>;

void Store(void* context, int column, int row, const char* text, size_t length)
{
    (*static_cast<Cells*>(context))[{column, row}] = std::string(text, length);
}

// The whole of load_csv short of the grid: height, width and cells.
struct Parsed {
    int width = 0;
    int height = 0;
    Cells cells;
};

Parsed Parse(std::string text)
{
    Parsed out;
    out.height = Csv_CountLines(text.data(), text.size());
    std::vector<char*> lines(static_cast<size_t>(out.height));
    int cut = Csv_CutLines(text.data(), text.size(), lines.data(), out.height);
    out.width = cut > 0 ? Csv_CountColumns(lines[0]) : 1;
    for (int y = 0; y < cut; ++y)
        Csv_ReadLine(lines[static_cast<size_t>(y)], y, out.width, Store, &out.cells);
    return out;
}

} // namespace

TEST(Csv, CountsLines)
{
    const std::pair<const char*, int> cases[] = {
        {"a", 1},          {"a\n", 2},     {"a\r\n", 1},       {"a\r\nb", 2},   {"a\r\n\r\nb", 2},
        {"a\n\nb", 3},     {"a\rb\rc", 3}, {"a\r\r\rb", 2},    {"a\n\rb", 3},   {"\r", 1},
        {"a\r\nb\r\n", 2}, {"\n", 2},
    };
    for (auto [text, lines] : cases)
        EXPECT_EQ(Csv_CountLines(text, std::strlen(text)), lines) << testing::PrintToString(std::string(text));
}

TEST(Csv, QuotedFields)
{
    struct Case {
        const char* line;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"a,\"\"\"b\"\"\"", {"a", "\"b\""}},
        {"\"x,y\",z", {"x,y", "z"}},
        {"\"a\"\"b\"", {"a\"b"}},
        {"\"\",,", {"", "", ""}},
        {"plain text, with space", {"plain text", " with space"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Csv_CountColumns(c.line), static_cast<int>(c.fields.size())) << c.line;
        Cells cells;
        Csv_ReadLine(c.line, 0, 100, Store, &cells);
        std::vector<std::string> fields;
        for (auto& [position, text] : cells)
            fields.push_back(text);
        EXPECT_EQ(fields, c.fields) << c.line;
    }
}

TEST(Csv, WidthComesFromTheFirstLineAndUnreadRowsStayEmpty)
{
    Parsed p = Parse("a,b\r\nc,d,e\r\nf");
    EXPECT_EQ(p.width, 2);
    EXPECT_EQ(p.height, 3);
    EXPECT_EQ(p.cells, (Cells{{{0, 0}, "a"}, {{1, 0}, "b"}, {{0, 1}, "c"}, {{1, 1}, "d"}, {{0, 2}, "f"}}));

    // Empty lines between line feeds make the grid taller but give no line of their own.
    Parsed gaps = Parse("a\n\nb\n");
    EXPECT_EQ(gaps.height, 4);
    EXPECT_EQ(gaps.cells, (Cells{{{0, 0}, "a"}, {{0, 1}, "b"}}));

    Parsed none = Parse("\n\n");
    EXPECT_EQ(none.height, 3);
    EXPECT_TRUE(none.cells.empty());
}
