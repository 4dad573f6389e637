// Case links: the argument a link passes on, the reverse lookup of links, and the strict
// point-in-rectangle test.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

QXS_DECLARE_SCRIPT(GetLinkArg)
QXS_DECLARE_SCRIPT(GetLinksToMe)
QXS_DECLARE_SCRIPT(PointInRegion)
QXS_DECLARE_SCRIPT(CaseCheck)

} // namespace game
