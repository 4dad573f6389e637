// The controller's blocks that its event files share: each runs inside one of SCREEN's events, on
// that event's frame and self, as a block of the event's own code.
#pragma once

#include "game/api/Game_Api.h"

namespace game {

// Rows of the local high-score table: read at set-up, written at game end.
constexpr int32_t SCREEN_HighScoreRows = 20;

// Blocks of the create event, in the order it runs them.
void SCREEN_TouchState(GameFrame& qxsFrame, Instance& self);
void SCREEN_AsyncBookkeeping(GameFrame& qxsFrame);
void SCREEN_InventoryDefaults(GameFrame& qxsFrame, Instance& self);
void SCREEN_RoomDrawingDefaults(GameFrame& qxsFrame, Instance& self);
void SCREEN_CaseIds(GameFrame& qxsFrame);
void SCREEN_DeveloperPrefs(GameFrame& qxsFrame, Instance& self);
void SCREEN_NameTables(GameFrame& qxsFrame);
void SCREEN_WeaponTables(GameFrame& qxsFrame);
void SCREEN_RankEnemies(GameFrame& qxsFrame);
void SCREEN_EditorState(GameFrame& qxsFrame, Instance& self);
void SCREEN_RoomTable(GameFrame& qxsFrame, Instance& self);
void SCREEN_ShaderHandles(GameFrame& qxsFrame, Instance& self);
void SCREEN_Companions(GameFrame& qxsFrame, Instance& self);
void SCREEN_WorldTables(GameFrame& qxsFrame, Instance& self);
void SCREEN_VoiceTables(GameFrame& qxsFrame, Instance& self);

// The game-phase cases of the step, one per value of globalphase.
void SCREEN_PhaseTeleport(GameFrame& qxsFrame, Instance& self);
void SCREEN_PhaseDeath(GameFrame& qxsFrame, Instance& self);
void SCREEN_PhaseWakeUp(GameFrame& qxsFrame, Instance& self);
void SCREEN_PhaseCrossFade(GameFrame& qxsFrame, Instance& self);
void SCREEN_PhaseFadeOut(GameFrame& qxsFrame, Instance& self);
void SCREEN_PhaseArrival(GameFrame& qxsFrame, Instance& self);
void SCREEN_PhasePlay(GameFrame& qxsFrame, Instance& self);
// The tutorial prompt (run while the first player exists) and the prompt text's fades.
void SCREEN_TutorialPrompts(GameFrame& qxsFrame, Instance& self);
void SCREEN_TutorialText(GameFrame& qxsFrame, Instance& self);
// The inventory's close and open rules and its shown step; true when it must close this step.
bool SCREEN_Inventory(GameFrame& qxsFrame, Instance& self);
// The map reveal and the map page; true when the inventory must close this step.
bool SCREEN_MapReveal(GameFrame& qxsFrame, Instance& self);
bool SCREEN_MapPage(GameFrame& qxsFrame, Instance& self);
// The loadout page: the purchase flourish clock, the purchase meter of the shop modes, the page.
void SCREEN_LoadoutFlourish(GameFrame& qxsFrame, Instance& self);
void SCREEN_LoadoutMeter(GameFrame& qxsFrame, Instance& self);
void SCREEN_LoadoutPage(GameFrame& qxsFrame, Instance& self);
// The inventory's close-out, its cascade sounds and the pause menu.
void SCREEN_CloseOutAndPause(GameFrame& qxsFrame, Instance& self, bool closeInventory);
// The controller's buttons from player one's inputs; with touch controls the map drag and the
// actions of the touched regions.
void SCREEN_MenuInputs(GameFrame& qxsFrame, Instance& self, bool tactileActive);
// The camera: the finale's earthquake first, then follow, cue or zoom, and view 0's placement.
void SCREEN_Camera(GameFrame& qxsFrame, Instance& self);
void SCREEN_Earthquake(GameFrame& qxsFrame, Instance& self);
// The developers' room selector, inert unless a developer switch is on.
void SCREEN_RoomSelector(GameFrame& qxsFrame, Instance& self);
// The arrival's player spawn.
void SCREEN_SpawnPlayers(GameFrame& qxsFrame, Instance& self);

} // namespace game
