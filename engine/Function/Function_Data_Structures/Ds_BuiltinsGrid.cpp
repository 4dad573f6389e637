// The grid built-ins, the checked and quiet cell accessors, the grid's direct entries and the
// filling of a grid from CSV lines.
#include "engine/Function/Function_Data_Structures/Ds_Builtins.h"
#include "engine/Function/Function_Data_Structures/Ds_BuiltinsCommon.h"
#include "engine/Function/Function_Data_Structures/Ds_Grid.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Csv.h"

#include <string>

namespace {

// Coordinates of the cell accessors, read before the handle is looked at.
struct CellArgs {
    int32_t handle, x, y;
};

CellArgs ReadCell(const DynValue* args)
{
    return {QVGI32(args, 0), QVGI32(args, 1), QVGI32(args, 2)};
}

// The checked store: reports a bad handle, prints bad coordinates, stores nothing then.
DynValue* CheckedCell(const CellArgs& a, const char* action)
{
    CDsGrid* grid = g_DsGridTable.Get(a.handle);
    if (!grid) {
        Ds_ReportMissing();
        return nullptr;
    }
    if (!grid->Inside(a.x, a.y)) {
        DebugOutput("Grid %d, index out of bounds %s [%d,%d] - size is [%d,%d]\n", a.handle, action, a.x, a.y,
                    grid->m_width, grid->m_height);
        return nullptr;
    }
    return &grid->Cell(a.x, a.y);
}

// With checked mode off the accessors still refuse what lies outside, without a word.
DynValue* QuietCell(const CellArgs& a)
{
    CDsGrid* grid = g_DsGridTable.Get(a.handle);
    return grid && grid->Inside(a.x, a.y) ? &grid->Cell(a.x, a.y) : nullptr;
}

void ds_grid_set_checked(DS_BUILTIN_ARGS)
{
    CellArgs a = ReadCell(args);
    if (DynValue* cell = CheckedCell(a, "writing"))
        Ds_Store(*cell, args[3]);
}

void ds_grid_set_quiet(DS_BUILTIN_ARGS)
{
    if (DynValue* cell = QuietCell(ReadCell(args)))
        Ds_Store(*cell, args[3]);
}

void ds_grid_get_checked(DS_BUILTIN_ARGS)
{
    CellArgs a = ReadCell(args);
    Ds_SetCopy(result, CheckedCell(a, "reading"));
}

void ds_grid_get_quiet(DS_BUILTIN_ARGS)
{
    Ds_SetCopy(result, QuietCell(ReadCell(args)));
}

struct Rect {
    int32_t x1, y1, x2, y2;
};

Rect ReadRect(const DynValue* args, int32_t n)
{
    return {QVGI32(args, n), QVGI32(args, n + 1), QVGI32(args, n + 2), QVGI32(args, n + 3)};
}

struct Disk {
    double x, y, r;
};

Disk ReadDisk(const DynValue* args, int32_t n)
{
    return {QVGR(args, n), QVGR(args, n + 1), QVGR(args, n + 2)};
}

// The grid of argument 0 once the numeric arguments are read.
CDsGrid* GridOf(int32_t handle)
{
    CDsGrid* grid = g_DsGridTable.Get(handle);
    if (!grid)
        Ds_ReportMissing();
    return grid;
}

void CellOp(DynValue* args, int32_t code)
{
    CellArgs a = ReadCell(args);
    if (CDsGrid* grid = GridOf(a.handle))
        grid->CellOp(a.handle, code, a.x, a.y, args[3]);
}

// The grid of a region built-in with its region, arguments read in order before the handle is
// looked at.
template <typename Body>
void WithRect(DynValue* args, Body body)
{
    int32_t handle = QVGI32(args, 0);
    Rect r = ReadRect(args, 1);
    if (CDsGrid* grid = GridOf(handle))
        body(*grid, r);
}

// The same for a disk built-in.
template <typename Body>
void WithDisk(DynValue* args, Body body)
{
    int32_t handle = QVGI32(args, 0);
    Disk d = ReadDisk(args, 1);
    if (CDsGrid* grid = GridOf(handle))
        body(*grid, d);
}

void RegionOp(DynValue* args, int32_t code)
{
    WithRect(args, [&](CDsGrid& grid, const Rect& r) { grid.RegionOp(code, r.x1, r.y1, r.x2, r.y2, args[5]); });
}

void DiskOp(DynValue* args, int32_t code)
{
    WithDisk(args, [&](CDsGrid& grid, const Disk& d) { grid.DiskOp(code, args[4], d.x, d.y, d.r); });
}

void GridRegionOp(DynValue* args, int32_t code)
{
    int32_t handle = QVGI32(args, 0);
    int32_t sourceHandle = QVGI32(args, 1);
    Rect r = ReadRect(args, 2);
    int32_t x = QVGI32(args, 6);
    int32_t y = QVGI32(args, 7);
    CDsGrid* grid = GridOf(handle);
    CDsGrid* source = grid ? GridOf(sourceHandle) : nullptr;
    if (source)
        grid->GridRegionOp(code, source, r.x1, r.y1, r.x2, r.y2, x, y);
}

} // namespace

void ds_grid_create(DS_BUILTIN_ARGS)
{
    int32_t width = QVGI32(args, 0);
    int32_t height = QVGI32(args, 1);
    Ds_SetReal(result, DsGrid_Create(width, height));
}

int32_t DsGrid_Create(int32_t width, int32_t height)
{
    // A size the grid refuses (a negative side, too many cells) leaves it empty.
    return g_DsGridTable.Insert(new CDsGrid(width, height));
}

void ds_grid_destroy(DS_BUILTIN_ARGS)
{
    Ds_DestroyArgument(g_DsGridTable, args);
}

void ds_grid_copy(DS_BUILTIN_ARGS)
{
    int32_t handle = QVGI32(args, 0);
    int32_t sourceHandle = QVGI32(args, 1);
    CDsGrid* grid = GridOf(handle);
    CDsGrid* source = grid ? GridOf(sourceHandle) : nullptr;
    if (source)
        grid->Copy(source);
}

void ds_grid_resize(DS_BUILTIN_ARGS)
{
    int32_t handle = QVGI32(args, 0);
    int32_t width = QVGI32(args, 1);
    int32_t height = QVGI32(args, 2);
    if (CDsGrid* grid = GridOf(handle))
        grid->Resize(width, height);
}

void ds_grid_width(DS_BUILTIN_ARGS)
{
    Ds_SetReal(result, 0);
    if (CDsGrid* grid = GridOf(QVGI32(args, 0)))
        Ds_SetReal(result, grid->m_width);
}

void ds_grid_height(DS_BUILTIN_ARGS)
{
    Ds_SetReal(result, 0);
    if (CDsGrid* grid = GridOf(QVGI32(args, 0)))
        Ds_SetReal(result, grid->m_height);
}

void ds_grid_clear(DS_BUILTIN_ARGS)
{
    if (CDsGrid* grid = GridOf(QVGI32(args, 0)))
        grid->Clear(args[1]);
}

void ds_grid_set_pre(DS_BUILTIN_ARGS)
{
    CellArgs a = ReadCell(args);
    if (DynValue* cell = CheckedCell(a, "writing")) {
        Ds_Store(*cell, args[3]);
        Ds_SetCopy(result, cell);
    }
}

void ds_grid_set_post(DS_BUILTIN_ARGS)
{
    CellArgs a = ReadCell(args);
    if (DynValue* cell = CheckedCell(a, "writing")) {
        Ds_SetCopy(result, cell);
        Ds_Store(*cell, args[3]);
    }
}

void ds_grid_add(DS_BUILTIN_ARGS) { CellOp(args, DS_CELL_ADD); }
void ds_grid_multiply(DS_BUILTIN_ARGS) { CellOp(args, DS_CELL_MULTIPLY); }
void ds_grid_set_region(DS_BUILTIN_ARGS) { RegionOp(args, DS_CELL_SET); }
void ds_grid_add_region(DS_BUILTIN_ARGS) { RegionOp(args, DS_CELL_ADD); }
void ds_grid_multiply_region(DS_BUILTIN_ARGS) { RegionOp(args, DS_CELL_MULTIPLY); }
void ds_grid_set_disk(DS_BUILTIN_ARGS) { DiskOp(args, DS_CELL_SET); }
void ds_grid_add_disk(DS_BUILTIN_ARGS) { DiskOp(args, DS_CELL_ADD); }
void ds_grid_multiply_disk(DS_BUILTIN_ARGS) { DiskOp(args, DS_CELL_MULTIPLY); }
void ds_grid_set_grid_region(DS_BUILTIN_ARGS) { GridRegionOp(args, DS_CELL_SET); }
void ds_grid_add_grid_region(DS_BUILTIN_ARGS) { GridRegionOp(args, DS_CELL_ADD); }
void ds_grid_multiply_grid_region(DS_BUILTIN_ARGS) { GridRegionOp(args, DS_CELL_MULTIPLY); }

namespace {

// A statistic over a region or disk: a total becomes the real result; a pick writes the cell it
// finds into the result itself.
typedef double (CDsGrid::*RectTotal)(int32_t, int32_t, int32_t, int32_t) const;
typedef void (CDsGrid::*RectPick)(DynValue&, int32_t, int32_t, int32_t, int32_t) const;
typedef double (CDsGrid::*DiskTotal)(double, double, double) const;
typedef void (CDsGrid::*DiskPick)(DynValue&, double, double, double) const;
// Searches for the value of the argument after the region or disk.
typedef double (CDsGrid::*RectSearch)(int32_t, int32_t, int32_t, int32_t, const DynValue&) const;
typedef double (CDsGrid::*DiskSearch)(double, double, double, const DynValue&) const;

void RectStat(DynValue* result, DynValue* args, RectTotal total)
{
    WithRect(args, [&](CDsGrid& grid, const Rect& r) { Ds_SetReal(result, (grid.*total)(r.x1, r.y1, r.x2, r.y2)); });
}

void RectStat(DynValue* result, DynValue* args, RectPick pick)
{
    WithRect(args, [&](CDsGrid& grid, const Rect& r) { (grid.*pick)(*result, r.x1, r.y1, r.x2, r.y2); });
}

void RectStat(DynValue* result, DynValue* args, RectSearch search)
{
    WithRect(args, [&](CDsGrid& grid, const Rect& r) {
        Ds_SetReal(result, (grid.*search)(r.x1, r.y1, r.x2, r.y2, args[5]));
    });
}

void DiskStat(DynValue* result, DynValue* args, DiskTotal total)
{
    WithDisk(args, [&](CDsGrid& grid, const Disk& d) { Ds_SetReal(result, (grid.*total)(d.x, d.y, d.r)); });
}

void DiskStat(DynValue* result, DynValue* args, DiskPick pick)
{
    WithDisk(args, [&](CDsGrid& grid, const Disk& d) { (grid.*pick)(*result, d.x, d.y, d.r); });
}

void DiskStat(DynValue* result, DynValue* args, DiskSearch search)
{
    WithDisk(args, [&](CDsGrid& grid, const Disk& d) { Ds_SetReal(result, (grid.*search)(d.x, d.y, d.r, args[4])); });
}

} // namespace

void ds_grid_get_sum(DS_BUILTIN_ARGS) { RectStat(result, args, &CDsGrid::GetSum); }
void ds_grid_get_max(DS_BUILTIN_ARGS) { RectStat(result, args, &CDsGrid::GetMax); }
void ds_grid_get_min(DS_BUILTIN_ARGS) { RectStat(result, args, &CDsGrid::GetMin); }
void ds_grid_get_mean(DS_BUILTIN_ARGS) { RectStat(result, args, &CDsGrid::GetMean); }
void ds_grid_get_disk_sum(DS_BUILTIN_ARGS) { DiskStat(result, args, &CDsGrid::GetDiskSum); }
void ds_grid_get_disk_min(DS_BUILTIN_ARGS) { DiskStat(result, args, &CDsGrid::GetDiskMin); }
void ds_grid_get_disk_max(DS_BUILTIN_ARGS) { DiskStat(result, args, &CDsGrid::GetDiskMax); }
void ds_grid_get_disk_mean(DS_BUILTIN_ARGS) { DiskStat(result, args, &CDsGrid::GetDiskMean); }
void ds_grid_value_exists(DS_BUILTIN_ARGS) { RectStat(result, args, &CDsGrid::ValueExists); }
void ds_grid_value_x(DS_BUILTIN_ARGS) { RectStat(result, args, &CDsGrid::ValueX); }
void ds_grid_value_y(DS_BUILTIN_ARGS) { RectStat(result, args, &CDsGrid::ValueY); }
void ds_grid_value_disk_exists(DS_BUILTIN_ARGS) { DiskStat(result, args, &CDsGrid::ValueDiskExists); }
void ds_grid_value_disk_x(DS_BUILTIN_ARGS) { DiskStat(result, args, &CDsGrid::ValueDiskX); }
void ds_grid_value_disk_y(DS_BUILTIN_ARGS) { DiskStat(result, args, &CDsGrid::ValueDiskY); }

void ds_grid_shuffle(DS_BUILTIN_ARGS)
{
    if (CDsGrid* grid = GridOf(QVGI32(args, 0)))
        grid->Shuffle();
}

void ds_grid_write(DS_BUILTIN_ARGS)
{
    Ds_WriteArgument(result, g_DsGridTable, args);
}

void ds_grid_read(DS_BUILTIN_ARGS)
{
    int32_t handle = QVGI32(args, 0);
    const char* text = QVGS(args, 1);
    bool legacy = argc > 2 && QVGI32(args, 2) > 0;
    if (CDsGrid* grid = GridOf(handle))
        grid->Read(text, legacy);
}

void ds_grid_sort(DS_BUILTIN_ARGS)
{
    int32_t handle = QVGI32(args, 0);
    int32_t column = QVGI32(args, 1);
    bool ascending = QVGB(args, 2);
    if (CDsGrid* grid = GridOf(handle))
        grid->SortColumn(column, ascending ? 1 : -1);
}

void Ds_SelectGridAccessors(bool checked)
{
    g_DsGridChecked = checked;
    Code_Function_Replace("ds_grid_set", checked ? ds_grid_set_checked : ds_grid_set_quiet);
    Code_Function_Replace("ds_grid_get", checked ? ds_grid_get_checked : ds_grid_get_quiet);
}

void DsGrid_Set(int32_t handle, int32_t x, int32_t y, const DynValue& value)
{
    CellArgs a = {handle, x, y};
    DynValue* cell = g_DsGridChecked ? CheckedCell(a, "writing") : QuietCell(a);
    if (cell)
        Ds_Store(*cell, value);
}

void DsGrid_Get(DynValue* result, int32_t handle, int32_t x, int32_t y)
{
    CellArgs a = {handle, x, y};
    const DynValue* cell = g_DsGridChecked ? CheckedCell(a, "reading") : QuietCell(a);
    if (cell) {
        result->Assign(*cell);
    } else {
        result->Destroy();
        *result = DynValue_Undefined();
    }
}

namespace {

void StoreField(void* context, int column, int row, const char* text, size_t length)
{
    CDsGrid* grid = static_cast<CDsGrid*>(context);
    if (!grid->Inside(column, row))
        return;
    std::string field(text, length);
    Value_SetString(grid->Cell(column, row), field.c_str());
}

} // namespace

bool Csv_FillGrid(char** lines, int32_t lineCount, int32_t gridIndex)
{
    CDsGrid* grid = g_DsGridTable.Get(gridIndex);
    if (!grid)
        return false;
    for (int32_t y = 0; y < lineCount && y < grid->m_height; ++y)
        Csv_ReadLine(lines[y], y, grid->m_width, StoreField, grid);
    return true;
}

void Ds_RegisterGridBuiltins()
{
    Code_Function_Add("ds_grid_create", ds_grid_create, 2);
    Code_Function_Add("ds_grid_destroy", ds_grid_destroy, 1);
    Code_Function_Add("ds_grid_copy", ds_grid_copy, 2);
    Code_Function_Add("ds_grid_resize", ds_grid_resize, 3);
    Code_Function_Add("ds_grid_width", ds_grid_width, 1);
    Code_Function_Add("ds_grid_height", ds_grid_height, 1);
    Code_Function_Add("ds_grid_clear", ds_grid_clear, 2);
    Code_Function_Add("ds_grid_set", ds_grid_set_checked, 4);
    Code_Function_Add("ds_grid_set_pre", ds_grid_set_pre, 4);
    Code_Function_Add("ds_grid_set_post", ds_grid_set_post, 4);
    Code_Function_Add("ds_grid_add", ds_grid_add, 4);
    Code_Function_Add("ds_grid_multiply", ds_grid_multiply, 4);
    Code_Function_Add("ds_grid_set_region", ds_grid_set_region, 6);
    Code_Function_Add("ds_grid_add_region", ds_grid_add_region, 6);
    Code_Function_Add("ds_grid_multiply_region", ds_grid_multiply_region, 6);
    Code_Function_Add("ds_grid_set_disk", ds_grid_set_disk, 5);
    Code_Function_Add("ds_grid_add_disk", ds_grid_add_disk, 5);
    Code_Function_Add("ds_grid_multiply_disk", ds_grid_multiply_disk, 5);
    Code_Function_Add("ds_grid_set_grid_region", ds_grid_set_grid_region, 8);
    Code_Function_Add("ds_grid_add_grid_region", ds_grid_add_grid_region, 8);
    Code_Function_Add("ds_grid_multiply_grid_region", ds_grid_multiply_grid_region, 8);
    Code_Function_Add("ds_grid_get", ds_grid_get_checked, 3);
    Code_Function_Add("ds_grid_get_sum", ds_grid_get_sum, 5);
    Code_Function_Add("ds_grid_get_max", ds_grid_get_max, 5);
    Code_Function_Add("ds_grid_get_min", ds_grid_get_min, 5);
    Code_Function_Add("ds_grid_get_mean", ds_grid_get_mean, 5);
    Code_Function_Add("ds_grid_get_disk_sum", ds_grid_get_disk_sum, 4);
    Code_Function_Add("ds_grid_get_disk_min", ds_grid_get_disk_min, 4);
    Code_Function_Add("ds_grid_get_disk_max", ds_grid_get_disk_max, 4);
    Code_Function_Add("ds_grid_get_disk_mean", ds_grid_get_disk_mean, 4);
    Code_Function_Add("ds_grid_value_exists", ds_grid_value_exists, 6);
    Code_Function_Add("ds_grid_value_x", ds_grid_value_x, 6);
    Code_Function_Add("ds_grid_value_y", ds_grid_value_y, 6);
    Code_Function_Add("ds_grid_value_disk_exists", ds_grid_value_disk_exists, 5);
    Code_Function_Add("ds_grid_value_disk_x", ds_grid_value_disk_x, 5);
    Code_Function_Add("ds_grid_value_disk_y", ds_grid_value_disk_y, 5);
    Code_Function_Add("ds_grid_shuffle", ds_grid_shuffle, 1);
    Code_Function_Add("ds_grid_write", ds_grid_write, 1);
    Code_Function_Add("ds_grid_read", ds_grid_read, 2);
    Code_Function_Add("ds_grid_sort", ds_grid_sort, 3);
}
