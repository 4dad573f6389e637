// SCREEN's system, dialog and social events. The first two serve one console's user sign-out and
// account picker and do nothing elsewhere; the social event is only written to the game's log.
#include "game/objects/SCREEN/SCREEN_Shared.h"

#include "game/scripts/Platform.h"

#include <iterator>

namespace game {
namespace {

QXS_VAR(async_load);
QXS_VAR(pointer_null);
QXS_VAR(room);
QXS_VAR(account_picker_event_id);
QXS_VAR(showing_account_picker);
QXS_VAR(title_advance_state);
QXS_VAR(jid);
QXS_VAR(active_coop_user);
QXS_VAR(force_p2_spawn);
QXS_VAR(enableLog);
QXS_BUILTIN(ds_map_find_value);
QXS_BUILTIN(string);
QXS_SCRIPT_REF(XB1SystemEvents);
QXS_SCRIPT_REF(XboxPairUserToController);

} // namespace

QXS_EVENT(SCREEN, Other, 75)
{
    QXS_LINE(); if (OnXbox()) XB1SystemEvents();
}

QXS_EVENT(SCREEN, Other, 63)
{
    QXS_LINE(); if (!(OSReal(OnXbox) && ds_map_find_value(self[async_load], "id") == global[account_picker_event_id])) return;
    QXS_LINE(); global[showing_account_picker] = 0;
    QXS_LINE(); const Value user = ds_map_find_value(self[async_load], "user");
    QXS_LINE(); if (user == global[pointer_null]) return;
    // In the front end the picked user takes the pad; in the game they join as player two.
    QXS_LINE(); if (self[room] <= 6) {
        QXS_LINE(); XboxPairUserToController(ds_map_find_value(self[async_load], "pad_index"), user);
        QXS_LINE(); global[title_advance_state] += 1;
    } else {
        QXS_LINE(); global[jid].Set(1, ds_map_find_value(self[async_load], "pad_index"));
        QXS_LINE(); global[active_coop_user] = user;
        QXS_LINE(); global[force_p2_spawn] = 1;
    }
}

QXS_EVENT(SCREEN, Other, 70)
{
    static const char* const keys[] = {"id",       "playerid",      "issuerid", "state",      "message",
                                       "issueddate", "completeddate", "type",     "identifier", "score"};
    Value values[std::size(keys)];
    for (size_t i = 0; i < std::size(keys); ++i) {
        QXS_LINE(); values[i] = ds_map_find_value(self[async_load], keys[i]);
    }
    QXS_LINE(); if (global[enableLog]) {
        for (size_t i = 0; i < std::size(keys); ++i) {
            QXS_LINE(); Log(Value(keys[i]) + "= " + string(values[i]));
        }
    }
}

} // namespace game
