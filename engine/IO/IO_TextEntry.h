// The on-screen keyboard: shown without a visible text field, its text replacing the typed text
// (keyboard_string); its appearance and disappearance reach the game as system events (75) with
// the keyboard's visible height. On the Linux host it is the host's text input.
#pragma once

#include <cstdint>

enum KeyboardStatus : int32_t {
    kKeyboardHiding = 0,
    kKeyboardHidden = 1,
    kKeyboardShowing = 2,
    kKeyboardVisible = 3,
};

// Show (bit 0 of `show`) or hide the keyboard. Type, return key and capitalisation are the script's
// codes; the initial text is `length` code points.
void Platform_KeyboardToggle(int32_t show, int32_t keyboardType, int32_t returnKey, int32_t capitalisation,
                             bool predictive, const int32_t* text, int32_t length);
// True while the keyboard is showing or visible.
bool Platform_KeyboardStatus();
int32_t Platform_KeyboardHeight();

// The platform's reports: the status changes, and the text after an edit.
void TextEntry_SetStatus(int32_t status);
void TextEntry_TextChanged(const int32_t* codePoints, int32_t length);
// The status's name as the system event gives it ("unknown" for other values).
const char* TextEntry_StatusName(int32_t status);
// The platform's keyboard type, return-key type and capitalisation last asked for.
int32_t TextEntry_KeyboardType();
int32_t TextEntry_ReturnKeyType();
int32_t TextEntry_Capitalisation();
// The part of a keyboard rectangle (y, height) that overlaps the window (y, height) vertically,
// times the screen scale.
double TextEntry_CoveredHeight(double windowY, double windowHeight, double keyboardY, double keyboardHeight,
                               double scale);
// Back to hidden with no height (engine start and tests).
void TextEntry_Reset();
