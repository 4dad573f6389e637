// Menu captions: the caption file read into the controller's table (text id by language) and the
// English wording's map to ids, lookups by id or wording, the menu's cached button captions, and the
// cloud prompt's captions appended from their ini file.
#include "game/scripts/Localisation.h"

#include "game/scripts/LevelText.h"
#include "game/scripts/Platform.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(menuText);
QXS_VAR(langToID);
QXS_VAR(menuTextImportedSuccess);
QXS_VAR(currentPhraseID);
QXS_VAR(read);
QXS_VAR(charAt);
QXS_VAR(phrase);
QXS_VAR(languageSetting);
QXS_VAR(buttonNames);
QXS_VAR(B_CONTINUE);
QXS_VAR(B_LOAD);
QXS_VAR(B_NEW);
QXS_VAR(B_NEWGAMEPLUS);
QXS_VAR(B_NEWGAMEALT);
QXS_VAR(B_SETTINGSANDCONTROLS);
QXS_VAR(B_CONTROLS);
QXS_VAR(B_SETTINGS);
QXS_VAR(B_ABOUT);
QXS_VAR(B_ACHIEVEMENTS);
QXS_VAR(B_GAMECENTER);
QXS_VAR(B_EXIT);
QXS_VAR(B_RESUME);
QXS_VAR(B_QUITTOTITLE);
QXS_VAR(B_SCREENMODE);
QXS_VAR(B_BRIGHTNESS);
QXS_VAR(B_SFXVOL);
QXS_VAR(B_MUSVOL);
QXS_VAR(B_VIBRATION);
QXS_VAR(B_LANGUAGE);
QXS_VAR(B_DASHDIROPTION);
QXS_VAR(B_COOP);
QXS_VAR(B_SWITCHUSER);
QXS_VAR(B_OVERSCAN);
QXS_VAR(B_STARTGAME);
QXS_VAR(B_BOSSRUSH);
QXS_VAR(B_FULLYLOADED);
QXS_VAR(B_MID_RANGE);
QXS_VAR(B_NAKED);
QXS_VAR(B_FRAMERATE);
QXS_VAR(B_VSYNC);
QXS_VAR(B_CONTROLMODETYPES);
QXS_VAR(B_COOPCONTROLS);
QXS_VAR(B_PLAYERONECOOPCONTROLMODE);
QXS_VAR(B_PLAYERTWOCOOPCONTROLMODE);
QXS_VAR(B_BEZEL);
QXS_BUILTIN(file_text_open_read);
QXS_BUILTIN(file_text_read_string);
QXS_BUILTIN(file_text_readln);
QXS_BUILTIN(file_text_eof);
QXS_BUILTIN(file_text_close);
QXS_BUILTIN(string_length);
QXS_BUILTIN(string_replace);
QXS_BUILTIN(is_string);
QXS_BUILTIN(is_undefined);
QXS_BUILTIN(ds_map_add);
QXS_BUILTIN(ds_map_find_value);
QXS_BUILTIN(ds_list_create);
QXS_BUILTIN(ds_list_add);
QXS_BUILTIN(ds_list_size);
QXS_BUILTIN(ds_list_find_value);
QXS_BUILTIN(ds_list_destroy);
QXS_BUILTIN(ini_open);
QXS_BUILTIN(ini_close);
QXS_BUILTIN(array_height_2d);
QXS_SCRIPT_REF(scr_cloud_read_text);

// The buttons whose captions follow a change of language, in refresh order.
const GameVar* const kLanguageButtons[] = {
    &B_CONTINUE,  &B_LOAD,         &B_NEW,           &B_NEWGAMEPLUS,   &B_NEWGAMEALT,        &B_SETTINGSANDCONTROLS,
    &B_CONTROLS,  &B_SETTINGS,     &B_ABOUT,         &B_ACHIEVEMENTS,  &B_GAMECENTER,        &B_EXIT,
    &B_RESUME,    &B_QUITTOTITLE,  &B_SCREENMODE,    &B_BRIGHTNESS,    &B_SFXVOL,            &B_MUSVOL,
    &B_VIBRATION, &B_LANGUAGE,     &B_DASHDIROPTION, &B_COOP,          &B_SWITCHUSER,        &B_OVERSCAN,
    &B_STARTGAME, &B_BOSSRUSH,     &B_FULLYLOADED,   &B_MID_RANGE,     &B_NAKED,             &B_FRAMERATE,
    &B_VSYNC,     &B_CONTROLMODETYPES, &B_COOPCONTROLS, &B_PLAYERONECOOPCONTROLMODE, &B_PLAYERTWOCOOPCONTROLMODE,
    &B_BEZEL};

// The caption of an id in a language; a caption with no line in that language falls back to its
// English line, and an id with neither reads "-UNDEFINED-", so callers always get a text to draw.
Value Caption(const Value& id, const Value& language)
{
    const Value table = of_silent(obj_SCREEN)[menuText];   // none when the caption file was missing
    Value text = TextCell(table, id, language);
    if (is_string(text))
        return text;
    text = TextCell(table, id, 0);
    return is_string(text) ? text : Value("-UNDEFINED-");
}

bool IsTextId(const Value& id)
{
    return id >= 0 && id < kTextIdLimit;
}

} // namespace

void ReadLocalisedTextFile(const Value& file, const char* entryToken, const std::function<void(const Value&)>& onEntry,
                           const std::function<void(const Value&, int32_t, const Value&)>& onText)
{
    GameFrame& qxsFrame = *GameFrame::Current();
    Instance& self = qxsFrame.self;
    QXS_LINE(); while (!file_text_eof(file)) {
        QXS_LINE(); self[read] = file_text_read_string(file);
        QXS_LINE(); file_text_readln(file);
        QXS_LINE(); StartParseLine();
        QXS_LINE(); while (self[charAt] <= string_length(self[read])) {
            QXS_LINE(); const Value token = ParseString(self[read]);
            QXS_LINE(); if (token == entryToken) {
                QXS_LINE(); const Value name = ParseString(self[read]);
                QXS_LINE(); self[currentPhraseID] = ParseReal(self[read]);
                QXS_LINE(); if (IsTextId(self[currentPhraseID])) onEntry(name);
                QXS_LINE(); EndParseLine();
                continue;
            }
            for (int32_t language = 0; language < kLanguageCount; ++language) {
                QXS_LINE(); if (token == kLanguageTags[language]) {
                    QXS_LINE(); const Value text = string_replace(self[read], Value(kLanguageTags[language]) + "|", "");
                    QXS_LINE(); if (IsTextId(self[currentPhraseID])) onText(self[currentPhraseID], language, text);
                    break;
                }
            }
        }
    }
}

// Run by the controller while it is made, after it has made `langToID`.
QXS_SCRIPT(ImportMenuText)
{
    QXS_LINE(); self[phrase] = -999999;
    QXS_LINE(); const Value file = file_text_open_read("MenuText.txt");
    QXS_LINE(); if (file == -1) {
        QXS_LINE(); Log("!!Could not find MenuText.txt");
        return 0;
    }
    QXS_LINE(); self[menuTextImportedSuccess] = 1;
    QXS_LINE(); self[currentPhraseID] = 0;
    QXS_LINE(); ReadLocalisedTextFile(
        file, "=", [](const Value&) {},
        [&self](const Value& id, int32_t language, const Value& text) {
            self[menuText].Set(at(id, language), text);
            if (language == 0)
                ds_map_add(self[langToID], text, id);   // a wording met again keeps its first id
        });
    QXS_LINE(); file_text_close(file);
    return 0;
}

// (id or English wording): the caption in the current language; "-UNDEFINED-" for a wording no
// English line holds.
QXS_SCRIPT(MenuText)
{
    QXS_LINE(); Value id = arg(0);
    QXS_LINE(); if (is_string(id)) {
        QXS_LINE(); id = ds_map_find_value(of(obj_SCREEN)[langToID], id);
        QXS_LINE(); if (is_undefined(id))
            return "-UNDEFINED-";
    }
    QXS_LINE(); return Caption(id, global[languageSetting]);
}

// (button, language): the menu's cached caption of that button.
QXS_SCRIPT(SetButtonName)
{
    QXS_LINE(); const Value button = arg(0);
    QXS_LINE(); self[buttonNames].Set(button, Caption(button, arg(1)));
    return 0;
}

QXS_SCRIPT(MenuUpdateLanguage)
{
    for (const GameVar* button : kLanguageButtons) {
        QXS_LINE(); SetButtonName(self[*button], global[languageSetting]);
    }
    return 0;
}

// Appends the cloud prompt's eight captions, one new row each, behind the rows of the caption file.
QXS_SCRIPT(ImportCloudText)
{
    QXS_LINE(); const Value keys = ds_list_create();
    for (const char* key : {"CLOUD_TITLE", "CLOUD_LOCAL", "CLOUD_CLOUD", "CLOUD_ERASE", "CLOUD_ACCEPT", "CLOUD_HOUR",
                            "CLOUD_HOURS", "CLOUD_MINUTES"}) {
        QXS_LINE(); ds_list_add(keys, key);
    }
    QXS_LINE(); ini_open("cloud.txt");
    QXS_LINE(); for (Value i = 0; i < ds_list_size(keys); i += 1) {
        QXS_LINE(); const Value key = ds_list_find_value(keys, i);
        WITH (obj_SCREEN) {
            QXS_LINE(); const Value row = array_height_2d(self[menuText]);
            QXS_LINE(); if (!IsTextId(row))
                break;
            for (const int32_t language : {0, 1, 2, 5, 3, 6, 7, 8, 4, 9, 11, 10}) {
                QXS_LINE(); self[menuText].Set(at(row, language), scr_cloud_read_text(language, key));
            }
        }
    }
    QXS_LINE(); ini_close();
    QXS_LINE(); ds_list_destroy(keys);
    return 0;
}

} // namespace game
