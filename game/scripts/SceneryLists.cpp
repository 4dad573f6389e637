// Scenery draw lists. Each band is a global array of instance ids with a global count; entries at
// or past the count are left over and never read. A filed instance is invisible to the engine.
#include "game/scripts/SceneryLists.h"

#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(flr);
QXS_VAR(bg);
QXS_VAR(fg);
QXS_VAR(lvl);
QXS_VAR(id);
QXS_VAR(visible);
QXS_VAR(ScDraw_flr0);
QXS_VAR(ScDraw_flr05);
QXS_VAR(ScDraw_flr1);
QXS_VAR(ScDraw_bg0);
QXS_VAR(ScDraw_bg1);
QXS_VAR(ScDraw_fg0);
QXS_VAR(ScDraw_fg1);
QXS_VAR(flr0Index);
QXS_VAR(flr05Index);
QXS_VAR(flr1Index);
QXS_VAR(bg0Index);
QXS_VAR(bg1Index);
QXS_VAR(fg0Index);
QXS_VAR(fg1Index);
QXS_BUILTIN(array_create);

const SceneryBand kBands[] = {{ScDraw_flr0, flr0Index}, {ScDraw_flr1, flr1Index}, {ScDraw_flr05, flr05Index},
                              {ScDraw_bg0, bg0Index},   {ScDraw_bg1, bg1Index},   {ScDraw_fg0, fg0Index},
                              {ScDraw_fg1, fg1Index}};

void File(Instance& self, const SceneryBand& band)
{
    self[visible] = 0;
    global[band.list].Set(global[band.count], self[id]);
    global[band.count] += 1;
}

// Empties every band: each list becomes what `makeList` gives, then each count 0.
template <class MakeList>
void ResetBands(MakeList makeList)
{
    for (const SceneryBand& band : kBands) global[band.list] = makeList();
    for (const SceneryBand& band : kBands) global[band.count] = 0;
}

} // namespace

std::span<const SceneryBand> SceneryBands()
{
    return kBands;
}

void SceneryLists_Clear()
{
    ResetBands([] { return Value(-999999); });
}

void SceneryLists_New()
{
    ResetBands([] { return array_create(256); });
}

// Files the calling scenery into the band its fields select, or hands it back to the engine.
QXS_SCRIPT(op_scenery_update_list)
{
    QXS_LINE(); if (self[flr]) {
        QXS_LINE(); if (self[lvl] == 0) File(self, {ScDraw_flr0, flr0Index});
        else if (self[lvl] == 1) File(self, {ScDraw_flr1, flr1Index});
        else if (self[lvl] == 0.5) File(self, {ScDraw_flr05, flr05Index});
        else self[visible] = 1;
    } else if (self[bg]) {
        QXS_LINE(); if (self[lvl] == 0) File(self, {ScDraw_bg0, bg0Index});
        else if (self[lvl] == 1) File(self, {ScDraw_bg1, bg1Index});
        else self[visible] = 1;
    } else if (self[fg]) {
        QXS_LINE(); if (self[lvl] == 0) File(self, {ScDraw_fg0, fg0Index});
        else if (self[lvl] == 1) File(self, {ScDraw_fg1, fg1Index});
        else self[visible] = 1;
    } else {
        QXS_LINE(); self[visible] = 1;
    }
    return 0;
}

// Rebuilds the seven bands: what was filed, in its order, then the visible scenery not filed yet.
QXS_SCRIPT(op_scenery_refresh_list)
{
    QXS_LINE(); Value all_ids;
    QXS_LINE(); int32_t n = 0;
    QXS_LINE(); for (const SceneryBand& band : kBands) {
        QXS_LINE(); Value list = global[band.list];
        QXS_LINE(); for (Value i = 0; i < global[band.count]; i += 1) all_ids.Set(n++, list[i]);
    }
    QXS_LINE(); WITH (obj_Scenery) {
        QXS_LINE(); if (self[visible]) all_ids.Set(n++, self[id]);
    }
    QXS_LINE(); for (const SceneryBand& band : kBands) global[band.count] = 0;
    QXS_LINE(); for (int32_t i = 0; i < n; ++i) {
        QXS_LINE(); WITH (all_ids[i]) {
            QXS_LINE(); op_scenery_update_list();
        }
    }
    return 0;
}

QXS_SCRIPT(op_scenery_dbg_log)
{
    return 0;
}

} // namespace game
