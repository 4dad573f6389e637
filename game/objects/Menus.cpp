// The front-end and pause menu: for now its state, with the in-game state the pause menu opens in,
// and the preparation its user event 0 stands for.
#include "game/api/Game_Api.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(state);
QXS_VAR(S_INGAME);
QXS_BUILTIN(event_inherited);

} // namespace

QXS_EVENT(Menus, Create, 0)
{
    QXS_LINE(); event_inherited();
    QXS_LINE(); self[S_INGAME] = 1;
    QXS_LINE(); self[state] = 0;
}

QXS_EVENT(Menus, Other, 10)
{
}

} // namespace game
