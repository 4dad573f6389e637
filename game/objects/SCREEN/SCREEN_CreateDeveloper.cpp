// The set-up's developer side and its records: the developer preferences (only a developer build on a
// computer reads them from file), the player name slots, the local high-score table, the achievement
// service; and the level editor's and debug overlays' first state, all inert while the developer
// switches stay off.
#include "game/objects/SCREEN/SCREEN_Shared.h"

#include "game/scripts/Platform.h"

namespace game {
namespace {

QXS_VAR(fileSaveDirectory);
QXS_VAR(PlayTestMode);
QXS_VAR(savePlayData);
QXS_VAR(showDebug);
QXS_VAR(rightClickDeletes);
QXS_VAR(musicMuted);
QXS_VAR(soundsMuted);
QXS_VAR(checkpointAtRoomStart);
QXS_VAR(effectsList);
QXS_VAR(bodiesList);
QXS_VAR(playerName);
QXS_VAR(highScoreGrid);
QXS_VAR(i);
QXS_VAR(editorHasBeenInit);
QXS_VAR(editorPasting);
QXS_VAR(editorCam);
QXS_VAR(allPause);
QXS_VAR(oneFramePauseStall);
QXS_VAR(editorGodMode);
QXS_VAR(editorNoClip);
QXS_VAR(brkGodMode);
QXS_VAR(brackwaterGodMode);
QXS_VAR(editorState);
QXS_VAR(dragID);
QXS_VAR(canEdit);
QXS_VAR(objMenu);
QXS_VAR(scndMenu);
QXS_VAR(editorTopMenu);
QXS_VAR(mouseDir);
QXS_VAR(oldMouseXD);
QXS_VAR(oldMouseYD);
QXS_VAR(gamePause);
QXS_VAR(menuAction);
QXS_VAR(onButton);
QXS_VAR(editorSavedX);
QXS_VAR(editorSavedY);
QXS_VAR(editorSavedRoom);
QXS_VAR(room);
QXS_VAR(instSelected);
QXS_VAR(roomSelect);
QXS_VAR(roomSelectWait);
QXS_VAR(showDebugTools);
QXS_VAR(showRankList);
QXS_VAR(showStateName);
QXS_VAR(showZLevel);
QXS_VAR(showAttributes);
QXS_VAR(showSceneryLayers);
QXS_VAR(surveryWalls);
QXS_VAR(showEnemyRegion);
QXS_VAR(showShootResponse);
QXS_VAR(showPathfindingGrid);
QXS_VAR(showSoundsPlayed);
QXS_VAR(showOverlays);
QXS_BUILTIN(ds_list_create);
QXS_BUILTIN(ds_grid_create);
QXS_BUILTIN(ds_grid_set);
QXS_BUILTIN(file_exists);
QXS_BUILTIN(file_delete);
QXS_BUILTIN(file_text_open_read);
QXS_BUILTIN(file_text_read_real);
QXS_BUILTIN(file_text_read_string);
QXS_BUILTIN(file_text_readln);
QXS_BUILTIN(file_text_close);
QXS_SCRIPT_REF(EditorInit);
QXS_SCRIPT_REF(LoadDevPrefs);
QXS_SCRIPT_REF(achievementsInit);
QXS_SCRIPT_REF(achievementsLoad);

} // namespace

void SCREEN_DeveloperPrefs(GameFrame& qxsFrame, Instance& self)
{
    QXS_LINE(); global[fileSaveDirectory] = "NONE";
    QXS_LINE(); global[PlayTestMode] = 0;
    QXS_LINE(); global[savePlayData] = 1;
    QXS_LINE(); global[showDebug] = 0;
    QXS_LINE(); self[rightClickDeletes] = 1;
    QXS_LINE(); self[musicMuted] = 0;
    QXS_LINE(); self[soundsMuted] = 0;
    QXS_LINE(); self[checkpointAtRoomStart] = 0;
    QXS_LINE(); LoadDevPrefs();
    QXS_LINE(); global[effectsList] = ds_list_create();
    QXS_LINE(); global[bodiesList] = ds_list_create();
    QXS_LINE(); for (int32_t n = 0; n <= 3; ++n) global[playerName].Set(n, "");

    // The high-score table: a score and a name a row, empty until a computer's file fills it.
    QXS_LINE(); global[highScoreGrid] = ds_grid_create(2, SCREEN_HighScoreRows);
    QXS_LINE(); for (self[i] = 0; self[i] < SCREEN_HighScoreRows; self[i] += 1) {
        QXS_LINE(); ds_grid_set(global[highScoreGrid], 1, self[i], "");
        QXS_LINE(); ds_grid_set(global[highScoreGrid], 0, self[i], 0);
    }
    QXS_LINE(); const Value name = "highscores.dat";
    QXS_LINE(); if (OnComputer() && file_exists(name)) {
        QXS_LINE(); const Value file = file_text_open_read(name);
        // A file that is there but cannot be opened leaves the table empty.
        QXS_LINE(); if (file >= 0) {
            QXS_LINE(); for (self[i] = 0; self[i] < SCREEN_HighScoreRows; self[i] += 1) {
                QXS_LINE(); ds_grid_set(global[highScoreGrid], 0, self[i], file_text_read_real(file));
                QXS_LINE(); file_text_readln(file);
                QXS_LINE(); ds_grid_set(global[highScoreGrid], 1, self[i], file_text_read_string(file));
                QXS_LINE(); file_text_readln(file);
            }
            QXS_LINE(); file_text_close(file);
        }
    }
    QXS_LINE(); achievementsInit();
    QXS_LINE(); achievementsLoad();
}

void SCREEN_EditorState(GameFrame& qxsFrame, Instance& self)
{
    QXS_LINE(); global[editorHasBeenInit] = 0;
    QXS_LINE(); global[editorPasting] = 0;
    QXS_LINE(); EditorInit();
    QXS_LINE(); global[editorCam] = 0;
    QXS_LINE(); global[allPause] = 0;
    QXS_LINE(); self[oneFramePauseStall] = 0;
    QXS_LINE(); global[editorGodMode] = 0;
    QXS_LINE(); global[editorNoClip] = 0;
    QXS_LINE(); global[brkGodMode] = 0;
    QXS_LINE(); if (global[brackwaterGodMode] == 1) global[brkGodMode] = 1;
    QXS_LINE(); self[editorState] = 0;
    QXS_LINE(); self[dragID] = noone;
    QXS_LINE(); global[canEdit] = 0;
    QXS_LINE(); global[objMenu] = 0;
    QXS_LINE(); global[scndMenu] = 0;
    QXS_LINE(); global[editorTopMenu] = 0;
    QXS_LINE(); self[mouseDir] = 0;
    QXS_LINE(); self[oldMouseXD] = 0;
    QXS_LINE(); self[oldMouseYD] = 0;
    QXS_LINE(); global[gamePause] = 0;
    QXS_LINE(); global[menuAction] = "none";
    QXS_LINE(); global[onButton] = 0;
    QXS_LINE(); self[editorSavedX] = 0;
    QXS_LINE(); self[editorSavedY] = 0;
    QXS_LINE(); self[editorSavedRoom] = self[room];
    QXS_LINE(); self[instSelected] = noone;
    QXS_LINE(); self[roomSelect] = 0;
    QXS_LINE(); self[roomSelectWait] = 0;
    QXS_LINE(); global[showDebugTools] = 0;
    for (const GameVar* v : {&showRankList, &showStateName, &showZLevel, &showAttributes, &showSceneryLayers, &surveryWalls,
                             &showEnemyRegion, &showShootResponse, &showPathfindingGrid, &showSoundsPlayed}) {
        QXS_LINE(); self[*v] = 0;
    }
    // A file older builds left on computers; the real platform decides, whatever the game pretends.
    QXS_LINE(); if (OSReal(OnComputer) && file_exists("data.dat")) file_delete("data.dat");
    QXS_LINE(); self[showOverlays] = 1;
}

} // namespace game
