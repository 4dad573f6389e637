// Localised text: menu captions and phrases in twelve languages, the fonts of the languages and the
// capitalised text drawing, and the developer's font coverage check.
#pragma once

#include "game/api/Game_Api.h"

#include <functional>

namespace game {

QXS_DECLARE_SCRIPT(ImportMenuText)
QXS_DECLARE_SCRIPT(MenuText)
QXS_DECLARE_SCRIPT(SetButtonName)
QXS_DECLARE_SCRIPT(MenuUpdateLanguage)
QXS_DECLARE_SCRIPT(ImportCloudText)
QXS_DECLARE_SCRIPT(ImportPhrases)
QXS_DECLARE_SCRIPT(ReadPhrase)
QXS_DECLARE_SCRIPT(ExecuteCommand)
QXS_DECLARE_SCRIPT(PhraseAdd)
QXS_DECLARE_SCRIPT(DrawPhrase)
QXS_DECLARE_SCRIPT(FontSetLanguage)
QXS_DECLARE_SCRIPT(scr_draw_set_font)
QXS_DECLARE_SCRIPT(draw_text_caps)
QXS_DECLARE_SCRIPT(draw_text_caps_ext)
QXS_DECLARE_SCRIPT(string_width_caps)
QXS_DECLARE_SCRIPT(scr_fonts_check_all)
QXS_DECLARE_SCRIPT(scr_text_check_font)
QXS_DECLARE_SCRIPT(scr_text_get_used_chars)
QXS_DECLARE_SCRIPT(scr_text_get_from_file)

// The tags of the text files, by language number.
inline constexpr const char* kLanguageTags[12] = {"ENG", "FRN", "SPA", "ITA", "JAP", "GER",
                                                  "RUS", "TUR", "POR", "CHN", "KOR", "ZHT"};
constexpr int32_t kLanguageCount = 12;
// Text ids are rows of a two-dimensional table: a row beyond the engine's row stride would spill
// into the next one's index range.
constexpr int32_t kTextIdLimit = ARRAY_ROW_STRIDE;

// Reads a text file of entry lines and language lines (captions or phrases) as the running
// instance, whose `read`, `charAt`, `indentOver` and `currentPhraseID` the tokenizer keeps. An entry
// line starts with entryToken, then a name and the id; a language line holds a tag followed by "|"
// and the text. onEntry(name) runs for every entry whose id is a table row; onText(id, language,
// text) for every language line under such an entry (lines before the first entry belong to id 0).
// An entry whose id lies outside the table leaves its language lines unread.
void ReadLocalisedTextFile(const Value& file, const char* entryToken, const std::function<void(const Value&)>& onEntry,
                           const std::function<void(const Value&, int32_t, const Value&)>& onText);

namespace localised_cells {

QXS_BUILTIN(is_array);
QXS_BUILTIN(array_height_2d);
QXS_BUILTIN(array_length_2d);

inline bool IsNumber(const Value& v)
{
    const uint32_t k = v.v.Kind();
    return k == KIND_REAL || k == KIND_INT32 || k == KIND_INT64 || k == KIND_BOOL;
}

// Element [row][column] of a text table; undefined where the table has none (no table, a row or
// column outside it, an index that is no number), never an index error.
inline Value TextCell(const Value& table, const Value& row, const Value& column)
{
    if (!is_array(table) || !IsNumber(row) || !IsNumber(column))
        return Value();
    if (row < 0 || row >= array_height_2d(table) || column < 0 || column >= array_length_2d(table, row))
        return Value();
    return table[at(row, column)];
}

} // namespace localised_cells

using localised_cells::TextCell;

} // namespace game
