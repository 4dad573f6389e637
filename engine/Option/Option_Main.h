// The game options: what the data file's OPTN chunk sets, the option constants it carries, and the
// launch settings of the options file.
#pragma once

#include <cstdint>

class CIniFile;
struct DataFileOptions;

// The option state. Flag bits are numbered as in the new OPTN layout (kOption_* in the layout header).
struct OptionState {
    uint64_t flags;
    uint32_t windowColour;        // as given; the window keeps it with an opaque alpha byte
    int32_t sleepMargin;          // milliseconds, from "@@SleepMargin"
    uint32_t startDrawColour;     // from "@@DrawColour": what a layer game's start restores
    uint32_t drawColour;          // the current draw colour, which "@@DrawColour" also sets
    int32_t versionMajor;         // from "VersionMajor" and "VersionMinor"
    int32_t versionMinor;
    uint32_t constantCount;       // the other constants, as owned copies
    char** constantNames;
    char** constantValues;
};
extern OptionState g_Options;

// The launch settings the options file gave (defaults until it is applied).
struct LaunchSettings {
    int64_t splashTime;           // microseconds; the platform splash reads it
    bool orientLandscape, orientLandscapeFlipped, orientPortrait, orientPortraitFlipped;
    bool firstStartDone;          // an engine start has run: later ones lock the orientation
    bool debug;                   // as "-debug" sets it
    bool trace;                   // as "-trace" sets it
    int32_t audioDebugLevel;
};
extern LaunchSettings g_LaunchSettings;

constexpr int32_t kOption_DefaultSleepMargin = 10;
constexpr uint32_t kOption_DefaultWindowColour = 0xFFFFFF;
constexpr uint32_t kOption_DefaultStartDrawColour = 0xFFFFFFFF;
constexpr uint32_t kOption_InitialDrawColour = 0xFF000000;
constexpr int64_t kOption_DefaultSplashTime = 500000;

bool Options_Flag(uint32_t bit);

// Resets the options to their defaults, keeping the new-audio, collision-tree and rounded-box
// options, and empties the option constants.
void Options_SetDefaults();
// Frees the option constants and returns every option, launch settings included, to its start value.
void Options_Free();
// The OPTN reader; false (and nothing changed) for a new layout of a version other than 2.
bool Options_Load(const DataFileOptions& record);

// The options file's launch settings: display settings, extension classes, orientations, switches.
void Options_ApplyLaunchSettings(CIniFile* file);
void Options_ApplyDisplaySettings(CIniFile* file);
// Copies the orientation keys of section "iOS" that `from` has into `held`.
void Options_CopyOrientationKeys(CIniFile* held, CIniFile* from);
