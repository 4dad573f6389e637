// The journal's one way in and the character's default outfit colours, both kept on DATA.
#include "game/scripts/Progress.h"

#include "game/scripts/Arrays.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(unsavedEvents);
QXS_VAR(character);
QXS_VAR(capePaletteColors);
QXS_VAR(swordPaletteColors);
QXS_VAR(transCapeColors);
QXS_BUILTIN(ds_map_find_value);
QXS_BUILTIN(ds_map_replace);
QXS_BUILTIN(is_undefined);
QXS_BUILTIN(make_color_rgb);

} // namespace

// (key, type, value): only the first change of a key since the last save is kept, so undoing it
// restores the saved state however often the thing changed.
QXS_SCRIPT(UnsavedEvent)
{
    QXS_LINE(); Value key = arg(0), type = arg(1), value = arg(2);
    QXS_LINE(); Value journal = of(obj_DATA)[unsavedEvents];
    QXS_LINE(); if (is_undefined(ds_map_find_value(journal, key)))
        ds_map_replace(journal, key, Array(type, value));
    return 0;
}

// Row 0 of the cape palettes and sword colour 0 follow the character played.
QXS_SCRIPT(SetDataCharCapeColors)
{
    QXS_LINE(); Value c = of(obj_DATA)[character];
    QXS_LINE(); Value capes = of_silent(obj_DATA)[capePaletteColors];   // no array until a cape image is read
    QXS_LINE(); Value trans = of(obj_DATA)[transCapeColors];
    QXS_LINE(); for (int32_t k = 0; k <= 4; ++k) capes.Set(at(0, k), trans[at(c, k)]);
    QXS_LINE(); of(obj_DATA)[capePaletteColors] = capes;
    QXS_LINE(); Value swords = of_silent(obj_DATA)[swordPaletteColors];
    QXS_LINE(); swords.Set(0, c == 1 ? make_color_rgb(212, 40, 143) : make_color_rgb(90, 255, 255));
    QXS_LINE(); of(obj_DATA)[swordPaletteColors] = swords;
    return 0;
}

} // namespace game
