// Arrays and lists. None of these changes its argument: every result is a new array or a plain value.
#include "game/scripts/Arrays.h"

#include "game/scripts/FrameHelpers.h"

namespace game {
namespace {

QXS_BUILTIN(is_array);
QXS_BUILTIN(array_length_1d);
QXS_BUILTIN(array_length_2d);
QXS_BUILTIN(array_height_2d);
QXS_BUILTIN(ds_list_create);
QXS_BUILTIN(ds_list_add);
QXS_BUILTIN(ds_list_find_index);
QXS_BUILTIN(ds_list_find_value);
QXS_BUILTIN(ds_list_size);
QXS_BUILTIN(ds_list_destroy);

} // namespace

// The array literal: element i is argument i; no arguments give the undefined value.
QXS_SCRIPT(Array)
{
    QXS_LINE(); Value a;
    QXS_LINE(); for (int32_t i = 0; i < argument_count(); ++i) a.Set(i, arg(i));
    return a;
}

QXS_SCRIPT(ArrayEquals)
{
    QXS_LINE(); Value a = arg(0), b = arg(1);
    QXS_LINE(); if (!is_array(a) && !is_array(b)) return a == b ? 1 : 0;
    QXS_LINE(); if (!is_array(a) || !is_array(b)) return 0;
    QXS_LINE(); Value n = array_length_1d(a);
    QXS_LINE(); if (n != array_length_1d(b)) return 0;
    QXS_LINE(); for (Value i = 0; i < n; i += 1) {
        QXS_LINE(); if (a[i] != b[i]) return 0;
    }
    return 1;
}

QXS_SCRIPT(ArrayCopy)
{
    QXS_LINE(); Value a = arg(0);
    QXS_LINE(); Value result = 0;
    QXS_LINE(); Value n = array_length_1d(a);
    QXS_LINE(); for (Value i = 0; i < n; i += 1) result.Set(i, a[i]);
    return result;
}

QXS_SCRIPT(array_find_index)
{
    QXS_LINE(); Value a = arg(0), v = arg(1);
    QXS_LINE(); Value n = array_length_1d(a);
    QXS_LINE(); for (Value i = 0; i < n; i += 1) {
        QXS_LINE(); if (a[i] == v) return i;
    }
    return -1;
}

QXS_SCRIPT(array_choose)
{
    QXS_LINE(); Value a = arg(0);
    QXS_LINE(); if (!is_array(a)) return -999999;
    QXS_LINE(); return a[dice(array_length_1d(a))];
}

QXS_SCRIPT(ArrayPick)
{
    QXS_LINE(); Value a = arg(0);
    QXS_LINE(); return a[dice(array_length_1d(a))];
}

// (a, which): which is one position or an array of positions.
QXS_SCRIPT(array_delete)
{
    QXS_LINE(); Value a = arg(0), which = arg(1);
    QXS_LINE(); bool byList = bool(is_array(which));
    QXS_LINE(); Value result = -999999;
    QXS_LINE(); Value n = 0;
    QXS_LINE(); Value length = array_length_1d(a);
    QXS_LINE(); for (Value i = 0; i < length; i += 1) {
        QXS_LINE(); bool drop = false;
        QXS_LINE(); if (!byList) {
            drop = i == which;
        } else {
            QXS_LINE(); Value m = array_length_1d(which);
            QXS_LINE(); for (Value k = 0; k < m && !drop; k += 1) drop = i == which[k];
        }
        QXS_LINE(); if (!drop) {
            QXS_LINE(); result.Set(n, a[i]);
            QXS_LINE(); n += 1;
        }
    }
    return result;
}

// (a, rows, [perRowLength]): rows is one row index or an array of them; without perRowLength every
// kept row keeps its own length, with 0 every row is copied at the length of row 0.
QXS_SCRIPT(array_delete_2d)
{
    QXS_LINE(); Value a = arg(0), rows = arg(1);
    QXS_LINE(); bool byList = bool(is_array(rows));
    QXS_LINE(); Value list = -1;
    QXS_LINE(); if (byList) {
        QXS_LINE(); list = ds_list_create();
        QXS_LINE(); Value m = array_length_1d(rows);
        QXS_LINE(); for (Value k = 0; k < m; k += 1) ds_list_add(list, rows[k]);
    }
    QXS_LINE(); Value perRowLength = 1;
    QXS_LINE(); if (argument_count() > 2) perRowLength = arg(2);
    QXS_LINE(); Value h = array_height_2d(a);
    QXS_LINE(); Value width = 0;
    QXS_LINE(); if (!perRowLength && h > 0) width = array_length_2d(a, 0);
    QXS_LINE(); Value result = -999999;
    QXS_LINE(); Value m = 0;
    QXS_LINE(); for (Value r = 0; r < h; r += 1) {
        QXS_LINE(); bool drop = byList ? ds_list_find_index(list, r) != -1 : r == rows;
        QXS_LINE(); if (drop) continue;
        QXS_LINE(); if (perRowLength) width = array_length_2d(a, r);
        QXS_LINE(); for (Value c = 0; c < width; c += 1) result.Set(at(m, c), a[at(r, c)]);
        QXS_LINE(); m += 1;
    }
    QXS_LINE(); if (byList) ds_list_destroy(list);
    return result;
}

QXS_SCRIPT(ListToArray)
{
    QXS_LINE(); Value list = arg(0);
    QXS_LINE(); Value result;
    QXS_LINE(); Value n = ds_list_size(list);
    QXS_LINE(); for (Value i = 0; i < n; i += 1) result.Set(i, ds_list_find_value(list, i));
    return result;
}

} // namespace game
