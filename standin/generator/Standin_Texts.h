// The stand-in localisation files of the bundle: menu captions and phrases in the twelve languages
// (a line per language under each entry line) and the cloud prompt's captions (an ini section per
// language). English carries the wording; every other language repeats it followed by its tag.
#pragma once

#include <string>

// "MenuText.txt": captions 0 to 299, the menu buttons and the settings' On and Off by name, the
// captions callers ask for by their English wording, placeholders elsewhere.
std::string Standin_MenuText();
// "Phrases.txt" (ios false) or "Phrases_iOS.txt": the tutorial prompts and hints with their button
// glyphs and line breaks.
std::string Standin_Phrases(bool ios);
// "cloud.txt".
std::string Standin_CloudText();
// Writes the four files into `folder` under the lower-case names the bundle keeps them by; false
// with `error` on a failure.
bool Standin_WriteTexts(const std::string& folder, std::string& error);
