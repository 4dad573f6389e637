// Motion planning grids: the grid table, the cell operations, the breadth-first search over one
// shared ring buffer, the path it writes, the debug drawing and the copy into a ds_grid.
#include "engine/Motion/Motion_Grid.h"

#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Data_Structures/Ds_Grid.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Graphics/Graphics_Draw.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Path/Path_Main.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Sprite/Sprite_Main.h"

#include <algorithm>
#include <cstring>

namespace {

CMotionGrid** g_Grids = nullptr;
int32_t g_GridCount = 0;

// The search queue: a ring of cell numbers whose capacity is a power of two.
struct CellQueue {
    int32_t* items = nullptr;
    int32_t capacity = 0;
    int32_t read = 0;
    int32_t write = 0;
    int32_t length = 0;

    void Empty() { read = write = length = 0; }
    void Push(int32_t cell)
    {
        if (capacity == 0 || length + 1 >= capacity)
            Grow();
        items[write] = cell;
        write = (write + 1) & (capacity - 1);
        ++length;
    }
    int32_t Pop()
    {
        const int32_t cell = items[read];
        read = (read + 1) & (capacity - 1);
        --length;
        return cell;
    }
    void Grow()
    {
        const int32_t grown = capacity == 0 ? 4096 : capacity * 2;
        auto* bigger = static_cast<int32_t*>(MEM_ALLOC(sizeof(int32_t) * size_t(grown)));
        for (int32_t i = 0; i < length; ++i)
            bigger[i] = items[(read + i) & (capacity - 1)];
        MEM_FREE(items);
        items = bigger;
        capacity = grown;
        read = 0;
        write = length;
    }
    void Free()
    {
        MEM_FREE(items);
        *this = CellQueue{};
    }
};
CellQueue g_Queue;

CMotionGrid* Grid(int32_t id)
{
    return id >= 0 && id < g_GridCount ? g_Grids[id] : nullptr;
}

void SetRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value)
{
    CMotionGrid* g = Grid(id);
    if (!g)
        return;
    const int32_t c0 = std::max(g->Column(std::min(x1, x2)), 0);
    const int32_t c1 = std::min(g->Column(std::max(x1, x2)), g->hcells - 1);
    const int32_t r0 = std::max(g->Row(std::min(y1, y2)), 0);
    const int32_t r1 = std::min(g->Row(std::max(y1, y2)), g->vcells - 1);
    for (int32_t c = c0; c <= c1; ++c) {
        for (int32_t r = r0; r <= r1; ++r)
            g->Cell(c, r) = value;
    }
}

bool PointInside(const CMotionGrid* g, int32_t x, int32_t y)
{
    return x >= g->left && x < g->left + g->hcells * g->cellWidth && y >= g->top &&
           y < g->top + g->vcells * g->cellHeight;
}

// The walk back tries left, right, up, down, then the diagonals down-left, down-right, up-left,
// up-right.
constexpr int32_t kBackSteps[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};

void WritePath(CMotionGrid* g, CPath* path, int32_t startCell, int32_t goalCell, int32_t xstart, int32_t ystart,
               int32_t xgoal, int32_t ygoal, bool diagonals)
{
    // Collected goal first, then reversed into the path.
    int32_t count = 0, capacity = 16;
    auto* xs = static_cast<float*>(MEM_ALLOC(sizeof(float) * size_t(capacity)));
    auto* ys = static_cast<float*>(MEM_ALLOC(sizeof(float) * size_t(capacity)));
    auto add = [&](float x, float y) {
        if (count == capacity) {
            capacity *= 2;
            xs = static_cast<float*>(MEM_REALLOC(xs, sizeof(float) * size_t(capacity)));
            ys = static_cast<float*>(MEM_REALLOC(ys, sizeof(float) * size_t(capacity)));
        }
        xs[count] = x;
        ys[count] = y;
        ++count;
    };
    add(float(xgoal), float(ygoal));
    int32_t column = goalCell / g->vcells, row = goalCell % g->vcells;
    while (column * g->vcells + row != startCell) {
        const int32_t value = g->Cell(column, row);
        bool moved = false;
        for (int32_t k = 0; k < (diagonals ? 8 : 4) && !moved; ++k) {
            const int32_t c = column + kBackSteps[k][0], r = row + kBackSteps[k][1];
            if (g->Inside(c, r) && g->Cell(c, r) == value - 1) {
                column = c;
                row = r;
                moved = true;
            }
        }
        if (!moved || column * g->vcells + row == startCell)
            break;
        add(float(g->left + g->cellWidth / 2 + column * g->cellWidth),
            float(g->top + g->cellHeight / 2 + row * g->cellHeight));
    }
    add(float(xstart), float(ystart));
    std::reverse(xs, xs + count);
    std::reverse(ys, ys + count);
    path->Clear();
    path->SetKind(0);
    path->SetClosed(false);
    path->AddPoints(count, xs, ys, 100);
    MEM_FREE(xs);
    MEM_FREE(ys);
}

} // namespace

CMotionGrid::CMotionGrid(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth,
                         int32_t cellHeight)
    : left(left), top(top), cellWidth(cellWidth), cellHeight(cellHeight), hcells(std::max(hcells, 0)),
      vcells(std::max(vcells, 0))
{
    cellCount = this->hcells * this->vcells;
    cells = static_cast<int32_t*>(MEM_ALLOC(sizeof(int32_t) * size_t(std::max(cellCount, 1))));
}

CMotionGrid::~CMotionGrid()
{
    MEM_FREE(cells);
}

int32_t MotionGrid_Create(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth,
                          int32_t cellHeight)
{
    int32_t id = 0;
    while (id < g_GridCount && g_Grids[id])
        ++id;
    if (id == g_GridCount) {
        g_Grids = static_cast<CMotionGrid**>(MEM_REALLOC(g_Grids, sizeof(CMotionGrid*) * size_t(g_GridCount + 1)));
        ++g_GridCount;
    }
    g_Grids[id] = new CMotionGrid(left, top, hcells, vcells, cellWidth, cellHeight);
    return id;
}

void MotionGrid_Destroy(int32_t grid)
{
    if (CMotionGrid* g = Grid(grid)) {
        delete g;
        g_Grids[grid] = nullptr;
    }
}

void MotionGrid_ClearAll(int32_t grid)
{
    if (CMotionGrid* g = Grid(grid))
        std::fill(g->cells, g->cells + g->cellCount, 0);
}

void MotionGrid_ClearCell(int32_t grid, int32_t x, int32_t y)
{
    CMotionGrid* g = Grid(grid);
    if (g && g->Inside(x, y))
        g->Cell(x, y) = 0;
}

void MotionGrid_AddCell(int32_t grid, int32_t x, int32_t y)
{
    CMotionGrid* g = Grid(grid);
    if (g && g->Inside(x, y))
        g->Cell(x, y) = -1;
}

int32_t MotionGrid_GetCell(int32_t grid, int32_t x, int32_t y)
{
    CMotionGrid* g = Grid(grid);
    return g && g->Inside(x, y) ? g->Cell(x, y) : -1;
}

void MotionGrid_ClearRectangle(int32_t grid, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    SetRectangle(grid, x1, y1, x2, y2, 0);
}

void MotionGrid_AddRectangle(int32_t grid, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    SetRectangle(grid, x1, y1, x2, y2, -1);
}

void MotionGrid_AddInstances(int32_t grid, CGameInstance* instance, bool precise)
{
    CMotionGrid* g = Grid(grid);
    if (!g || !instance)
        return;
    if (instance->flags & INSTANCE_BBOX_DIRTY)
        Compute_BoundingBox(instance, true);
    const int32_t c0 = std::max(g->Column(instance->bbox_left), 0);
    const int32_t c1 = std::min(g->Column(instance->bbox_right), g->hcells - 1);
    const int32_t r0 = std::max(g->Row(instance->bbox_top), 0);
    const int32_t r1 = std::min(g->Row(instance->bbox_bottom), g->vcells - 1);
    const CSprite* sprite = Sprite_GetSprite(instance->sprite_index);
    const bool outright = !precise && (instance->mask_index >= 0 || !sprite || !sprite->rotatedRect);
    for (int32_t c = c0; c <= c1; ++c) {
        for (int32_t r = r0; r <= r1; ++r) {
            int32_t& cell = g->Cell(c, r);
            if (outright) {
                cell = -1;
                continue;
            }
            if (cell != 0)
                continue;
            const double x = g->left + c * g->cellWidth, y = g->top + r * g->cellHeight;
            if (instance->CollidesWithRectangle(true, x, y, x + g->cellWidth - 1, y + g->cellHeight - 1))
                cell = -1;
        }
    }
}

int32_t MotionGrid_Path(int32_t grid, CPath* path, int32_t xstart, int32_t ystart, int32_t xgoal, int32_t ygoal,
                        bool diagonals)
{
    CMotionGrid* g = Grid(grid);
    if (!g || !path)
        return 0;
    g_Queue.Empty();
    if (!PointInside(g, xstart, ystart) || !PointInside(g, xgoal, ygoal))
        return 0;
    const int32_t sc = g->Column(xstart), sr = g->Row(ystart), gc = g->Column(xgoal), gr = g->Row(ygoal);
    if (g->Cell(sc, sr) != 0 || g->Cell(gc, gr) != 0)
        return 0;
    const int32_t startCell = sc * g->vcells + sr, goalCell = gc * g->vcells + gr;
    g->Cell(sc, sr) = 1;
    g_Queue.Push(startCell);
    int32_t found = 0;
    const int32_t vcells = g->vcells, hcells = g->hcells;
    int32_t* cells = g->cells;
    while (g_Queue.length > 0) {
        const int32_t cell = g_Queue.Pop();
        if (cell == goalCell) {
            WritePath(g, path, startCell, goalCell, xstart, ystart, xgoal, ygoal, diagonals);
            found = 1;
            break;
        }
        const int32_t c = cell / vcells, r = cell - c * vcells;
        const int32_t next = cells[cell] + 1;
        // Which neighbours are free and unvisited, noted before any of them is marked.
        const bool left = c > 0 && cells[cell - vcells] == 0;
        const bool right = c + 1 < hcells && cells[cell + vcells] == 0;
        const bool up = r > 0 && cells[cell - 1] == 0;
        const bool down = r + 1 < vcells && cells[cell + 1] == 0;
        auto visit = [&](int32_t n) {
            cells[n] = next;
            g_Queue.Push(n);
        };
        if (left)
            visit(cell - vcells);
        if (right)
            visit(cell + vcells);
        if (up)
            visit(cell - 1);
        if (down)
            visit(cell + 1);
        if (!diagonals)
            continue;
        const int32_t pairs[4][2] = {{down && left, cell - vcells + 1},
                                     {up && left, cell - vcells - 1},
                                     {down && right, cell + vcells + 1},
                                     {up && right, cell + vcells - 1}};
        for (const auto& pair : pairs) {
            if (pair[0] && cells[pair[1]] == 0)
                visit(pair[1]);
        }
    }
    for (int32_t i = 0; i < g->cellCount; ++i) {
        if (g->cells[i] > 0)
            g->cells[i] = 0;
    }
    return found;
}

void MotionGrid_Draw(int32_t grid)
{
    CMotionGrid* g = Grid(grid);
    if (!g)
        return;
    for (int32_t c = 0; c < g->hcells; ++c) {
        for (int32_t r = 0; r < g->vcells; ++r) {
            const uint32_t colour = g->Cell(c, r) < 0 ? 0x0000FF : 0x008000;
            const float x = float(g->left + c * g->cellWidth), y = float(g->top + r * g->cellHeight);
            Draw_RectangleColour(colour, colour, colour, colour, false, x, y, x + float(g->cellWidth),
                                 y + float(g->cellHeight));
        }
    }
}

void MotionGrid_ToDsGrid(int32_t grid, int32_t dsGrid)
{
    CMotionGrid* g = Grid(grid);
    CDsGrid* d = g_DsGridTable.Get(dsGrid);
    if (!g || !d) {
        Error_ShowRuntime("Invalid source or destination grid", false);
        return;
    }
    if (d->m_width != g->hcells || d->m_height != g->vcells) {
        Error_ShowRuntime("Error, grid sizes do not match (mp_grid_to_ds_grid) ", false);
        return;
    }
    for (int32_t r = 0; r < g->vcells; ++r) {
        for (int32_t c = 0; c < g->hcells; ++c) {
            DynValue& cell = d->Cell(c, r);
            cell.Destroy();
            cell = DynValue_Real(g->Cell(c, r));
        }
    }
}

int32_t MotionGrid_Count()
{
    return g_GridCount;
}

void MotionGrid_FreeAll()
{
    for (int32_t i = 0; i < g_GridCount; ++i)
        delete g_Grids[i];
    MEM_FREE(g_Grids);
    g_Grids = nullptr;
    g_GridCount = 0;
    g_Queue.Free();
}
