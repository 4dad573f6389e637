// The developer's font coverage check: the distinct characters of every caption and phrase in the
// languages of each text font, rendered into a picture and written to a text file per font, with
// every character the font has no glyph for reported.
#include "game/scripts/Localisation.h"

#include "game/scripts/Platform.h"
#include "game/scripts/Surfaces.h"
#include "standin/Standin_Resources.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace game {
namespace {

QXS_VAR(menuText);
QXS_VAR(phrase);
QXS_VAR(surface_text_check);
QXS_BUILTIN(string);
QXS_BUILTIN(string_upper);
QXS_BUILTIN(string_lower);
QXS_BUILTIN(string_width);
QXS_BUILTIN(array_height_2d);
QXS_BUILTIN(array_length_2d);
QXS_BUILTIN(is_string);
QXS_BUILTIN(ord);
QXS_BUILTIN(draw_set_font);
QXS_BUILTIN(draw_set_colour);
QXS_BUILTIN(draw_text);
QXS_BUILTIN(surface_create);
QXS_BUILTIN(surface_free);
QXS_BUILTIN(surface_save);
QXS_BUILTIN(font_get_name);
QXS_BUILTIN(file_text_open_read);
QXS_BUILTIN(file_text_open_write);
QXS_BUILTIN(file_text_write_string);
QXS_BUILTIN(file_text_readln);
QXS_BUILTIN(file_text_eof);
QXS_BUILTIN(file_text_close);
QXS_BUILTIN(show_debug_message);
QXS_BUILTIN(show_message);

// The characters every font is tested for.
constexpr const char* kBaseCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-0123456789 ";

struct FontGroup {
    std::vector<int32_t> languages;
    int32_t font;
    const char* heading;
    bool reduceEachLanguage;   // else once, after all of them
};

// The code points of a text, in order; a byte that starts no UTF-8 sequence counts as itself.
std::vector<uint32_t> CodePoints(const Value& value)
{
    const Value text = is_string(value) ? value : string(value);
    const char* p = text.v.str ? text.v.str->text : nullptr;
    std::vector<uint32_t> out;
    if (!p)
        return out;
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    while (*s) {
        uint32_t c = *s;
        int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (c >= 0xF8)
            extra = 0;
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        int taken = 0;
        while (taken < extra && (s[1 + taken] & 0xC0) == 0x80) {
            cp = (cp << 6) | (s[1 + taken] & 0x3F);
            ++taken;
        }
        if (taken < extra)
            cp = c;   // a broken sequence: the lead byte alone
        out.push_back(cp);
        s += 1 + taken;
    }
    return out;
}

void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// The characters seen, each once, in ascending code point order (a NUL cannot stand in a text).
Value FromPresence(const std::set<uint32_t>& seen)
{
    std::string out;
    for (uint32_t cp : seen)
        if (cp != 0)
            AppendUtf8(out, cp);
    return Value(out.c_str());
}

Value Character(uint32_t cp)
{
    std::string out;
    AppendUtf8(out, cp);
    return Value(out.c_str());
}

bool IsLineCharacter(uint32_t cp)
{
    return cp == 9 || cp == 10 || cp == 13;
}

// Every text of a table in one language (rows that hold any cell), one after the other.
Value TableTexts(const Value& table, int32_t language)
{
    Value texts = "";
    const Value rows = array_height_2d(table);
    for (Value row = 0; row < rows; row += 1) {
        if (array_length_2d(table, row) <= 0)
            continue;
        const Value cell = TextCell(table, row, language);
        if (is_string(cell))
            texts += cell;
    }
    return texts;
}

} // namespace

QXS_SCRIPT(scr_fonts_check_all)
{
    QXS_LINE(); Log("TEXT FONTS CHECKING ----------------------------------------------------------");
    const FontGroup groups[] = {
        {{0, 1, 2, 3, 5, 8, 7}, f_uni, "CHARACTERS USED WITH UNI FONT", true},
        {{6}, f_cyr, "CHARACTERS USED WITH CYRILLIC FONT", true},
        {{4}, f_jp2, "CHARACTERS USED WITH JAPANESE FONT", true},
        {{9, 11}, f_chinese, "CHARACTERS USED WITH CHINESE FONT", false},
        {{10}, f_korean, "CHARACTERS USED WITH KOREAN FONT", true},
    };
    QXS_LINE(); const Value captions = of_silent(obj_SCREEN)[menuText];
    QXS_LINE(); const Value phrases = of_silent(obj_SCREEN)[phrase];
    for (const FontGroup& group : groups) {
        QXS_LINE(); Value list = kBaseCharacters;
        for (const int32_t language : group.languages) {
            QXS_LINE(); list += TableTexts(captions, language);
            QXS_LINE(); list += TableTexts(phrases, language);
            QXS_LINE(); if (group.reduceEachLanguage) list = scr_text_get_used_chars(list);
        }
        QXS_LINE(); if (!group.reduceEachLanguage) list = scr_text_get_used_chars(list);
        QXS_LINE(); list += string_upper(list);
        QXS_LINE(); list = scr_text_get_used_chars(list);
        QXS_LINE(); show_debug_message(group.heading);
        QXS_LINE(); scr_text_check_font(list, group.font);
    }
    QXS_LINE(); Log("FINISHED CHECKING FONTS ----------------------------------------------------------");
    return 0;
}

// (text, font): the characters drawn into a 512 x 512 picture, 16 pixels a cell and 40 cells a row
// (the last eight of each row fall outside it), saved with the list beside it; each character whose
// glyph is 1 pixel wide or less is reported, and a font with any gets one message.
QXS_SCRIPT(scr_text_check_font)
{
    QXS_LINE(); const Value font = arg(1);
    QXS_LINE(); const std::vector<uint32_t> characters = CodePoints(arg(0));
    QXS_LINE(); draw_set_font(font);
    QXS_LINE(); Log("**********************************************");
    QXS_LINE(); Log("**********************************************");
    QXS_LINE(); Value x = 0, y = 0;
    QXS_LINE(); const Value cellWidth = 16, cellHeight = 16;
    QXS_LINE(); self[surface_text_check] = surface_create(cellWidth * 32, cellHeight * 32);
    QXS_LINE(); surface_set_target_dbg(self[surface_text_check]);
    QXS_LINE(); draw_set_colour(16777215);
    QXS_LINE(); draw_set_font(font);
    for (const uint32_t cp : characters) {
        QXS_LINE(); draw_text(x, y, Character(cp));
        QXS_LINE(); x += cellWidth;
        QXS_LINE(); if (x > 640 - cellWidth) {
            QXS_LINE(); x = 0;
            QXS_LINE(); y += cellHeight;
        }
    }
    QXS_LINE(); surface_reset_target_dbg();
    QXS_LINE(); const Value name = font_get_name(font);
    QXS_LINE(); surface_save(self[surface_text_check], name + ".png");
    QXS_LINE(); surface_free(self[surface_text_check]);
    QXS_LINE(); Log("text surface saved to " + name + ".png");
    QXS_LINE(); const Value file = file_text_open_write(name + ".txt");
    QXS_LINE(); file_text_write_string(file, arg(0));
    QXS_LINE(); file_text_close(file);
    QXS_LINE(); bool problem = false;
    for (const uint32_t cp : characters) {
        QXS_LINE(); const Value c = Character(cp);
        QXS_LINE(); if (string_width(c) <= 1) {
            QXS_LINE(); Log("character '" + c + "' not found in the font (" + string(double(cp)) + ")");
            QXS_LINE(); problem = true;
        }
    }
    QXS_LINE(); if (problem) show_message("There are problems with " + name + " font!");
    return 0;
}

// (text): its distinct characters in ascending code point order, without tab, line feed and
// carriage return.
QXS_SCRIPT(scr_text_get_used_chars)
{
    QXS_LINE(); std::set<uint32_t> seen;
    for (const uint32_t cp : CodePoints(arg(0))) {
        QXS_LINE(); if (!IsLineCharacter(cp)) seen.insert(cp);
    }
    QXS_LINE(); return FromPresence(seen);
}

// (file, [extra]): the distinct characters of the file, each also in upper and lower case, and of
// the extra text as it stands; "" when the file cannot be opened.
QXS_SCRIPT(scr_text_get_from_file)
{
    QXS_LINE(); const Value name = arg(0);
    QXS_LINE(); const Value file = file_text_open_read(name);
    QXS_LINE(); if (file == -1) {
        QXS_LINE(); Log("ERROR: Unable to open file '" + name + "'");
        return "";
    }
    QXS_LINE(); std::set<uint32_t> seen;
    QXS_LINE(); Log("File '" + name + "' opened successfully");
    QXS_LINE(); if (argument_count() > 1) {
        for (const uint32_t cp : CodePoints(arg(1))) {
            QXS_LINE(); seen.insert(cp);
        }
    }
    QXS_LINE(); while (!file_text_eof(file)) {
        QXS_LINE(); const Value line = file_text_readln(file);
        for (const uint32_t cp : CodePoints(line)) {
            QXS_LINE(); const Value c = Character(cp);
            for (const Value& form : {c, string_upper(c), string_lower(c)}) {
                QXS_LINE(); const Value code = ord(form);
                QXS_LINE(); if (code != 13 && code != 10) seen.insert(uint32_t(code.real()));
            }
        }
    }
    QXS_LINE(); file_text_close(file);
    QXS_LINE(); return FromPresence(seen);
}

} // namespace game
