// Grids: clipping of rectangles and disks, the cell operations, region copies onto themselves,
// extremes, searches, resizing and row sorting.
#include "engine/Function/Function_Data_Structures/Ds_Grid.h"
#include "engine/Support/Support_Random.h"
#include "tests/DataStructures/DsTest.h"

using Grid = DsTest;

namespace {

// Cells of a grid as a text, row by row: reals as integers, strings as themselves.
std::string Cells(const CDsGrid& g)
{
    std::string s;
    for (int32_t y = 0; y < g.m_height; ++y) {
        for (int32_t x = 0; x < g.m_width; ++x) {
            const DynValue& c = g.Cell(x, y);
            s += c.Kind() == KIND_STRING ? TextOf(c) : std::to_string(int64_t(c.real));
            s += x + 1 < g.m_width ? " " : "";
        }
        s += "|";
    }
    return s;
}

void Number(CDsGrid& g)
{
    for (int32_t y = 0; y < g.m_height; ++y)
        for (int32_t x = 0; x < g.m_width; ++x) {
            g.Cell(x, y).Destroy();
            g.Cell(x, y) = DynValue_Real(x + 10 * y);
        }
}

void SetText(CDsGrid& g, int32_t x, int32_t y, const char* text)
{
    g.Cell(x, y).Destroy();
    Value_MakeString(g.Cell(x, y), text);
    g.Cell(x, y).flags = 0;
}

} // namespace

TEST_F(Grid, RectanglesAndDisksClipToTheGrid)
{
    CDsGrid a(4, 3), b(4, 3);
    a.RegionOp(DS_CELL_SET, 1, 0, 2, 1, Value(1));
    b.RegionOp(DS_CELL_SET, 2, 1, 1, 0, Value(1));
    EXPECT_EQ(Cells(a), Cells(b));
    EXPECT_EQ(Cells(a), "0 1 1 0|0 1 1 0|0 0 0 0|");
    a.RegionOp(DS_CELL_ADD, -5, 2, 99, 99, Value(2));
    EXPECT_EQ(Cells(a), "0 1 1 0|0 1 1 0|2 2 2 2|");

    CDsGrid d(5, 5);
    d.DiskOp(DS_CELL_SET, Value(1), 2, 3, 0);
    EXPECT_EQ(Cells(d), "0 0 0 0 0|0 0 0 0 0|0 0 0 0 0|0 0 1 0 0|0 0 0 0 0|");
    d.DiskOp(DS_CELL_SET, Value(5), 2.5, 3, 0);
    EXPECT_EQ(d.GetDiskSum(2, 2, 1), 1.0);
    d.DiskOp(DS_CELL_ADD, Value(1), 0, 0, 1);
    EXPECT_EQ(Cells(d), "1 1 0 0 0|1 0 0 0 0|0 0 0 0 0|0 0 1 0 0|0 0 0 0 0|");
}

TEST_F(Grid, CellOperationsOnStringsAndNumbers)
{
    CDsGrid g(3, 1);
    g.CellOp(0, DS_CELL_SET, 0, 0, Value("ab"));
    g.CellOp(0, DS_CELL_ADD, 0, 0, Value("cd"));
    g.CellOp(0, DS_CELL_SET, 1, 0, Value("x"));
    g.CellOp(0, DS_CELL_ADD, 1, 0, Value(2));
    g.CellOp(0, DS_CELL_ADD, 2, 0, Value(3));
    g.CellOp(0, DS_CELL_MULTIPLY, 2, 0, Value(4));
    g.RegionOp(DS_CELL_MULTIPLY, 0, 0, 2, 0, Value(2));
    EXPECT_EQ(Cells(g), "abcd 4 24|");
    g.CellOp(7, DS_CELL_ADD, 3, 0, Value(1));
    EXPECT_TRUE(Printed("Grid 7, index out of bounds writing [3,0] - size is [3,1]\n"));

    std::string long1(1000, 'a'), long2(100, 'b');
    g.CellOp(0, DS_CELL_SET, 0, 0, Value(long1.c_str()));
    g.CellOp(0, DS_CELL_ADD, 0, 0, Value(long2.c_str()));
    EXPECT_EQ(TextOf(g.Cell(0, 0)).size(), 1023u);
}

TEST_F(Grid, RegionCopiedOntoItselfMovesEachValueOnce)
{
    CDsGrid g(4, 2);
    Number(g);
    g.GridRegionOp(DS_CELL_SET, &g, 0, 0, 2, 1, 1, 0);
    EXPECT_EQ(Cells(g), "0 0 1 2|10 10 11 12|");
    Number(g);
    g.GridRegionOp(DS_CELL_SET, &g, 1, 0, 3, 1, 0, 0);
    EXPECT_EQ(Cells(g), "1 2 3 3|11 12 13 13|");
    Number(g);
    g.GridRegionOp(DS_CELL_SET, &g, 0, 0, 3, 0, 0, 1);
    EXPECT_EQ(Cells(g), "0 1 2 3|0 1 2 3|");

    CDsGrid src(2, 2), dst(3, 3);
    Number(src);
    dst.GridRegionOp(DS_CELL_ADD, &src, 0, 0, 1, 1, -1, 2);   // only (1, 0) lands, at (0, 2)
    EXPECT_EQ(Cells(dst), "0 0 0|0 0 0|1 0 0|");
    dst.GridRegionOp(DS_CELL_SET, &src, 0, 0, 1, 1, INT32_MIN, INT32_MAX);
    EXPECT_EQ(Cells(dst), "0 0 0|0 0 0|1 0 0|");
}

TEST_F(Grid, ExtremesMeansAndSearches)
{
    CDsGrid g(3, 1);
    g.Cell(0, 0) = DynValue_Real(3);
    g.Cell(1, 0) = DynValue_Real(7);
    g.Cell(2, 0) = DynValue_Real(7.000000001);
    Value best;
    g.GetMax(best.v, 0, 0, 2, 0);
    EXPECT_EQ(best.v.real, 7.0) << "ties keep the first cell";
    g.GetMin(best.v, 0, 0, 2, 0);
    EXPECT_EQ(best.v.real, 3.0);
    EXPECT_DOUBLE_EQ(g.GetSum(0, 0, 2, 0), 17.000000001);
    EXPECT_EQ(g.ValueX(0, 0, 2, 0, Value(7)), 1.0);
    EXPECT_EQ(g.ValueX(0, 0, 2, 0, Value(8)), -1.0);
    EXPECT_EQ(g.ValueY(0, 0, 2, 0, Value(8)), -1.0);
    EXPECT_EQ(g.ValueExists(0, 0, 2, 0, Value(3)), 1.0);
    EXPECT_EQ(g.ValueDiskExists(0, 0, 0.5, Value(7)), 0.0);
    EXPECT_EQ(g.ValueDiskX(1, 0, 0.5, Value(7)), 1.0);

    // Cells (1, 0) and (0, 1) tie within the tolerance: column by column, (0, 1) is met first.
    CDsGrid square(2, 2);
    square.Cell(0, 0) = DynValue_Real(3);
    square.Cell(1, 0) = DynValue_Real(7.000000001);
    square.Cell(0, 1) = DynValue_Real(7);
    square.Cell(1, 1) = DynValue_Real(1);
    square.GetMax(best.v, 0, 0, 1, 1);
    EXPECT_EQ(best.v.real, 7.0) << "ties keep the first cell, column by column";
    EXPECT_EQ(square.ValueX(0, 0, 1, 1, Value(7)), 0.0);
    EXPECT_EQ(square.ValueY(0, 0, 1, 1, Value(7)), 1.0);
    square.GetDiskMax(best.v, 0.5, 0.5, 1.0);
    EXPECT_EQ(best.v.real, 7.0);

    Value untouched(42);
    CDsGrid empty(0, 0);
    empty.GetMax(untouched.v, 0, 0, 5, 5);
    EXPECT_EQ(untouched.v.real, 42.0);

    CDsGrid words(2, 1);
    words.Clear(Value("w"));
    EXPECT_EQ(words.GetMean(0, 0, 1, 0), 0.0);
    words.Cell(1, 0).Destroy();
    words.Cell(1, 0) = DynValue_Real(4);
    EXPECT_EQ(words.GetMean(0, 0, 1, 0), 4.0);
    EXPECT_EQ(words.GetDiskMean(0, 0, 5), 4.0);

    const std::string warning = "Warning:: ds_grid_get_max called on grid with mix of strings and numerical values\n";
    words.GetMax(best.v, 0, 0, 1, 0);
    EXPECT_EQ(CountPrinted(warning), 1);
    g_DsGridChecked = false;
    words.GetMax(best.v, 0, 0, 1, 0);
    EXPECT_EQ(CountPrinted(warning), 1);
    words.GetDiskMin(best.v, 0, 0, 5);
    EXPECT_FALSE(Printed("Warning:: ds_grid_get_disk_min called on grid with mix of strings and numerical values\n"));
}

TEST_F(Grid, SizesResizeAndRefusals)
{
    CDsGrid g(3, 3);
    Number(g);
    SetText(g, 1, 1, "mid");
    EXPECT_TRUE(g.Resize(2, 4));
    EXPECT_EQ(Cells(g), "0 1|10 mid|20 21|0 0|");

    EXPECT_FALSE(g.SetSize(-2, -3));
    EXPECT_FALSE(g.Resize(-1, 5));
    EXPECT_FALSE(g.SetSize(65536, 65536));
    EXPECT_FALSE(CDsGrid::SizeAllowed(INT32_MAX, 2));
    EXPECT_TRUE(CDsGrid::SizeAllowed(INT32_MAX, 1));
    EXPECT_EQ(Cells(g), "0 1|10 mid|20 21|0 0|") << "a refused size changes nothing";

    CDsGrid bad(-4, 5);
    EXPECT_EQ(bad.m_width, 0);
    EXPECT_EQ(bad.m_cells, nullptr);

    CDsGrid copy(1, 1);
    copy.Copy(&g);
    EXPECT_EQ(Cells(copy), Cells(g));
    EXPECT_TRUE(g.SetSize(0, 5));
    EXPECT_EQ(g.m_cells, nullptr);
    EXPECT_EQ(g.m_height, 5);
}

TEST_F(Grid, SortingMovesWholeRows)
{
    CDsGrid g(2, 4);
    const char* names[] = {"d", "b", "a", "c"};
    double keys[] = {4, 2, 1, 3};
    for (int32_t y = 0; y < 4; ++y) {
        g.Cell(0, y) = DynValue_Real(keys[y]);
        SetText(g, 1, y, names[y]);
    }
    g.SortColumn(5, 1);
    EXPECT_EQ(Cells(g), "4 d|2 b|1 a|3 c|");
    g.SortColumn(0, 1);
    EXPECT_EQ(Cells(g), "1 a|2 b|3 c|4 d|");
    g.SortColumn(1, -1);
    EXPECT_EQ(Cells(g), "4 d|3 c|2 b|1 a|");

    // Mixed kinds compare inconsistently; the sort must still stay inside the grid.
    CDsGrid mixed(1, 64);
    for (int32_t y = 0; y < 64; ++y) {
        if (y % 3 == 0)
            SetText(mixed, 0, y, "x");
        else
            mixed.Cell(0, y) = DynValue_Real(y % 5);
    }
    mixed.SortColumn(0, 1);
    mixed.Shuffle();
    int strings = 0;
    for (int32_t y = 0; y < 64; ++y)
        strings += mixed.Cell(0, y).Kind() == KIND_STRING;
    EXPECT_EQ(strings, 22);
}

// The shuffle draws x1, x2, y1, y2 in that order, width x height x 8 times, and swaps the two cells;
// replayed from the same seed, the draws give the one arrangement the grid must end in.
TEST_F(Grid, ShuffleSwapsTheCellsOfItsDrawsInOrder)
{
    for (const auto& [width, height] : {std::pair{3, 2}, std::pair{2, 5}}) {
        CDsGrid g(width, height);
        Number(g);
        const std::string numbered = Cells(g);
        std::vector<std::vector<int>> expected(static_cast<size_t>(width), std::vector<int>(static_cast<size_t>(height)));
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                expected[size_t(x)][size_t(y)] = x + 10 * y;
        Random_Seed(1234);
        for (int n = width * height * 8; n > 0; --n) {
            const uint32_t x1 = Random_Int(width), x2 = Random_Int(width);
            const uint32_t y1 = Random_Int(height), y2 = Random_Int(height);
            std::swap(expected[x1][y1], expected[x2][y2]);
        }
        Random_Seed(1234);
        g.Shuffle();
        std::string want;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                want += std::to_string(expected[size_t(x)][size_t(y)]) + (x + 1 < width ? " " : "");
            want += "|";
        }
        EXPECT_EQ(Cells(g), want) << width << " x " << height;
        EXPECT_NE(want, numbered) << "the draws moved cells";
    }
}
