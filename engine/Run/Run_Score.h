// The table of the ten best scores with a name each, kept in "hiscore.dat" in the save area.
#pragma once

#include <cstdint>

constexpr int32_t HIGHSCORE_PLACES = 10;

struct HighScoreTable {
    char* names[HIGHSCORE_PLACES];   // owned; null for no name
    int32_t scores[HIGHSCORE_PLACES];
    char* emptyName;                 // "<nobody>"
    char* escapeText;                // "press <Escape> to close"
    char* caption;                   // "Top Ten Players"
    char* fontName;                  // "Times New Roman"
    int32_t lastAdded;               // place of the last addition, from 0
    bool changed;
};
extern HighScoreTable g_HighScores;

// Start-up: the four texts and a cleared table.
void HighScore_Init();
// Every place gets the empty-entry name and score 0 (the changed flag stays).
void HighScore_Clear();
// Places 1 to 10; 0 and null outside.
int32_t HighScore_Value(int32_t place);
const char* HighScore_Name(int32_t place);
void HighScore_Add(const char* name, int32_t score);
// Writes the file when the table has changed.
void HighScore_Save();
void HighScore_Load();
void HighScore_Show();
// Frees every text (shut-down).
void HighScore_Free();
