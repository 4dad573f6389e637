// Case links.
#include "game/scripts/CaseLinks.h"

#include "game/scripts/FrameHelpers.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(spawnChild);
QXS_VAR(myArg);
QXS_VAR(object_index);
QXS_VAR(linkID);
QXS_VAR(id);
QXS_BUILTIN(array_length_1d);

} // namespace

// (link): what the linked instance passes to a watcher it makes fire.
QXS_SCRIPT(GetLinkArg)
{
    QXS_LINE(); Value link = arg(0);
    QXS_LINE(); Value result = -999999;
    QXS_LINE(); if (IsType(link, obj_Spawner) && op_instance_exists(of(link)[spawnChild])) {
        QXS_LINE(); Value child = of(link)[spawnChild];
        QXS_LINE(); Value kind = of(child)[object_index];
        QXS_LINE(); if (kind == obj_FloorButton || kind == obj_Button || IsType(child, obj_SwitchParent))
            result = of(child)[myArg];
        return result;
    }
    QXS_LINE(); if (of(link)[object_index] == obj_EmptyObject) result = of(link)[myArg];
    return result;
}

// The instances whose links name the caller, once per naming; -999999 for none.
QXS_SCRIPT(GetLinksToMe)
{
    QXS_LINE(); Value me = self[id];
    QXS_LINE(); Value result = -999999;
    QXS_LINE(); Value n = 0;
    QXS_LINE(); WITH (all) {
        QXS_LINE(); Value links = self[linkID];
        QXS_LINE(); Value count = array_length_1d(links);
        QXS_LINE(); for (Value i = 0; i < count; i += 1) {
            QXS_LINE(); if (links[i] == me) {
                QXS_LINE(); result.Set(n, self[id]);
                QXS_LINE(); n += 1;
            }
        }
    }
    return result;
}

// (px, py, x1, y1, x2, y2): strictly inside; a point on an edge is outside.
QXS_SCRIPT(PointInRegion)
{
    QXS_LINE(); Value px = arg(0), py = arg(1), x1 = arg(2), y1 = arg(3), x2 = arg(4), y2 = arg(5);
    QXS_LINE(); return px > x1 && px < x2 && py > y1 && py < y2 ? 1 : 0;
}

} // namespace game
