// The developer instance report: where the level files place an object, room by room, with totals
// by world region.
#include "game/scripts/LevelQueries.h"
#include "game/scripts/Platform.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(room_first);
QXS_BUILTIN(object_exists);
QXS_BUILTIN(object_get_name);
QXS_BUILTIN(room_get_name);
QXS_BUILTIN(room_exists);
QXS_BUILTIN(room_next);
QXS_BUILTIN(string);
QXS_BUILTIN(is_array);
QXS_BUILTIN(array_length_1d);
QXS_BUILTIN(floor);
QXS_BUILTIN(file_text_open_write);
QXS_BUILTIN(file_text_write_string);
QXS_BUILTIN(file_text_writeln);
QXS_BUILTIN(file_text_close);
QXS_SCRIPT_REF(GetWorldRegion);

void Line(const Value& file, const Value& text)
{
    file_text_write_string(file, text);
    file_text_writeln(file);
}

} // namespace

// (object): writes "FGR Instance Report - <object>.txt"; nothing for an index that is no object.
QXS_SCRIPT(PrintInstanceReport)
{
    QXS_LINE(); Value object = arg(0);
    QXS_LINE(); if (!object_exists(object)) return 0;
    QXS_LINE(); Value file = file_text_open_write("FGR Instance Report - " + object_get_name(object) + ".txt");
    // Totals: all rooms, then by region code 4, 1, 3, 0, 2, 6 and 7.
    QXS_LINE(); const char* labels[] = {"TOTAL: ", "CENTRAL: ", "NORTH: ", "SOUTH: ", "EAST: ", "WEST: ", "INTRO: ", "ABYSS: "};
    QXS_LINE(); const double codes[] = {-1, 4, 1, 3, 0, 2, 6, 7};
    QXS_LINE(); Value totals[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    // Gearbits and their crates are counted together.
    QXS_LINE(); Value partner = object == obj_Gearbit ? Value(obj_GearbitCrate) : object == obj_GearbitCrate ? Value(obj_Gearbit) : Value(-1);
    QXS_LINE(); for (Value r = self[room_first]; room_exists(r); r = room_next(r)) {
        QXS_LINE(); Value code = GetWorldRegion(r, 0);
        QXS_LINE(); Value list = FindObjectsInRoom(r, object);
        QXS_LINE(); if (partner != -1) {
            QXS_LINE(); Value more = FindObjectsInRoom(r, partner);
            QXS_LINE(); if (is_array(more)) {
                QXS_LINE(); Value n = is_array(list) ? array_length_1d(list) : Value(0);
                QXS_LINE(); for (Value k = 0; k < array_length_1d(more); k += 1)
                    list.Set(n + k, more[k]);
            }
        }
        QXS_LINE(); if (!is_array(list)) continue;
        QXS_LINE(); Value count = floor(array_length_1d(list) / 3);
        QXS_LINE(); for (int32_t t = 0; t < 8; ++t)
            if (t == 0 || code == codes[t])
                totals[t] += count;
        QXS_LINE(); Line(file, "//" + room_get_name(r) + "//  " + string(count));
        QXS_LINE(); for (Value i = 0; i < array_length_1d(list); i += 3)
            Line(file, "     " + string(list[i + 1]) + " , " + string(list[i + 2]));
        QXS_LINE(); file_text_writeln(file);
    }
    QXS_LINE(); for (int32_t k = 0; k < 3; ++k)
        file_text_writeln(file);
    QXS_LINE(); Value separator = "";
    QXS_LINE(); for (int32_t k = 0; k < 5; ++k)
        separator += "========================================";
    QXS_LINE(); Line(file, separator);
    QXS_LINE(); for (int32_t t = 0; t < 8; ++t)
        Line(file, labels[t] + string(totals[t]));
    QXS_LINE(); file_text_close(file);
    QXS_LINE(); Log("~~ Instance Report COMPLETE! ~~");
    return 0;
}

} // namespace game
