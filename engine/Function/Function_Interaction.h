// The interaction group of built-ins: splash screens, the high-score table, message styling,
// menus and choosers, joysticks, I/O pins, dialogs, keyboard and mouse.
#pragma once

#include <cstdint>

// Sets the window caption and registers the group; layer games get the on-screen keyboard and the
// gesture built-ins, other games the joystick ones.
void Builtins_RegisterInteraction();

// What the splash and high-score built-ins keep (nothing on this platform reads it).
struct SplashSettings {
    char* caption;
    bool fullscreen, border, adapt, top, main, cursor, interrupt, stopKey, stopMouse;
    int32_t width, height;
    int32_t colour;
    double scale;
};
struct HighScoreDisplay {
    int32_t background;
    bool border;
    int32_t backColour, newColour, otherColour;
    char* fontName;
    int32_t fontSize;
};
extern SplashSettings g_Splash;
extern HighScoreDisplay g_HighScoreDisplay;
// The high-score table in the box: names at the left edge, scores right-aligned, ten rows.
void HighScore_Draw(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Frees the kept texts (engine end).
void Interaction_Free();
