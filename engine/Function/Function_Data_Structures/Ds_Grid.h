// Grids: width x height cells of values, row by row, with area operations, searches and sorting.
#pragma once

#include "engine/Code/Code_Value.h"

#include <cstdint>

// What an area operation does to each destination cell with its source value.
enum DsCellOp : int32_t {
    DS_CELL_SET = 1,
    DS_CELL_ADD = 2,
    DS_CELL_MULTIPLY = 3
};

// The engine's checked mode as the grid code sees it (on at start); Ds_SelectGridAccessors
// keeps it. While off, the grid accessors print nothing and the maths do not warn; bounds are
// still tested.
extern bool g_DsGridChecked;

// Largest number of cells a grid may have: cell numbers are 32-bit.
constexpr int64_t kDsGridMostCells = INT32_MAX;

class CDsGrid {
public:
    // A grid of the size (cells real 0); a size that SetSize refuses gives an empty grid.
    CDsGrid(int32_t width, int32_t height);
    ~CDsGrid();
    CDsGrid(const CDsGrid&) = delete;
    CDsGrid& operator=(const CDsGrid&) = delete;

    // Whether the size can be had: no negative side, no more than kDsGridMostCells cells.
    static bool SizeAllowed(int64_t width, int64_t height);
    // Releases every cell, then makes width x height real-0 cells. A refused size changes nothing.
    bool SetSize(int32_t width, int32_t height);
    // Keeps the cells inside both sizes; new cells are real 0. A refused size changes nothing.
    bool Resize(int32_t width, int32_t height);
    void Copy(const CDsGrid* source);
    void Clear(const DynValue& value);
    // Frees every cell and the storage; the size becomes 0 x 0.
    void Destroy();

    bool Inside(int32_t x, int32_t y) const { return x >= 0 && x < m_width && y >= 0 && y < m_height; }
    DynValue& Cell(int32_t x, int32_t y) { return m_cells[x + int64_t(y) * m_width]; }
    const DynValue& Cell(int32_t x, int32_t y) const { return m_cells[x + int64_t(y) * m_width]; }

    void CellOp(int32_t gridId, int32_t code, int32_t x, int32_t y, const DynValue& value);
    void RegionOp(int32_t code, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const DynValue& value);
    void DiskOp(int32_t code, const DynValue& value, double cx, double cy, double r);
    void GridRegionOp(int32_t code, const CDsGrid* source, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t x, int32_t y);

    double GetSum(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void GetMax(DynValue& result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void GetMin(DynValue& result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    double GetMean(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    double GetDiskSum(double cx, double cy, double r) const;
    void GetDiskMax(DynValue& result, double cx, double cy, double r) const;
    void GetDiskMin(DynValue& result, double cx, double cy, double r) const;
    double GetDiskMean(double cx, double cy, double r) const;

    double ValueExists(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const DynValue& value) const;
    double ValueX(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const DynValue& value) const;
    double ValueY(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const DynValue& value) const;
    double ValueDiskExists(double cx, double cy, double r, const DynValue& value) const;
    double ValueDiskX(double cx, double cy, double r, const DynValue& value) const;
    double ValueDiskY(double cx, double cy, double r, const DynValue& value) const;

    void Shuffle();
    // Reorders whole rows by one column; direction 1 ascending, -1 descending.
    void SortColumn(int32_t column, int32_t direction);

    void Write(char** outText) const;
    bool Read(const char* text, bool legacy);

    DynValue* m_cells = nullptr;   // null when either side is 0
    int32_t m_width = 0;
    int32_t m_height = 0;
};

// Applies a DsCellOp code to one cell with a value.
void DsGrid_ApplyOp(DynValue& cell, int32_t code, const DynValue& value);
