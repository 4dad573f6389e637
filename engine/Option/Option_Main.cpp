// The game options from the OPTN chunk and the launch settings of the options file.
#include "engine/Option/Option_Main.h"

#include "engine/Base/Base_IniFile.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Value.h"
#include "engine/Extension/Extension_Bridge.h"
#include "engine/Graphics_API/Graphics_API_Image.h"
#include "engine/Physics/Physics_Library.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_Display.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Runner/Runner_FormLayout.h"
#include "engine/Runner/Runner_FormRecords.h"

#include <cstdlib>
#include <cstring>

OptionState g_Options = {
    1ull << kOption_ShowCursor, kOption_DefaultWindowColour, kOption_DefaultSleepMargin,
    kOption_DefaultStartDrawColour, kOption_InitialDrawColour, 0, 0, 0, nullptr, nullptr};

LaunchSettings g_LaunchSettings = {kOption_DefaultSplashTime, false, false, false, false, false, false, false, 0};

namespace {

// Options the defaults leave as they are.
constexpr uint64_t kKeptByDefaults =
    (1ull << kOption_NewAudio) | (1ull << kOption_CollisionTree) | (1ull << kOption_RoundedBoxes);

uint64_t Bit(uint32_t bit)
{
    return 1ull << bit;
}

void SetFlag(uint32_t bit, bool on)
{
    g_Options.flags = on ? (g_Options.flags | Bit(bit)) : (g_Options.flags & ~Bit(bit));
}

void FreeConstants()
{
    for (uint32_t i = 0; i < g_Options.constantCount; i++) {
        MEM_FREE(g_Options.constantNames[i]);
        MEM_FREE(g_Options.constantValues[i]);
    }
    MEM_FREE(g_Options.constantNames);
    MEM_FREE(g_Options.constantValues);
    g_Options.constantNames = nullptr;
    g_Options.constantValues = nullptr;
    g_Options.constantCount = 0;
}

int32_t DecimalText(const char* text)
{
    const long long value = text ? std::strtoll(text, nullptr, 10) : 0;
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : int32_t(value);
}

// Engine settings travel among the constants: taken here, they are no constants.
void TakeConstants(const DataFileOptions& record)
{
    FreeConstants();
    uint32_t count = record.constantCount;
    for (uint32_t i = 0; i < record.constantCount; i++) {
        const char* name = record.constants[i * 2];
        const char* value = record.constants[i * 2 + 1];
        if (!name)
            continue;
        if (std::strcmp(name, "@@SleepMargin") == 0) {
            g_Options.sleepMargin = DecimalText(value);
            count--;
        } else if (std::strcmp(name, "@@DrawColour") == 0) {
            // The base comes from the prefix: "0x" hexadecimal, "0" octal, else decimal.
            const uint32_t colour = value ? uint32_t(std::strtoull(value, nullptr, 0)) : 0;
            g_Options.startDrawColour = colour;
            g_Options.drawColour = colour;
            count--;
        }
    }
    g_Options.constantNames = static_cast<char**>(MEM_ALLOC(sizeof(char*) * (size_t(count) + 1)));
    g_Options.constantValues = static_cast<char**>(MEM_ALLOC(sizeof(char*) * (size_t(count) + 1)));
    uint32_t n = 0;
    for (uint32_t i = 0; i < record.constantCount && n < count; i++) {
        const char* name = record.constants[i * 2];
        const char* value = record.constants[i * 2 + 1];
        if (name && (std::strcmp(name, "@@SleepMargin") == 0 || std::strcmp(name, "@@DrawColour") == 0))
            continue;
        g_Options.constantNames[n] = String_Duplicate(name ? name : "");
        g_Options.constantValues[n] = String_Duplicate(value ? value : "");
        n++;
        if (!name)
            continue;
        if (std::strcmp(name, "VersionMajor") == 0)
            g_Options.versionMajor = DecimalText(value);
        else if (std::strcmp(name, "VersionMinor") == 0)
            g_Options.versionMinor = DecimalText(value);
    }
    g_Options.constantCount = n;
}

// "True", "False", else true when the decimal value is not zero.
bool BooleanText(const char* text)
{
    if (std::strcmp(text, "True") == 0)
        return true;
    if (std::strcmp(text, "False") == 0)
        return false;
    return DecimalText(text) != 0;
}

void ReadOrientation(CIniFile* file, const char* key, bool& allowed)
{
    if (const char* text = file->ReadString("iOS", key, nullptr))
        allowed = BooleanText(text);
}

const char* const kOrientationKeys[] = {"OrientLandscape", "OrientLandscapeFlipped", "OrientPortrait",
                                        "OrientPortraitFlipped"};

} // namespace

bool Options_Flag(uint32_t bit)
{
    return bit < 64 && (g_Options.flags & Bit(bit)) != 0;
}

void Options_SetDefaults()
{
    FreeConstants();
    g_Options.flags = (g_Options.flags & kKeptByDefaults) | Bit(kOption_ShowCursor);
    g_Options.windowColour = kOption_DefaultWindowColour;
    g_Options.sleepMargin = kOption_DefaultSleepMargin;
    g_Options.startDrawColour = kOption_DefaultStartDrawColour;
    g_Options.versionMajor = 0;
    g_Options.versionMinor = 0;
}

void Options_Free()
{
    FreeConstants();
    g_Options.flags = 0;
    Options_SetDefaults();
    g_Options.drawColour = kOption_InitialDrawColour;
    g_LaunchSettings = LaunchSettings{kOption_DefaultSplashTime, false, false, false, false, false, false, false, 0};
}

bool Options_Load(const DataFileOptions& o)
{
    const DataFileState& s = g_DataFile;
    if (o.ignored)
        return false;
    if (o.newLayout) {
        uint64_t flags = o.flags;
        if (g_RunnerInAWindow)
            flags &= ~Bit(kOption_FullScreen);
        if (s.version < 5)
            flags = (flags & ~Bit(kOption_Bit23)) | (g_Options.flags & Bit(kOption_Bit23));
        if (s.layerGame)
            flags |= Bit(kOption_CollisionTree) | Bit(kOption_RoundedBoxes);
        g_Options.flags = flags;
    } else {
        SetFlag(kOption_FullScreen, o.fullScreen && !g_RunnerInAWindow);
        SetFlag(kOption_NewAudio, o.newAudio);
        SetFlag(kOption_ShowCursor, o.showCursor);
        SetFlag(kOption_DisplayModeSwitch, o.displayModeSwitch);
        SetFlag(kOption_ErrorsAbort, o.errorsAbort);
        SetFlag(kOption_Bit24, false);
        SetFlag(kOption_Bit25, false);
    }
    // The window keeps its colour through Window_SetColour, which forces an opaque alpha byte.
    g_Options.windowColour = o.windowColour;
    TakeConstants(o);
    return true;
}

void Options_ApplyDisplaySettings(CIniFile* file)
{
    if (!file)
        return;
    const char* half = file->ReadString("tvOS", "halfipad1Textures", nullptr);
    if (half && std::strcmp(half, "-1") == 0 && Display_GetScaleFactor() == 2)
        g_TextureGlobalScale = 2;
    g_LaunchSettings.splashTime = kOption_DefaultSplashTime;
    if (file->FindKey("tvOS", "SplashTime"))
        g_LaunchSettings.splashTime = int64_t(file->ReadInt("tvOS", "SplashTime", 0)) * 1000000;
    if (file->FindKey("iOS", "iosSplashTime"))
        g_LaunchSettings.splashTime = int64_t(file->ReadInt("iOS", "iosSplashTime", 0)) * 1000000;
    Platform_SetSystemGestureMode(file->ReadInt("iOS", "iosHomeIndicatorDefer", 0) != 0);
}

void Options_ApplyLaunchSettings(CIniFile* file)
{
    if (!file)
        return;
    Options_ApplyDisplaySettings(file);
    iPad_RunnerAppDelegate::SetupExtensions();
    LaunchSettings& l = g_LaunchSettings;
    ReadOrientation(file, "OrientLandscape", l.orientLandscape);
    ReadOrientation(file, "OrientLandscapeFlipped", l.orientLandscapeFlipped);
    ReadOrientation(file, "OrientPortrait", l.orientPortrait);
    ReadOrientation(file, "OrientPortraitFlipped", l.orientPortraitFlipped);
    Platform_SetAllowedOrientations(l.orientLandscape, l.orientPortrait, l.orientLandscapeFlipped,
                                    l.orientPortraitFlipped);
    if (l.firstStartDone || ChainedGameFlag)
        Platform_SetOrientationLocked();
    if (file->ReadInt("iOS", "Debug", 0) != 0) {
        Physics_InstallAssertHook();
        l.debug = true;
        l.audioDebugLevel = 2;
    }
    if (file->ReadInt("iOS", "Trace", 0) != 0)
        l.trace = true;
}

void Options_CopyOrientationKeys(CIniFile* held, CIniFile* from)
{
    if (!held || !from)
        return;
    for (const char* key : kOrientationKeys) {
        if (const IniKey* k = from->FindKey("iOS", key))
            held->WriteString("iOS", key, k->value);
    }
}
