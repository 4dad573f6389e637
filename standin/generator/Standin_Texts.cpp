// The stand-in localisation files, written from the tables below: the same bytes on every run.
#include "standin/generator/Standin_Texts.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <utility>

namespace {

const char* const kTags[12] = {"ENG", "FRN", "SPA", "ITA", "JAP", "GER", "RUS", "TUR", "POR", "CHN", "KOR", "ZHT"};
constexpr int kCaptionCount = 300;

// Captions with a wording of their own: the menu buttons (their ids are the captions' ids), the
// settings' states, and those callers ask for by English wording.
const std::map<int, const char*>& NamedCaptions()
{
    static const std::map<int, const char*> captions = {
        {0, "Continue"},        {1, "Load Game"},         {2, "New Game"},          {3, "New Game Plus"},
        {4, "Alternate Drifter"}, {5, "Settings and Controls"}, {6, "Settings"},      {7, "About"},
        {8, "Exit"},            {9, "Resume"},            {10, "Quit to Title"},    {11, "Controls"},
        {12, "Screen Mode"},    {13, "Brightness"},       {14, "Sound Volume"},     {15, "Music Volume"},
        {16, "Vibration"},      {17, "Language"},         {18, "Dash Direction"},   {19, "Co-op"},
        {20, "Switch User"},    {21, "Start Game"},       {22, "Boss Rush"},        {23, "Fully Loaded"},
        {24, "Mid Range"},      {25, "Naked"},            {26, "Novice"},           {27, "Yes, I'm Sure"},
        {28, "Controls Switch"}, {29, "Done"},            {30, "Open Menu"},        {31, "Select Save"},
        {32, "New Save"},       {38, "Co-op Controls"},   {39, "Player One Controls"}, {40, "Player Two Controls"},
        {68, "On"},             {69, "Off"},              {102, "Overscan"},        {103, "Frame Rate"},
        {104, "Vertical Sync"}, {105, "Thirdparty Controls"}, {108, "Control Modes"}, {113, "Achievements"},
        {163, "Game Center"},   {172, "Screen Border"},   {290, "Yes"},             {291, "Select"},
        {292, "Back"},          {293, "Keyboard+M"},      {294, "(Unlocked At EndGame)"},
    };
    return captions;
}

struct StandinPhrase {
    int id;
    const char* name;
    const char* text;   // with its mark-up: "#" breaks a line, "[BUTTON_...]" is a button's glyph
};

// The tutorial prompts at the ids the controller asks for, and hints beside them.
const StandinPhrase kPhrases[] = {
    {0, "TUT_DASH", "[BUTTON_DASH] to dash"},
    {1, "TUT_COLLECT", "[BUTTON_INTERACT] to pick up"},
    {2, "TUT_HEAL", "Hold [BUTTON_HEAL] to heal"},
    {3, "TUT_AIM", "Hold [BUTTON_AIM] to aim#[BUTTON_SHOOT] to shoot"},
    {4, "TUT_ATTACK", "[BUTTON_ATTACK] to attack"},
    {5, "TUT_MAP", "[BUTTON_MAP] to open the map"},
    {6, "TUT_WARPPAD", "[BUTTON_INTERACT] to use the warp pad"},
    {7, "TUT_WARP", "Choose a warp pad#[BUTTON_INTERACT] to warp"},
    {8, "TUT_REMINDERGUN", "[BUTTON_SHOOT] to fire your gun"},
    {9, "TUT_CAPE", "[BUTTON_INVENTORY] to change your cape"},
    {10, "TUT_SWAP", "[BUTTON_SWAPWEAPON] to swap weapons"},
    {11, "TUT_REMINDLOADOUT", "[BUTTON_INVENTORY] to open your loadout"},
    {12, "TUT_SPECIAL", "[BUTTON_SPECIAL] for your special"},
    {13, "TUT_NOACHIEVEMENTS", "Achievements are off in this mode"},
    {14, "TUT_NEWCOMER_HOARDE", "Survive the waves#[BUTTON_ATTACK] to attack"},
    {15, "TUT_NEWCOMER_HOARDE_PS4", "Survive the waves#[BUTTON_ATTACK] to attack"},
    {16, "TUT_VIDEOSKIP_TACTILE", "Tap twice to skip"},
    {17, "TUT_VIDEOSKIP_GAMEPAD", "[BUTTON_INTERACT] to skip"},
    {18, "TUT_AIMGAMEPAD", "Hold [BUTTON_AIM] to aim"},
    {19, "TUT_MOVETUTORIAL", "Use the keys to move"},
    {20, "HINT_GEARBITS", "Gearbits [spr_GearbitDoubleNew] buy upgrades"},
    {21, "HINT_DOOR", "Doors lead on"},
    {22, "HINT_BOSS", "Something waits ahead"},
    {23, "HINT_SAVE", "Progress is kept at checkpoints"},
    {24, "TUT_MOVETUTORIALPAD", "Use the stick to move"},
};

// The phone's wording where it differs.
const char* PhoneText(int id, const char* text)
{
    return id == 19 ? "Drag to move" : text;
}

const std::pair<const char*, const char*> kCloudCaptions[] = {
    {"CLOUD_TITLE", "Two saves found\\nChoose one to keep"},
    {"CLOUD_LOCAL", "Local"},
    {"CLOUD_CLOUD", "Cloud"},
    {"CLOUD_ERASE", "Erase"},
    {"CLOUD_ACCEPT", "Accept"},
    {"CLOUD_HOUR", "hour"},
    {"CLOUD_HOURS", "hours"},
    {"CLOUD_MINUTES", "minutes"},
};

// The text of a language line: the English wording, in another language followed by its tag.
std::string InLanguage(const std::string& english, int language)
{
    return language == 0 ? english : english + " (" + kTags[language] + ")";
}

bool WriteText(const std::filesystem::path& path, const std::string& text, std::string& error)
{
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), std::streamsize(text.size()));
    if (!out)
        error = "cannot write " + path.string();
    return bool(out);
}

} // namespace

std::string Standin_MenuText()
{
    std::string out;
    for (int id = 0; id < kCaptionCount; ++id) {
        const auto named = NamedCaptions().find(id);
        const std::string english = named != NamedCaptions().end() ? named->second : "Text " + std::to_string(id);
        out += "=,Caption " + std::to_string(id) + "," + std::to_string(id) + "\n";
        for (int language = 0; language < 12; ++language)
            out += std::string(kTags[language]) + "|" + InLanguage(english, language) + "\n";
    }
    return out;
}

std::string Standin_Phrases(bool ios)
{
    std::string out;
    for (const StandinPhrase& p : kPhrases) {
        out += std::string("PHR,") + p.name + "," + std::to_string(p.id) + "\n";
        const std::string english = ios ? PhoneText(p.id, p.text) : p.text;
        for (int language = 0; language < 12; ++language)
            out += std::string(kTags[language]) + "|" + InLanguage(english, language) + "\n";
    }
    return out;
}

std::string Standin_CloudText()
{
    std::string out;
    for (int language = 0; language < 12; ++language) {
        out += std::string("[") + kTags[language] + "]\n";
        for (const auto& [key, english] : kCloudCaptions)
            out += std::string(key) + "=\"" + InLanguage(english, language) + "\"\n";
    }
    return out;
}

bool Standin_WriteTexts(const std::string& folder, std::string& error)
{
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    const std::filesystem::path root(folder);
    return WriteText(root / "menutext.txt", Standin_MenuText(), error) &&
           WriteText(root / "phrases.txt", Standin_Phrases(false), error) &&
           WriteText(root / "phrases_ios.txt", Standin_Phrases(true), error) &&
           WriteText(root / "cloud.txt", Standin_CloudText(), error);
}
