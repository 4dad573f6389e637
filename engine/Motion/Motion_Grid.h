// Motion planning grids: a rectangle of the room cut into equal cells, each free (0) or blocked
// (-1), and a breadth-first search through the free cells that writes its route into a path.
#pragma once

#include <cstdint>

class CGameInstance;
class CPath;

class CMotionGrid {
public:
    CMotionGrid(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth, int32_t cellHeight);
    virtual ~CMotionGrid();
    CMotionGrid(const CMotionGrid&) = delete;
    CMotionGrid& operator=(const CMotionGrid&) = delete;

    bool Inside(int32_t column, int32_t row) const { return column >= 0 && column < hcells && row >= 0 && row < vcells; }
    int32_t& Cell(int32_t column, int32_t row) { return cells[column * vcells + row]; }
    int32_t Column(int32_t x) const { return cellWidth != 0 ? (x - left) / cellWidth : 0; }
    int32_t Row(int32_t y) const { return cellHeight != 0 ? (y - top) / cellHeight : 0; }

    int32_t left, top;
    int32_t cellWidth, cellHeight;
    int32_t hcells, vcells;
    int32_t* cells;
    int32_t cellCount;
};

int32_t MotionGrid_Create(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth,
                          int32_t cellHeight);
void MotionGrid_Destroy(int32_t grid);
void MotionGrid_ClearAll(int32_t grid);
void MotionGrid_ClearCell(int32_t grid, int32_t x, int32_t y);
void MotionGrid_AddCell(int32_t grid, int32_t x, int32_t y);
// -1 blocked, 0 free; -1 too for a missing grid or a cell outside it.
int32_t MotionGrid_GetCell(int32_t grid, int32_t x, int32_t y);
void MotionGrid_ClearRectangle(int32_t grid, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void MotionGrid_AddRectangle(int32_t grid, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void MotionGrid_AddInstances(int32_t grid, CGameInstance* instance, bool precise);
// Answers 1 when a route was found (and written into the path), else 0 with the path unchanged.
int32_t MotionGrid_Path(int32_t grid, CPath* path, int32_t xstart, int32_t ystart, int32_t xgoal, int32_t ygoal,
                        bool diagonals);
void MotionGrid_Draw(int32_t grid);
void MotionGrid_ToDsGrid(int32_t grid, int32_t dsGrid);
int32_t MotionGrid_Count();
void MotionGrid_FreeAll();
