// ExecuteDelayedObj: runs a script by index on behalf of the instance that asked, after a delay in
// steps at the reference rate, then goes.
#include "game/scripts/Arrays.h"
#include "game/scripts/Deactivation.h"

namespace game {
namespace {

QXS_VAR(caller);
QXS_VAR(script);
QXS_VAR(delay);
QXS_VAR(args);
QXS_VAR(cid);
QXS_VAR(dt_factor);
QXS_BUILTIN(event_inherited);
QXS_BUILTIN(instance_destroy);
QXS_BUILTIN(array_length_1d);
QXS_BUILTIN(script_exists);

} // namespace

QXS_EVENT(ExecuteDelayedObj, PreCreate, 0)
{
    QXS_LINE(); event_inherited();
}

QXS_EVENT(ExecuteDelayedObj, Create, 0)
{
    QXS_LINE(); event_inherited();
    QXS_LINE(); self[caller] = -999999;
    QXS_LINE(); self[script] = -999999;
    QXS_LINE(); self[delay] = -999999;
    QXS_LINE(); self[args] = Array(-999999);
    QXS_LINE(); self[cid] = -1;
}

QXS_EVENT(ExecuteDelayedObj, Step, 0)
{
    QXS_LINE(); if (self[delay] > 0) {
        QXS_LINE(); self[delay] -= global[dt_factor];
        return;
    }
    QXS_LINE(); if (!op_instance_exists(self[caller])) {
        QXS_LINE(); instance_destroy();
        return;
    }
    QXS_LINE(); WITH (self[caller]) {
        QXS_LINE(); Value list = other[args];
        QXS_LINE(); Value n = array_length_1d(list);
        QXS_LINE(); if (script_exists(other[script])) {
            QXS_LINE(); if (n == 1 && list[0] == -999999) n = 0;
            QXS_LINE(); if (n <= 15) {
                QXS_LINE(); Value values[15];
                QXS_LINE(); for (int32_t i = 0; i < n.i32(); ++i) values[i] = list[i];
                QXS_LINE(); script_execute(other[script], n.i32(), values);
            }
        }
    }
    QXS_LINE(); instance_destroy();
}

} // namespace game
