// The controller's tutorial prompts: which prompt is asked for (its triggers, its clock and the rules
// that complete it or let it go) and the prompt text that fades in and out after it.
#include "game/objects/SCREEN/SCREEN_Shared.h"

#include "game/scripts/Arrays.h"
#include "game/scripts/FrameHelpers.h"
#include "game/scripts/Platform.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(dt_factor);
QXS_VAR(char0);
QXS_VAR(languageSetting);
QXS_VAR(maxBatteryEnergy);
QXS_VAR(camState);
QXS_VAR(room);
QXS_VAR(tutState);
QXS_VAR(tsTimer);
QXS_VAR(tutTextState);
QXS_VAR(ttTimer);
QXS_VAR(tutPhrase);
QXS_VAR(goalTutPhrase);
QXS_VAR(tutTextAlpha);
QXS_VAR(tutInteractible);
QXS_VAR(inventoryShow);
QXS_VAR(inventoryShowCounter);
QXS_VAR(inventoryPage);
QXS_VAR(TS_NONE);
QXS_VAR(TS_HEAL);
QXS_VAR(TS_COLLECT);
QXS_VAR(TS_MAP);
QXS_VAR(TS_WARPPAD);
QXS_VAR(TS_BEFOREWARPPAD);
QXS_VAR(TS_WARP);
QXS_VAR(TS_REMINDERGUN);
QXS_VAR(TS_CAPE);
QXS_VAR(TS_SWAP);
QXS_VAR(TS_REMINDLOADOUT);
QXS_VAR(TS_NOACHIEVEMENTS);
QXS_VAR(TS_NEWCOMER_HOARDE);
QXS_VAR(TS_NEWCOMER_HOARDE_PS4);
QXS_VAR(TT_HIDE);
QXS_VAR(TT_APPEAR);
QXS_VAR(TT_SHOW);
QXS_VAR(TT_DISAPPEAR);
QXS_VAR(TT_AFFIRM);
QXS_VAR(successfulHealTimes);
QXS_VAR(successfulCollectTimes);
QXS_VAR(gunReminderTimes);
QXS_VAR(swordHitsWithFullBattery);
QXS_VAR(newcomerHoardeMessageShown);
QXS_VAR(capePalette);
QXS_VAR(charState);
QXS_VAR(hp);
QXS_VAR(healthStash);
QXS_VAR(brkAnimwait);
QXS_VAR(nearestInteractiveObj);
QXS_VAR(batteryEnergy);
QXS_VAR(buttonWeaponSwap);
QXS_VAR(canUse);
QXS_VAR(object_index);
QXS_BUILTIN(instance_exists);
QXS_SCRIPT_REF(ReadPhrase);
QXS_SCRIPT_REF(TutStateChange);
QXS_SCRIPT_REF(TutTextStateChange);
QXS_SCRIPT_REF(TutCompleteState);

Value Phrase(Instance& self, const GameVar& state)
{
    return ReadPhrase(self[state], global[languageSetting]);
}

// A prompt the player did not follow: it goes, its text fades.
void Dismiss(Instance& self)
{
    TutStateChange(self[TS_NONE]);
    TutTextStateChange(self[TT_DISAPPEAR]);
}

// The pickups the collect prompt is about, by their exact object.
bool IsCollectible(const Value& object)
{
    return bool(IsAny(object, obj_Gearbit, obj_Map, obj_HealthKit, obj_RoverBones, obj_RoverBones_Key, obj_RoverBones_Weapon,
                      obj_RoverBones_Outfit));
}

// The prompts the player's own situation starts: a later one that holds replaces an earlier one.
void Triggers(GameFrame& qxsFrame, Instance& self, const Target& player, const Target& data)
{
    QXS_LINE(); if (data[successfulHealTimes] < 5 && data[capePalette] != 11 && player[hp] <= 2 && player[healthStash] > 0 &&
                    !player[brkAnimwait] && self[room] != rm_PA_Corridor) {
        QXS_LINE(); TutStateChange(self[TS_HEAL]);
        QXS_LINE(); self[goalTutPhrase] = Phrase(self, TS_HEAL);
    }
    QXS_LINE(); const Value r = self[room];
    QXS_LINE(); const Value near = player[nearestInteractiveObj];
    QXS_LINE(); if (data[successfulCollectTimes] < 5 && r >= rm_IN_01_brokenshallows && r <= rm_IN_BlackWaitRoom &&
                    instance_exists(near) && of(near)[canUse] && IsCollectible(of(near)[object_index])) {
        QXS_LINE(); self[tutInteractible] = near;
        QXS_LINE(); TutStateChange(self[TS_COLLECT]);
        QXS_LINE(); self[goalTutPhrase] = Phrase(self, TS_COLLECT);
    }
    QXS_LINE(); if (player[batteryEnergy] < global[maxBatteryEnergy] - 1) data[swordHitsWithFullBattery] = 0;
    QXS_LINE(); if (data[gunReminderTimes] < 2 && data[swordHitsWithFullBattery] >= 40) {
        QXS_LINE(); data[swordHitsWithFullBattery] = 0;
        QXS_LINE(); data[gunReminderTimes] += 1;
        QXS_LINE(); TutStateChange(self[TS_REMINDERGUN]);
        QXS_LINE(); self[goalTutPhrase] = Phrase(self, TS_REMINDERGUN);
    }
}

} // namespace

void SCREEN_TutorialPrompts(GameFrame& qxsFrame, Instance& self)
{
    const Target player = of(global[char0]);
    const Target data = of(obj_DATA);
    QXS_LINE(); if (self[tutState] == self[TS_NONE] && player[charState] == 1 && self[tutTextState] == self[TT_HIDE])
        Triggers(qxsFrame, self, player, data);
    QXS_LINE(); self[tsTimer] += global[dt_factor];

    QXS_LINE(); const Value state = self[tutState];
    QXS_LINE(); const Value timer = self[tsTimer];
    QXS_LINE(); if (state == self[TS_SWAP]) {
        QXS_LINE(); if (timer == 90) self[goalTutPhrase] = Phrase(self, TS_SWAP);
        QXS_LINE(); if (timer > 300 || player[buttonWeaponSwap] == 1) Dismiss(self);
    } else if (state == self[TS_REMINDLOADOUT]) {
        QXS_LINE(); if (timer == 90) self[goalTutPhrase] = Phrase(self, TS_REMINDLOADOUT);
        QXS_LINE(); if (timer > 300 || (self[inventoryShowCounter] > 4 && self[inventoryPage] == 0)) Dismiss(self);
    } else if (state == self[TS_REMINDERGUN]) {
        QXS_LINE(); if (player[batteryEnergy] < global[maxBatteryEnergy] - 1) {
            QXS_LINE(); TutCompleteState();
        } else if (timer > 300) {
            QXS_LINE(); Dismiss(self);
        }
    } else if (state == self[TS_WARP]) {
        QXS_LINE(); if (self[inventoryShow] == 0) Dismiss(self);
    } else if (state == self[TS_BEFOREWARPPAD]) {
        QXS_LINE(); if (self[inventoryShow] == 0 && timer > 150) {
            QXS_LINE(); TutStateChange(self[TS_WARPPAD]);
            QXS_LINE(); self[goalTutPhrase] = Phrase(self, TS_WARPPAD);
        }
    } else if (state == self[TS_CAPE]) {
        QXS_LINE(); if (timer > 300) Dismiss(self);
    } else if (state == self[TS_NOACHIEVEMENTS]) {
        QXS_LINE(); if (timer > 210) Dismiss(self);
    } else if (state == self[TS_WARPPAD]) {
        QXS_LINE(); if (timer > 238 || (global[camState] == 1 && self[room] == rm_C_Central)) Dismiss(self);
    } else if (state == self[TS_MAP]) {
        QXS_LINE(); if (self[inventoryShowCounter] > 4 && self[inventoryPage] == 1) TutCompleteState();
    } else if (state == self[TS_HEAL]) {
        // A heal prompt whose stash ran out only hides its text: the next heal still completes it.
        QXS_LINE(); if (player[charState] == 17) {
            QXS_LINE(); data[successfulHealTimes] += 1;
            QXS_LINE(); TutCompleteState();
        } else if (player[healthStash] == 0 || player[brkAnimwait]) {
            QXS_LINE(); TutTextStateChange(self[TT_DISAPPEAR]);
        }
    } else if (state == self[TS_COLLECT]) {
        QXS_LINE(); const Value item = self[tutInteractible];
        QXS_LINE(); if (op_instance_exists(item) && IsType(item, obj_InteractiveObj) && !of(item)[canUse]) {
            QXS_LINE(); self[tutInteractible] = noone;
            QXS_LINE(); data[successfulCollectTimes] += 1;
            QXS_LINE(); Logg("Successful Collect Times");
            QXS_LINE(); TutCompleteState();
        } else if (!instance_exists(player[nearestInteractiveObj])) {
            QXS_LINE(); self[goalTutPhrase] = noone;
            QXS_LINE(); Dismiss(self);
        }
    } else if (state == self[TS_NEWCOMER_HOARDE]) {
        QXS_LINE(); if (timer == 30)
            self[goalTutPhrase] = OnPS4() ? Phrase(self, TS_NEWCOMER_HOARDE_PS4) : Phrase(self, TS_NEWCOMER_HOARDE);
        QXS_LINE(); if (timer > 330) {
            QXS_LINE(); data[newcomerHoardeMessageShown] = 1;
            QXS_LINE(); TutCompleteState();
        }
    }
}

void SCREEN_TutorialText(GameFrame& qxsFrame, Instance& self)
{
    QXS_LINE(); self[ttTimer] += global[dt_factor];
    QXS_LINE(); const Value state = self[tutTextState];
    QXS_LINE(); const Value timer = self[ttTimer];
    // Phrases are lists; none is the plain -4.
    auto same = [&] { return bool(ArrayEquals(self[tutPhrase], self[goalTutPhrase])); };
    QXS_LINE(); if (state == self[TT_HIDE]) {
        QXS_LINE(); const Value goal = self[goalTutPhrase];
        QXS_LINE(); if (timer <= 1 && goal.v.Kind() != KIND_ARRAY && goal == noone) self[tutPhrase] = noone;
        QXS_LINE(); if (!same()) {
            QXS_LINE(); self[tutPhrase] = self[goalTutPhrase];
            QXS_LINE(); TutTextStateChange(self[TT_APPEAR]);
        }
    } else if (state == self[TT_SHOW]) {
        QXS_LINE(); if (!same()) TutTextStateChange(self[TT_DISAPPEAR]);
    } else if (state == self[TT_APPEAR]) {
        QXS_LINE(); if (timer <= 1) self[tutPhrase] = self[goalTutPhrase];
        QXS_LINE(); if (!same() && timer > 2) {
            QXS_LINE(); Logg("tutPhrase ", self[tutPhrase], " does not equal goalphrase ", self[goalTutPhrase], " going to TT_DISAPPEAR");
            QXS_LINE(); TutTextStateChange(self[TT_DISAPPEAR]);
        }
        QXS_LINE(); global[tutTextAlpha] = approach(global[tutTextAlpha], 1, 0.1 * global[dt_factor]);
        QXS_LINE(); if (global[tutTextAlpha] == 1) TutTextStateChange(self[TT_SHOW]);
    } else if (state == self[TT_DISAPPEAR]) {
        QXS_LINE(); if (timer > 4) global[tutTextAlpha] = approach(global[tutTextAlpha], 0, 0.5 * global[dt_factor]);
        QXS_LINE(); if (global[tutTextAlpha] == 0) TutTextStateChange(self[TT_HIDE]);
    } else if (state == self[TT_AFFIRM]) {
        QXS_LINE(); global[tutTextAlpha] = approach(global[tutTextAlpha], 0, 0.2 * global[dt_factor]);
        QXS_LINE(); if (global[tutTextAlpha] == 0) TutTextStateChange(self[TT_HIDE]);
    }
}

} // namespace game
