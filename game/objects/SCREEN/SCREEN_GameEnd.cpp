// SCREEN's game end: computers keep the local high-score table in the save area, in the layout the
// set-up reads back; every platform saves its achievements.
#include "game/objects/SCREEN/SCREEN_Shared.h"

#include "game/scripts/Platform.h"

namespace game {
namespace {

QXS_VAR(highScoreGrid);
QXS_BUILTIN(file_text_open_write);
QXS_BUILTIN(file_text_write_real);
QXS_BUILTIN(file_text_write_string);
QXS_BUILTIN(file_text_writeln);
QXS_BUILTIN(file_text_close);
QXS_BUILTIN(ds_grid_get);
QXS_SCRIPT_REF(achievementsSave);

} // namespace

QXS_EVENT(SCREEN, Other, 3)
{
    QXS_LINE(); if (OnComputer()) {
        QXS_LINE(); const Value file = file_text_open_write("highscores.dat");
        // A save area that cannot be written keeps its old table; the game still closes.
        QXS_LINE(); if (file >= 0) {
            QXS_LINE(); for (int32_t r = 0; r < SCREEN_HighScoreRows; ++r) {
                QXS_LINE(); file_text_write_real(file, ds_grid_get(global[highScoreGrid], 0, r));
                QXS_LINE(); file_text_writeln(file);
                QXS_LINE(); file_text_write_string(file, ds_grid_get(global[highScoreGrid], 1, r));
                QXS_LINE(); file_text_writeln(file);
            }
            QXS_LINE(); file_text_close(file);
        }
    }
    QXS_LINE(); achievementsSave();
}

} // namespace game
