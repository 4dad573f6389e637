// The level's player spawn marker: a level object, placed by the editor, where a player enters a
// room that gave no other entry.
#include "game/api/Game_Api.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(editorType);
QXS_BUILTIN(event_inherited);

} // namespace

QXS_EVENT(charmaker, Create, 0)
{
    QXS_LINE(); event_inherited();
    QXS_LINE(); self[editorType] = 1;
}

} // namespace game
