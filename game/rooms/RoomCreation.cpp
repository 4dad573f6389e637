// Room creation code: run once each time the room starts, after the instances the room places have
// been created and before the room-start events (and so before the level file is read).
#include "game/api/Game_Api.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(visible);
QXS_VAR(shadowAlpha);
QXS_VAR(shadowAngle);

// Blocks the room itself places are shown; blocks the level file adds later keep their own.
// (self is the running frame's, which the with moves over the blocks.)
void ShowBlocks(Instance& self)
{
    WITH (obj_block) {
        self[visible] = 1;
    }
}

// The decorations' projected shadows, set again on every entry.
void SetShadows()
{
    global[shadowAlpha] = 0.4;
    global[shadowAngle] = 225;
}

} // namespace

QXS_ROOM(rm_0VasksPlayground) { QXS_LINE(); ShowBlocks(self); }
QXS_ROOM(rm_0OrbinsPlayground) { QXS_LINE(); SetShadows(); }
QXS_ROOM(rm_0TuleoPlayground) { QXS_LINE(); SetShadows(); }
QXS_ROOM(rm_BattleRoom02) { QXS_LINE(); SetShadows(); }
QXS_ROOM(rm_StagingArea02) { QXS_LINE(); SetShadows(); }
QXS_ROOM(rm_CH_GauntletOpening) { QXS_LINE(); ShowBlocks(self); }
QXS_ROOM(rm_CH_GauntletEnd) { QXS_LINE(); ShowBlocks(self); }
QXS_ROOM(rm_CH_BFinal) { QXS_LINE(); ShowBlocks(self); }
QXS_ROOM(rm_CH_BDirkDemolition) { QXS_LINE(); ShowBlocks(self); }
QXS_ROOM(rm_CH_BMadDash) { QXS_LINE(); ShowBlocks(self); }
QXS_ROOM(rm_S_BulletBaker) { QXS_LINE(); ShowBlocks(self); }
QXS_ROOM(rm_S_CountAculard) { QXS_LINE(); ShowBlocks(self); }
QXS_ROOM(rm_CH_BGunDirkDash) { QXS_LINE(); ShowBlocks(self); }
QXS_ROOM(rm_S_MarkScythe) { QXS_LINE(); ShowBlocks(self); }
QXS_ROOM(rm_CH_BLeaperFall) { QXS_LINE(); ShowBlocks(self); }
QXS_ROOM(rm_BossSouth) { QXS_LINE(); ShowBlocks(self); }

} // namespace game
