// The world region of a room, read from the prefix of its name: 0 east, 1 north, 2 west, 3 south,
// 4 central, 5 none, 6 intro, 7 abyss. With tracking on it also rolls the finer tag of the tower,
// maze and corridor rooms, whose level files sit in a folder of their own.
#include "game/scripts/WorldRegion.h"

#include <string_view>

namespace game {
namespace {

QXS_VAR(brkWorldRegion);
QXS_VAR(lastBrkWorldRegion);
QXS_BUILTIN(room_get_name);

std::string_view TextOf(const Value& v)
{
    if (v.v.Kind() == KIND_STRING && v.v.str && v.v.str->text)
        return v.v.str->text;
    return {};
}

} // namespace

// (room, track): the region of the room; the tests are case-sensitive and the first that holds wins,
// so "rm_CH" rooms are south before "rm_C" makes them central.
QXS_SCRIPT(GetWorldRegion)
{
    QXS_LINE(); Value r = arg(0);
    QXS_LINE(); const bool track = bool(arg(1));
    QXS_LINE(); if (track) {
        QXS_LINE(); global[lastBrkWorldRegion] = global[brkWorldRegion];
        QXS_LINE(); global[brkWorldRegion] = -4;
    }
    QXS_LINE(); Value nameValue = room_get_name(r);
    const std::string_view name = TextOf(nameValue);
    auto begins = [&](std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; };
    auto contains = [&](std::string_view part) { return name.find(part) != std::string_view::npos; };
    QXS_LINE(); double region = 5, tag = -4;
    if (begins("rm_S") || begins("rm_CH"))
        region = 3;
    else if (begins("rm_C") || begins("rm_ZEZ_"))
        region = 4;
    else if (begins("rm_N"))
        region = 1;
    else if (begins("rm_E"))
        region = 0;
    else if (begins("rm_W"))
        region = 2;
    else if (begins("rm_IN"))
        region = 6;
    else if (begins("rm_A"))
        region = 7;
    else if (begins("rm_T_")) {
        // The teleporter to the central arena is the one tower room that counts as central.
        const bool teleporter = name == "rm_T_ZEZ_Teleporter";
        region = teleporter ? 4 : 1;
        tag = teleporter ? -4 : 8;
    } else if (begins("rm_H_")) {
        region = 1;
        tag = 9;
    } else if (begins("rm_PA_")) {
        region = 1;
        tag = 10;
    } else if (contains("Playground")) {
        region = contains("Orbin") ? 1 : 5;
    }
    QXS_LINE(); if (track) global[brkWorldRegion] = tag;
    return region;
}

} // namespace game
