// Grids: sizing, the cell operations over rectangles, disks and regions of other grids, the
// area sums, extremes and searches, shuffling and row sorting.
#include "engine/Function/Function_Data_Structures/Ds_Grid.h"

#include "engine/Code/Code_Arguments.h"
#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Colour.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Convert.h"
#include "engine/Support/Support_Random.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

bool g_DsGridChecked = true;

namespace {

// The engine's string test here is the whole kind word.
inline bool IsString(const DynValue& v)
{
    return v.kind == KIND_STRING;
}

inline double AsReal(const DynValue& v)
{
    return v.kind == KIND_REAL ? v.real : DynValue_ToReal(v);
}

// The cells of a rectangle clipped to the grid, corners in either order.
struct Span {
    int32_t x0, x1, y0, y1;
};

Span ClipRect(const CDsGrid& grid, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return {std::max(std::min(x1, x2), 0), std::min(std::max(x1, x2), grid.m_width - 1),
            std::max(std::min(y1, y2), 0), std::min(std::max(y1, y2), grid.m_height - 1)};
}

// Visits the cells of a rectangle, x outside and y inside, until the visitor answers false.
template <typename F>
void VisitRect(const CDsGrid& grid, int32_t x1, int32_t y1, int32_t x2, int32_t y2, F visit)
{
    Span s = ClipRect(grid, x1, y1, x2, y2);
    for (int32_t x = s.x0; x <= s.x1; ++x)
        for (int32_t y = s.y0; y <= s.y1; ++y)
            if (!visit(x, y))
                return;
}

// Visits the cells of a disk in the same order.
template <typename F>
void VisitDisk(const CDsGrid& grid, double cx, double cy, double r, F visit)
{
    int32_t x0 = std::max(Real_ToInt32(std::floor(cx - r)), 0);
    int32_t x1 = std::min(Real_ToInt32(std::ceil(cx + r)), grid.m_width - 1);
    int32_t y0 = std::max(Real_ToInt32(std::floor(cy - r)), 0);
    int32_t y1 = std::min(Real_ToInt32(std::ceil(cy + r)), grid.m_height - 1);
    double r2 = r * r;
    for (int32_t x = x0; x <= x1; ++x) {
        for (int32_t y = y0; y <= y1; ++y) {
            double dx = x - cx;
            double dy = y - cy;
            if (dx * dx + dy * dy <= r2 && !visit(x, y))
                return;
        }
    }
}

// The largest (or smallest) cell of an area: the first one wins ties.
template <typename Visit>
void Extreme(const CDsGrid& grid, DynValue& result, bool largest, const char* warning, Visit visitArea)
{
    const DynValue* best = nullptr;
    bool mixed = false;
    visitArea([&](int32_t x, int32_t y) {
        const DynValue& cell = grid.Cell(x, y);
        if (!best) {
            best = &cell;
            return true;
        }
        if (IsString(*best) != IsString(cell))
            mixed = true;
        int32_t c = DynValue_Compare(*best, cell, false, DsPrecision);
        if (largest ? c < 0 : c > 0)
            best = &cell;
        return true;
    });
    if (mixed && g_DsGridChecked)
        DebugOutput("%s", warning);
    if (best)
        result.Assign(*best);
}

// Sum and mean of the real cells of an area (other kinds are skipped).
template <typename Visit>
double RealSum(const CDsGrid& grid, bool mean, Visit visitArea)
{
    double sum = 0.0;
    int64_t n = 0;
    visitArea([&](int32_t x, int32_t y) {
        const DynValue& cell = grid.Cell(x, y);
        if (cell.kind == KIND_REAL) {
            sum += cell.real;
            ++n;
        }
        return true;
    });
    if (!mean)
        return sum;
    return n > 0 ? sum / double(n) : 0.0;
}

// A cell read for the sum with the typed real getter's rules (its error names the built-in).
double CellNumber(const DynValue& cell)
{
    return QVGR(&cell, 0);
}

enum class Found { Exists, X, Y };

template <typename Visit>
double Search(const CDsGrid& grid, const DynValue& value, Found what, Visit visitArea)
{
    double result = what == Found::Exists ? 0.0 : -1.0;
    visitArea([&](int32_t x, int32_t y) {
        if (DynValue_Compare(grid.Cell(x, y), value, false, DsPrecision) != 0)
            return true;
        result = what == Found::Exists ? 1.0 : (what == Found::X ? x : y);
        return false;
    });
    return result;
}

} // namespace

void DsGrid_ApplyOp(DynValue& cell, int32_t code, const DynValue& value)
{
    switch (code) {
    case DS_CELL_SET:
        Ds_Store(cell, value);
        break;
    case DS_CELL_ADD:
        if (IsString(cell) && IsString(value)) {
            char text[1024];
            const char* a = cell.str && cell.str->text ? cell.str->text : "";
            const char* b = value.str && value.str->text ? value.str->text : "";
            size_t na = std::min(std::strlen(a), sizeof text - 1);
            size_t nb = std::min(std::strlen(b), sizeof text - 1 - na);
            std::memcpy(text, a, na);
            std::memcpy(text + na, b, nb);
            text[na + nb] = '\0';
            Value_SetString(cell, text);
        } else if (IsString(cell) || IsString(value)) {
            Ds_Store(cell, value);
        } else {
            double sum = AsReal(cell) + AsReal(value);
            cell.Destroy();
            cell = DynValue_Real(sum);
        }
        break;
    case DS_CELL_MULTIPLY:
        if (IsString(cell) || IsString(value))
            break;
        {
            double product = AsReal(cell) * AsReal(value);
            cell.Destroy();
            cell = DynValue_Real(product);
        }
        break;
    default:
        break;
    }
}

CDsGrid::CDsGrid(int32_t width, int32_t height)
{
    SetSize(width, height);
}

CDsGrid::~CDsGrid()
{
    Destroy();
}

bool CDsGrid::SizeAllowed(int64_t width, int64_t height)
{
    // Two negative sides would multiply to a positive size, and a large product would wrap.
    return width >= 0 && height >= 0 && (width == 0 || height <= kDsGridMostCells / width);
}

void CDsGrid::Destroy()
{
    int64_t n = int64_t(m_width) * m_height;
    if (m_cells)
        for (int64_t i = 0; i < n; ++i)
            m_cells[i].Destroy();
    MEM_FREE(m_cells);
    m_cells = nullptr;
    m_width = 0;
    m_height = 0;
}

bool CDsGrid::SetSize(int32_t width, int32_t height)
{
    if (!SizeAllowed(width, height))
        return false;
    Destroy();
    m_width = width;
    m_height = height;
    if (width > 0 && height > 0)
        m_cells = static_cast<DynValue*>(MEM_ALLOC(size_t(width) * size_t(height) * sizeof(DynValue)));
    return true;
}

bool CDsGrid::Resize(int32_t width, int32_t height)
{
    if (!SizeAllowed(width, height))
        return false;
    DynValue* oldCells = m_cells;
    int32_t oldWidth = m_width;
    int32_t oldHeight = m_height;
    m_cells = nullptr;
    m_width = 0;
    m_height = 0;
    SetSize(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (x < oldWidth && y < oldHeight)
                Cell(x, y).InitCopy(oldCells[x + int64_t(y) * oldWidth]);
    int64_t n = int64_t(oldWidth) * oldHeight;
    for (int64_t i = 0; oldCells && i < n; ++i)
        oldCells[i].Destroy();
    MEM_FREE(oldCells);
    return true;
}

void CDsGrid::Copy(const CDsGrid* source)
{
    if (!source || source == this)
        return;
    SetSize(source->m_width, source->m_height);
    int64_t n = int64_t(m_width) * m_height;
    for (int64_t i = 0; m_cells && i < n; ++i)
        m_cells[i].InitCopy(source->m_cells[i]);
}

void CDsGrid::Clear(const DynValue& value)
{
    // Copy first: the value may be one of the cells.
    DynValue copy;
    copy.InitCopy(value);
    int64_t n = int64_t(m_width) * m_height;
    for (int64_t i = 0; m_cells && i < n; ++i)
        Ds_Store(m_cells[i], copy);
    copy.Destroy();
}

void CDsGrid::CellOp(int32_t gridId, int32_t code, int32_t x, int32_t y, const DynValue& value)
{
    if (!Inside(x, y)) {
        DebugOutput("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n", gridId, x, y, m_width,
                    m_height);
        return;
    }
    DsGrid_ApplyOp(Cell(x, y), code, value);
}

void CDsGrid::RegionOp(int32_t code, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const DynValue& value)
{
    VisitRect(*this, x1, y1, x2, y2, [&](int32_t x, int32_t y) {
        DsGrid_ApplyOp(Cell(x, y), code, value);
        return true;
    });
}

void CDsGrid::DiskOp(int32_t code, const DynValue& value, double cx, double cy, double r)
{
    VisitDisk(*this, cx, cy, r, [&](int32_t x, int32_t y) {
        DsGrid_ApplyOp(Cell(x, y), code, value);
        return true;
    });
}

void CDsGrid::GridRegionOp(int32_t code, const CDsGrid* source, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                           int32_t x, int32_t y)
{
    Span s = ClipRect(*source, x1, y1, x2, y2);
    // 64-bit: the offsets of extreme arguments do not fit 32 bits.
    int64_t sx0 = s.x0, sx1 = s.x1, sy0 = s.y0, sy1 = s.y1;
    int64_t dx = std::max<int64_t>(x, 0);
    int64_t dy = std::max<int64_t>(y, 0);
    if (x < 0)
        sx0 -= x;
    if (y < 0)
        sy0 -= y;
    int64_t ox = dx - sx0;
    int64_t oy = dy - sy0;
    sx1 = std::min<int64_t>(sx1, m_width - 1 - ox);
    sy1 = std::min<int64_t>(sy1, m_height - 1 - oy);
    if (sx0 > sx1 || sy0 > sy1)
        return;
    // Walk away from the destination so that, on one grid, every source cell is read before
    // it is overwritten.
    bool xDown = dx > sx0;
    bool yDown = dy > sy0;
    for (int64_t i = 0; i <= sx1 - sx0; ++i) {
        int64_t sx = xDown ? sx1 - i : sx0 + i;
        for (int64_t j = 0; j <= sy1 - sy0; ++j) {
            int64_t sy = yDown ? sy1 - j : sy0 + j;
            int64_t tx = sx + ox;
            int64_t ty = sy + oy;
            if (sx < 0 || sx >= source->m_width || sy < 0 || sy >= source->m_height)
                continue;
            if (tx < 0 || tx >= m_width || ty < 0 || ty >= m_height)
                continue;
            DsGrid_ApplyOp(Cell(int32_t(tx), int32_t(ty)), code, source->Cell(int32_t(sx), int32_t(sy)));
        }
    }
}

double CDsGrid::GetSum(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    double sum = 0.0;
    VisitRect(*this, x1, y1, x2, y2, [&](int32_t x, int32_t y) {
        sum += CellNumber(Cell(x, y));
        return true;
    });
    return sum;
}

void CDsGrid::GetMax(DynValue& result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    Extreme(*this, result, true,
            "Warning:: ds_grid_get_max called on grid with mix of strings and numerical values\n",
            [&](auto visit) { VisitRect(*this, x1, y1, x2, y2, visit); });
}

void CDsGrid::GetMin(DynValue& result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    Extreme(*this, result, false,
            "Warning:: ds_grid_get_min called on grid with mix of strings and numerical values\n",
            [&](auto visit) { VisitRect(*this, x1, y1, x2, y2, visit); });
}

double CDsGrid::GetMean(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    return RealSum(*this, true, [&](auto visit) { VisitRect(*this, x1, y1, x2, y2, visit); });
}

double CDsGrid::GetDiskSum(double cx, double cy, double r) const
{
    return RealSum(*this, false, [&](auto visit) { VisitDisk(*this, cx, cy, r, visit); });
}

void CDsGrid::GetDiskMax(DynValue& result, double cx, double cy, double r) const
{
    Extreme(*this, result, true,
            "Warning:: ds_grid_get_max called on grid with mix of strings and numerical values\n",
            [&](auto visit) { VisitDisk(*this, cx, cy, r, visit); });
}

void CDsGrid::GetDiskMin(DynValue& result, double cx, double cy, double r) const
{
    Extreme(*this, result, false,
            "Warning:: ds_grid_get_disk_min called on grid with mix of strings and numerical values\n",
            [&](auto visit) { VisitDisk(*this, cx, cy, r, visit); });
}

double CDsGrid::GetDiskMean(double cx, double cy, double r) const
{
    return RealSum(*this, true, [&](auto visit) { VisitDisk(*this, cx, cy, r, visit); });
}

double CDsGrid::ValueExists(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const DynValue& value) const
{
    return Search(*this, value, Found::Exists, [&](auto visit) { VisitRect(*this, x1, y1, x2, y2, visit); });
}

double CDsGrid::ValueX(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const DynValue& value) const
{
    return Search(*this, value, Found::X, [&](auto visit) { VisitRect(*this, x1, y1, x2, y2, visit); });
}

double CDsGrid::ValueY(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const DynValue& value) const
{
    return Search(*this, value, Found::Y, [&](auto visit) { VisitRect(*this, x1, y1, x2, y2, visit); });
}

double CDsGrid::ValueDiskExists(double cx, double cy, double r, const DynValue& value) const
{
    return Search(*this, value, Found::Exists, [&](auto visit) { VisitDisk(*this, cx, cy, r, visit); });
}

double CDsGrid::ValueDiskX(double cx, double cy, double r, const DynValue& value) const
{
    return Search(*this, value, Found::X, [&](auto visit) { VisitDisk(*this, cx, cy, r, visit); });
}

double CDsGrid::ValueDiskY(double cx, double cy, double r, const DynValue& value) const
{
    return Search(*this, value, Found::Y, [&](auto visit) { VisitDisk(*this, cx, cy, r, visit); });
}

void CDsGrid::Shuffle()
{
    for (int64_t n = int64_t(m_width) * m_height * 8; n > 0; --n) {
        uint32_t x1 = Random_Int(m_width);
        uint32_t x2 = Random_Int(m_width);
        uint32_t y1 = Random_Int(m_height);
        uint32_t y2 = Random_Int(m_height);
        if (x1 != x2 || y1 != y2)
            Ds_SwapBits(Cell(int32_t(x1), int32_t(y1)), Cell(int32_t(x2), int32_t(y2)));
    }
}

void CDsGrid::SortColumn(int32_t column, int32_t direction)
{
    if (column < 0 || column >= m_width || m_height < 2)
        return;
    // A merge sort of row numbers: the tolerance comparison is not a strict weak ordering, and
    // a merge stays inside its ranges whatever the comparison answers.
    std::vector<int32_t> order(static_cast<size_t>(m_height));
    for (int32_t i = 0; i < m_height; ++i)
        order[size_t(i)] = i;
    std::vector<int32_t> work(order.size());
    auto before = [&](int32_t a, int32_t b) {
        return DynValue_Compare(Cell(column, a), Cell(column, b), false, DsPrecision) * direction < 0;
    };
    for (size_t width = 1; width < order.size(); width *= 2) {
        for (size_t lo = 0; lo < order.size(); lo += 2 * width) {
            size_t mid = std::min(lo + width, order.size());
            size_t hi = std::min(lo + 2 * width, order.size());
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
                work[k++] = before(order[j], order[i]) ? order[j++] : order[i++];
            while (i < mid)
                work[k++] = order[i++];
            while (j < hi)
                work[k++] = order[j++];
        }
        order.swap(work);
    }
    // Move every row that changes place once, from a bit copy of the cells. Arrays owned by a
    // moving cell lose the owner link (a later copy gives them one again).
    size_t rowBytes = size_t(m_width) * sizeof(DynValue);
    std::vector<DynValue> saved(size_t(m_width) * size_t(m_height));
    std::memcpy(static_cast<void*>(saved.data()), m_cells, saved.size() * sizeof(DynValue));
    for (int32_t row = 0; row < m_height; ++row) {
        int32_t from = order[size_t(row)];
        if (from == row)
            continue;
        for (int32_t x = 0; x < m_width; ++x) {
            DynValue& cell = m_cells[x + int64_t(from) * m_width];
            if (cell.Kind() == KIND_ARRAY && cell.arr && cell.arr->owner == &cell)
                cell.arr->owner = nullptr;
        }
    }
    for (int32_t row = 0; row < m_height; ++row) {
        int32_t from = order[size_t(row)];
        if (from != row)
            std::memcpy(static_cast<void*>(&m_cells[int64_t(row) * m_width]),
                        &saved[size_t(from) * size_t(m_width)], rowBytes);
    }
}
