// The application delegate's side of the game's extensions: one object of each configured class,
// made when the game data is loaded, told of the application's life, and the target of the game's
// extension calls, which pick a method by name prefix, argument count and argument kinds.
#pragma once

#include <cstdint>
#include <string>

struct ExtensionSlot;

constexpr int32_t kExtensionBridgeMaxArguments = 17;

struct iPad_RunnerAppDelegate {
    // Makes the objects of the classes "QVNumExtensionClasses" and "QVExtensionClass%d" name,
    // replacing the earlier list, and sends onLaunch: and Init to those that answer them.
    static void SetupExtensions();
    // Calls the method of the first object of the class; kinds[i] 1 marks a text argument. On
    // return *hasText tells whether the result is the text or the number. Failures are logged and
    // leave the results as they were.
    static void CallExtension(const char* className, const char* functionName, int32_t index, int32_t argc,
                              const char* const* texts, const double* numbers, const int32_t* kinds,
                              double* numberResult, std::string* textResult, bool* hasText);
    // Sends a message (onPause, onResume, onStop, and the service forwards with their arguments)
    // to every object that answers it, in list order; answers how many did.
    static int32_t Broadcast(const char* selector, const ExtensionSlot* args = nullptr);
    // Drops the list (engine end, tests).
    static void FreeExtensions();
    // How many objects the current list holds (-1 when there is no list).
    static int32_t ExtensionCount();
};

// The information dictionary's value for the key (the bundle's "info.ini", section "Info") when it
// is a non-empty text, else the options file's "iOS" entry without one pair of surrounding quotes.
bool Platform_GetConfigValue(const char* key, std::string* value);

// The extension module's platform calls go to the delegate's CallExtension.
void ExtensionBridge_Install();

// Advertising hooks: nothing shows ads on this platform.
void Platform_AdsEvent(const char* text);
void Platform_AdsPreload(const char* text);
void Platform_DisableAds(int32_t slot);
void Platform_AdMove(int32_t x, int32_t y, int32_t slot);
void Platform_AdsSetup(const char* text);
void Platform_AdsEnable(int32_t x, int32_t y, int32_t slot);
int32_t Platform_AdDisplayWidth();
int32_t Platform_AdDisplayHeight();
