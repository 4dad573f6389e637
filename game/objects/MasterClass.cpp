// The root object of the game, MasterClass, and its two small companions: doorsToVisit, which only
// inherits, and PauseDelayObj, which ends another instance's hit pause after a delay.
#include "standin/Standin_Resources.h"
#include "game/scripts/Deactivation.h"
#include "game/scripts/Layers.h"

namespace game {
namespace {

QXS_VAR(y);
QXS_VAR(cid);
QXS_VAR(obj_layer);
QXS_VAR(editorType);
QXS_VAR(editorSubType);
QXS_VAR(editorSpawner);
QXS_VAR(objWindow);
QXS_VAR(justcreated);
QXS_VAR(usesCaseChecking);
QXS_VAR(z);
QXS_VAR(xspd);
QXS_VAR(yspd);
QXS_VAR(zspd);
QXS_VAR(xc);
QXS_VAR(yc);
QXS_VAR(muteObject);
QXS_VAR(lowAudioEffect);
QXS_VAR(pause);
QXS_VAR(freeze);
QXS_VAR(animDoneFlg);
QXS_VAR(animDoneLastIdx);
QXS_VAR(selected);
QXS_VAR(xDrag);
QXS_VAR(yDrag);
QXS_VAR(editorHidden);
QXS_VAR(showScriptingMenu);
QXS_VAR(caseScript);
QXS_VAR(caseCheck);
QXS_VAR(caseArg);
QXS_VAR(caseDelay);
QXS_VAR(caseDelayDir);
QXS_VAR(linkID);
QXS_VAR(linkArg);
QXS_VAR(caseState);
QXS_VAR(caseTime);
QXS_VAR(CaseCheck_cached);
QXS_VAR(is_array_linkID);
QXS_VAR(array_length_linkID);
QXS_VAR(obj);
QXS_VAR(time);
QXS_VAR(amt);
QXS_VAR(dt_factor);
QXS_BUILTIN(event_inherited);
QXS_BUILTIN(instance_destroy);

} // namespace

// The root has no parent: passing on reaches nothing.
QXS_EVENT(MasterClass, PreCreate, 0)
{
    QXS_LINE(); event_inherited();
}

// The fields every game instance carries, its depth layer and its off-view size, in this order.
QXS_EVENT(MasterClass, Create, 0)
{
    QXS_LINE(); self[cid] = -1;
    QXS_LINE(); self[obj_layer] = -1;
    QXS_LINE(); self[editorType] = 0;
    QXS_LINE(); self[editorSubType] = 0;
    QXS_LINE(); self[editorSpawner] = noone;
    QXS_LINE(); self[objWindow] = noone;
    QXS_LINE(); self[justcreated] = 0;
    QXS_LINE(); self[usesCaseChecking] = 0;
    QXS_LINE(); self[z] = 0;
    QXS_LINE(); self[xspd] = 0;
    QXS_LINE(); self[yspd] = 0;
    QXS_LINE(); self[zspd] = 0;
    QXS_LINE(); layer_set_direct(layer_get_for_DN(self[y]));
    QXS_LINE(); self[xc] = 0;
    QXS_LINE(); self[yc] = 0;
    QXS_LINE(); self[muteObject] = 0;
    QXS_LINE(); self[lowAudioEffect] = 0;
    QXS_LINE(); self[pause] = 0;
    QXS_LINE(); self[freeze] = 1;
    QXS_LINE(); self[animDoneFlg] = 0;
    QXS_LINE(); self[animDoneLastIdx] = noone;
    QXS_LINE(); self[selected] = 0;
    QXS_LINE(); self[xDrag] = 0;
    QXS_LINE(); self[yDrag] = 0;
    QXS_LINE(); self[editorHidden] = 0;
    QXS_LINE(); self[showScriptingMenu] = 1;
    QXS_LINE(); self[caseScript] = 0;
    QXS_LINE(); self[caseCheck] = 1;
    QXS_LINE(); self[caseArg] = -999999;
    QXS_LINE(); self[caseDelay] = 0;
    QXS_LINE(); self[caseDelayDir] = 1;
    QXS_LINE(); self[linkID] = -999999;
    QXS_LINE(); self[linkArg] = -999999;
    QXS_LINE(); self[caseState] = 0;
    QXS_LINE(); self[caseTime] = 0;
    QXS_LINE(); self[CaseCheck_cached] = 0;
    QXS_LINE(); self[is_array_linkID] = 0;
    QXS_LINE(); self[array_length_linkID] = 0;
    QXS_LINE(); op_obj_init();
}

QXS_EVENT(MasterClass, Destroy, 0)
{
}

// Outside view 0: the off-view deactivation test.
QXS_EVENT(MasterClass, Other, 40)
{
    QXS_LINE(); op_obj_deact();
}

QXS_EVENT(doorsToVisit, PreCreate, 0)
{
    QXS_LINE(); event_inherited();
}

QXS_EVENT(PauseDelayObj, PreCreate, 0)
{
    QXS_LINE(); event_inherited();
}

// Counts its delay down in reference frames; when it has run out, ends the pause of its instance (if
// that still exists, waking it) and goes.
QXS_EVENT(PauseDelayObj, Step, 0)
{
    QXS_LINE(); if (self[time] <= 0) {
        QXS_LINE(); if (op_instance_exists(self[obj])) of(self[obj])[pause] = self[amt];
        QXS_LINE(); instance_destroy();
    }
    QXS_LINE(); self[time] -= global[dt_factor];
}

} // namespace game
