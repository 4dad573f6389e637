// Spawner: the level object that stands in for an instance of another object (its child) and
// carries that child's level fields. What level loading and saving need of it: its fields and its
// level-field hook (user event 15).
#include "game/scripts/Deactivation.h"
#include "game/scripts/Prefetch.h"
#include "game/scripts/Serialize.h"
#include "game/scripts/TextToNumber.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(myObj);
QXS_VAR(spawnAmount);
QXS_VAR(delay);
QXS_VAR(delayFirst);
QXS_VAR(spawnOffScreen);
QXS_VAR(spawnerCaseLink);
QXS_VAR(startingState);
QXS_VAR(canSpawn);
QXS_VAR(spawned);
QXS_VAR(spawnedAmount);
QXS_VAR(time);
QXS_VAR(spawnChild);
QXS_VAR(childX);
QXS_VAR(childY);
QXS_VAR(myLvlObjSerialized);
QXS_VAR(destructableData);
QXS_VAR(destroyedAtLoad);
QXS_VAR(permaSaveArg);
QXS_VAR(forceSpawn);
QXS_VAR(tune_skip);
QXS_VAR(caseState);
QXS_VAR(editorType);
QXS_VAR(spriteSize);
QXS_VAR(visible);
QXS_VAR(linkID);
QXS_VAR(is_array_linkID);
QXS_VAR(array_length_linkID);
QXS_VAR(lvlSaveLoad);
QXS_VAR(lvlObjSerialized);
QXS_BUILTIN(event_inherited);
QXS_BUILTIN(event_user);
QXS_BUILTIN(is_array);
QXS_BUILTIN(array_length_1d);

} // namespace

QXS_EVENT(Spawner, PreCreate, 0)
{
    QXS_LINE(); event_inherited();
}

QXS_EVENT(Spawner, Create, 0)
{
    QXS_LINE(); event_inherited();
    QXS_LINE(); self[myObj] = noone;
    QXS_LINE(); self[spawnAmount] = 1;
    QXS_LINE(); self[delay] = 0;
    QXS_LINE(); self[delayFirst] = 0;
    QXS_LINE(); self[spawnOffScreen] = 0;
    QXS_LINE(); self[spawnerCaseLink] = -999999;
    QXS_LINE(); self[startingState] = -1;
    QXS_LINE(); self[canSpawn] = 0;
    QXS_LINE(); self[spawned] = 0;
    QXS_LINE(); self[spawnedAmount] = 0;
    QXS_LINE(); self[time] = 0;
    QXS_LINE(); self[spawnChild] = noone;
    QXS_LINE(); self[childX] = self[x];
    QXS_LINE(); self[childY] = self[y];
    QXS_LINE(); self[myLvlObjSerialized] = -999999;
    QXS_LINE(); self[destructableData] = -999999;
    QXS_LINE(); self[destroyedAtLoad] = 0;
    QXS_LINE(); self[permaSaveArg] = -999999;
    QXS_LINE(); self[forceSpawn] = 0;
    QXS_LINE(); self[tune_skip] = 0;
    QXS_LINE(); self[caseState] = 0;
    QXS_LINE(); self[editorType] = 1;
    QXS_LINE(); self[spriteSize] = 32;
    QXS_LINE(); self[visible] = 0;
}

QXS_EVENT(Spawner, Destroy, 0)
{
    QXS_LINE(); event_inherited();
}

// Level fields: the spawner's seven, then the child's own, which it keeps as text.
QXS_EVENT(Spawner, Other, 25)
{
    QXS_LINE(); self[myObj] = SerializeVar(self[myObj], "-1", 0);
    QXS_LINE(); self[spawnerCaseLink] = SerializeVar(self[spawnerCaseLink], "-2");
    QXS_LINE(); self[spawnAmount] = SerializeVar(self[spawnAmount], "-4");
    QXS_LINE(); self[delay] = SerializeVar(self[delay], "-5");
    QXS_LINE(); self[startingState] = SerializeVar(self[startingState], "-6");
    QXS_LINE(); self[spawnOffScreen] = SerializeVar(self[spawnOffScreen], "-7");
    QXS_LINE(); self[delayFirst] = SerializeVar(self[delayFirst], "-8");
    QXS_LINE(); if (self[delayFirst]) self[time] = self[delay];
    QXS_LINE(); if (global[lvlSaveLoad] == 0) {
        QXS_LINE(); if (op_instance_exists(self[spawnChild])) {
            QXS_LINE(); WITH (self[spawnChild]) {
                event_user(15);
            }
        } else if (!is_number(self[myLvlObjSerialized])) {
            QXS_LINE(); global[lvlObjSerialized] += self[myLvlObjSerialized];
        }
    } else {
        QXS_LINE(); self[myLvlObjSerialized] = global[lvlObjSerialized];
        QXS_LINE(); self[childX] = self[x];
        QXS_LINE(); self[childY] = self[y];
        QXS_LINE(); PreFetchObjectSprites(self[myObj]);
        QXS_LINE(); self[is_array_linkID] = is_array(self[linkID]) ? 1 : 0;
        QXS_LINE(); self[array_length_linkID] = is_array(self[linkID]) ? array_length_1d(self[linkID]) : Value(0);
    }
}

} // namespace game
