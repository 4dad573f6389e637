// Debug drawing: lists, arrays and grids dumped as text with the current font, colour and
// alignment; and a surface emptied to transparent through the counted target wrappers.
#include "game/scripts/DebugDraw.h"

#include "game/scripts/Surfaces.h"

namespace game {
namespace {

QXS_BUILTIN(string);
QXS_BUILTIN(string_height);
QXS_BUILTIN(string_hash_to_newline);
QXS_BUILTIN(draw_text);
QXS_BUILTIN(draw_clear_alpha);
QXS_BUILTIN(ds_list_size);
QXS_BUILTIN(ds_list_find_value);
QXS_BUILTIN(array_length_1d);
QXS_BUILTIN(ds_grid_width);
QXS_BUILTIN(ds_grid_height);
QXS_BUILTIN(ds_grid_get);

} // namespace

// (x, y, list): one line per entry, each below the last by its own height.
QXS_SCRIPT(DrawList)
{
    QXS_LINE(); Value dx = arg(0), dy = arg(1), list = arg(2);
    QXS_LINE(); Value n = ds_list_size(list);
    QXS_LINE(); for (Value i = 0; i < n; i += 1) {
        QXS_LINE(); Value text = string_hash_to_newline(Value("[") + string(i) + "] " + string(ds_list_find_value(list, i)));
        QXS_LINE(); draw_text(dx, dy, text);
        QXS_LINE(); dy += string_height(text);
    }
    return 0;
}

// (x, y, a): row 0, ten pixels a line.
QXS_SCRIPT(DrawArray)
{
    QXS_LINE(); Value dx = arg(0), dy = arg(1), a = arg(2);
    QXS_LINE(); Value n = array_length_1d(a);
    QXS_LINE(); for (Value i = 0; i < n; i += 1)
        draw_text(dx, dy + i * 10, string_hash_to_newline(string(i) + ": " + string(a[i])));
    return 0;
}

// (grid, x, y): every cell, row by row, on a 16-pixel pitch.
QXS_SCRIPT(draw_grid)
{
    QXS_LINE(); Value grid = arg(0), dx = arg(1), dy = arg(2);
    QXS_LINE(); Value w = ds_grid_width(grid), h = ds_grid_height(grid);
    QXS_LINE(); for (Value j = 0; j < h; j += 1) {
        QXS_LINE(); for (Value i = 0; i < w; i += 1)
            draw_text(dx + i * 16, dy + j * 16, string_hash_to_newline(string(ds_grid_get(grid, i, j))));
    }
    return 0;
}

// (surface): fully transparent.
QXS_SCRIPT(surface_clean)
{
    QXS_LINE(); surface_set_target_dbg(arg(0));
    QXS_LINE(); draw_clear_alpha(0, 0);
    QXS_LINE(); surface_reset_target_dbg();
    return 0;
}

} // namespace game
