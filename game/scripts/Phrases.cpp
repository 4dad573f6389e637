// Phrases: the phrase file read into the controller's table (phrase id by language, mark-up kept),
// a phrase parsed into its block list (runs of text, button glyphs, inline sprites and line breaks),
// and the list laid out and drawn over its backdrop, centred on a point or ending at it.
#include "game/scripts/Localisation.h"

#include "game/scripts/Platform.h"
#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(phrase);
QXS_VAR(phraseName);
QXS_VAR(currentPhraseID);
QXS_VAR(TYPE_TEXT);
QXS_VAR(TYPE_SPRITE);
QXS_VAR(TYPE_BUTTON);
QXS_VAR(TYPE_NEWLINE);
QXS_VAR(_ph);
QXS_VAR(phraseData);
QXS_VAR(phrasePosition);
QXS_VAR(textBlock);
QXS_VAR(readCommand);
QXS_VAR(command);
QXS_VAR(tutTextAlpha);
QXS_VAR(B_Wid);
QXS_VAR(B_Hei);
QXS_BUILTIN(file_text_open_read);
QXS_BUILTIN(file_text_close);
QXS_BUILTIN(is_array);
QXS_BUILTIN(is_string);
QXS_BUILTIN(array_height_2d);
QXS_BUILTIN(array_length_2d);
QXS_BUILTIN(array_create);
QXS_BUILTIN(string_length);
QXS_BUILTIN(string_char_at);
QXS_BUILTIN(string_count);
QXS_BUILTIN(string_height);
QXS_BUILTIN(asset_get_index);
QXS_BUILTIN(sprite_exists);
QXS_BUILTIN(sprite_get_width);
QXS_BUILTIN(draw_sprite);
QXS_BUILTIN(draw_sprite_ext);
QXS_BUILTIN(draw_set_alpha);
QXS_BUILTIN(draw_set_colour);
QXS_BUILTIN(draw_set_halign);
QXS_BUILTIN(draw_set_valign);
QXS_BUILTIN(floor);
QXS_BUILTIN(max);
QXS_SCRIPT_REF(DrawButtonIcon);

// The command words of the game buttons and the button each stands for (8 has none).
const std::pair<const char*, int32_t> kButtonWords[] = {
    {"BUTTON_HEAL", 4},   {"BUTTON_ATTACK", 0}, {"BUTTON_DASH", 1},   {"BUTTON_INTERACT", 2}, {"BUTTON_SWAPWEAPON", 3},
    {"BUTTON_SPECIAL", 5}, {"BUTTON_AIM", 6},   {"BUTTON_SHOOT", 7},  {"BUTTON_MAP", 10},     {"BUTTON_INVENTORY", 9}};

constexpr double c_white = 16777215;
constexpr double c_black = 0;

} // namespace

// Run by the controller while it is made, after the menu captions. Every phrase is parsed once as
// it is read.
QXS_SCRIPT(ImportPhrases)
{
    QXS_LINE(); global[TYPE_TEXT] = 0;
    QXS_LINE(); global[TYPE_SPRITE] = 1;
    QXS_LINE(); global[TYPE_BUTTON] = 2;
    QXS_LINE(); global[TYPE_NEWLINE] = 3;
    QXS_LINE(); self[phrase] = -999999;
    QXS_LINE(); const Value name = (OnIOS() || OnTvOS()) ? Value("Phrases_iOS.txt") : Value("Phrases.txt");
    QXS_LINE(); const Value file = file_text_open_read(name);
    QXS_LINE(); if (file == -1) {
        QXS_LINE(); Log("!!Could not find phrases.txt");
        return 0;
    }
    QXS_LINE(); self[currentPhraseID] = 0;
    QXS_LINE(); ReadLocalisedTextFile(
        file, "PHR", [&self](const Value& phraseTitle) { self[phraseName].Set(self[currentPhraseID], phraseTitle); },
        [&self](const Value& id, int32_t language, const Value& text) {
            self[phrase].Set(at(id, language), text);
            ReadPhrase(id, language);
        });
    QXS_LINE(); file_text_close(file);
    return 0;
}

// (id, language): the phrase's block list, one row per block ([i][0] the content, [i][1] the type),
// or 0 when the table has no text there. The list is new at every call.
QXS_SCRIPT(ReadPhrase)
{
    QXS_LINE(); const Value id = arg(0), language = arg(1);
    QXS_LINE(); const Value table = of_silent(obj_SCREEN)[phrase];
    QXS_LINE(); if (!is_array(table) || id < 0 || id >= array_height_2d(table)) {
        QXS_LINE(); Logg("WARNING: ReadPhrase tried to access non-existing HEIGHT index of SCREEN.phrase[", id, ",", language, "]");
        return 0;
    }
    // A negative language names no column: refused like one beyond the row.
    QXS_LINE(); if (language < 0 || language >= array_length_2d(table, id)) {
        QXS_LINE(); Logg("WARNING: ReadPhrase tried to access non-existing LENGTH index of SCREEN.phrase[", id, ",", language, "]");
        return 0;
    }
    QXS_LINE(); self[_ph] = table[at(id, language)];
    QXS_LINE(); if (!is_string(self[_ph])) {
        QXS_LINE(); Logg("WARNING: Could not read string SCREEN.phrase[", id, ",", language, "]");
        return 0;
    }
    QXS_LINE(); self[phrasePosition] = 0;
    QXS_LINE(); Value fresh;
    QXS_LINE(); fresh.Set(at(0, 0), "");
    QXS_LINE(); self[phraseData] = fresh;
    QXS_LINE(); self[textBlock] = "";
    QXS_LINE(); self[readCommand] = 0;
    QXS_LINE(); self[command] = "";
    QXS_LINE(); const Value text = self[_ph];
    QXS_LINE(); const Value n = string_length(text);
    QXS_LINE(); for (Value i = 1; i <= n; i += 1) {
        QXS_LINE(); const Value c = string_char_at(text, i);
        QXS_LINE(); if (c == "[") {
            QXS_LINE(); PhraseAdd(self[textBlock], global[TYPE_TEXT]);
            QXS_LINE(); self[readCommand] = 1;
        } else if (c == "]") {
            QXS_LINE(); ExecuteCommand(self[command]);
            QXS_LINE(); self[command] = "";
            QXS_LINE(); self[readCommand] = 0;
        } else if (c == "#") {
            QXS_LINE(); PhraseAdd(self[textBlock], global[TYPE_TEXT]);
            QXS_LINE(); PhraseAdd(0, global[TYPE_NEWLINE]);
        } else if (self[readCommand] == 1) {
            QXS_LINE(); self[command] += c;
        } else {
            QXS_LINE(); self[textBlock] += c;
        }
    }
    // A command still open at the end is dropped.
    QXS_LINE(); if (self[textBlock] != "") PhraseAdd(self[textBlock], global[TYPE_TEXT]);
    QXS_LINE(); return self[phraseData];
}

// (content, type): the next block of the list being read.
QXS_SCRIPT(PhraseAdd)
{
    QXS_LINE(); const Value row = self[phrasePosition];
    QXS_LINE(); self[phraseData].Set(at(row, 0), arg(0));
    QXS_LINE(); self[phraseData].Set(at(row, 1), arg(1));
    QXS_LINE(); self[textBlock] = "";
    QXS_LINE(); self[phrasePosition] += 1;
    return 0;
}

// (word): a sprite block for a word naming a sprite, a button block for a button word, else nothing.
QXS_SCRIPT(ExecuteCommand)
{
    QXS_LINE(); const Value word = arg(0);
    QXS_LINE(); if (string_count("spr_", word) != 0) {
        QXS_LINE(); PhraseAdd(asset_get_index(word), global[TYPE_SPRITE]);
        return 0;
    }
    for (const auto& [buttonWord, button] : kButtonWords) {
        QXS_LINE(); if (word == buttonWord) {
            QXS_LINE(); PhraseAdd(button, global[TYPE_BUTTON]);
            break;
        }
    }
    return 0;
}

// (x, y, blocks, [alignment]): the block list in lines, each centred on x (alignment 2: ending at
// x), over the gradient backdrop, at the tutorial text's alpha. A first pass measures the lines and
// the line height, the second draws.
QXS_SCRIPT(DrawPhrase)
{
    QXS_LINE(); const Value ax = arg(0);
    QXS_LINE(); const Value x0 = floor(ax);
    QXS_LINE(); Value y = floor(arg(1));
    QXS_LINE(); const Value blocks = arg(2);
    QXS_LINE(); const Value alignment = argument_count() > 3 ? arg(3) : Value(0);
    QXS_LINE(); draw_set_valign(0);
    QXS_LINE(); draw_set_halign(0);
    QXS_LINE(); FontSetLanguage();
    QXS_LINE(); Value lineHeight = floor(string_height(" ") - 2);
    QXS_LINE(); Value widths = array_create(4);
    QXS_LINE(); Value line = 0;
    QXS_LINE(); widths.Set(line, 0);
    // A row without a type (the one row of an empty phrase) is no block.
    QXS_LINE(); const Value rows = array_height_2d(blocks);
    const auto typed = [&blocks](const Value& i) { return array_length_2d(blocks, i) > 1; };
    QXS_LINE(); for (Value i = 0; i < rows; i += 1) {
        QXS_LINE(); if (!typed(i))
            continue;
        QXS_LINE(); const Value content = blocks[at(i, 0)], type = blocks[at(i, 1)];
        QXS_LINE(); if (type == global[TYPE_TEXT]) {
            QXS_LINE(); widths.Set(line, widths[line] + string_width_caps(content) + 2);
        } else if (type == global[TYPE_SPRITE]) {
            QXS_LINE(); if (sprite_exists(content)) widths.Set(line, widths[line] + sprite_get_width(content) + 2);
        } else if (type == global[TYPE_BUTTON]) {
            QXS_LINE(); DrawButtonIcon(content, x0, y, 0, 1, 0, 1, 0);
            QXS_LINE(); widths.Set(line, widths[line] + self[B_Wid] + 2);
            QXS_LINE(); lineHeight = floor(max(lineHeight, self[B_Hei]));
        } else if (type == global[TYPE_NEWLINE]) {
            QXS_LINE(); line += 1;
            QXS_LINE(); widths.Set(line, 0);
        }
    }
    const auto lineStart = [&](const Value& n) {
        return alignment == 2 ? floor(ax - widths[n]) : floor(ax - widths[n] / 2);
    };

    // The backdrop: under the centre of the last line when right-aligned; twice its height while the
    // text is invisible, its own height once the text shows.
    QXS_LINE(); const Value bx = alignment == 2 ? floor(ax - widths[line] / 2) : x0;
    QXS_LINE(); draw_sprite_ext(spr_UI_Text_Gradient, 0, bx, y + 4, 1, 2 - global[tutTextAlpha], 0, c_white,
                                global[tutTextAlpha]);
    QXS_LINE(); if (line > 0) y = floor(y - (line - 0.5) * lineHeight);

    QXS_LINE(); line = 0;
    QXS_LINE(); Value x = lineStart(line);
    QXS_LINE(); for (Value i = 0; i < rows; i += 1) {
        QXS_LINE(); if (!typed(i))
            continue;
        QXS_LINE(); const Value content = blocks[at(i, 0)], type = blocks[at(i, 1)];
        QXS_LINE(); if (type == global[TYPE_TEXT]) {
            QXS_LINE(); draw_set_alpha(global[tutTextAlpha] / 2);
            QXS_LINE(); draw_set_colour(c_black);
            QXS_LINE(); draw_text_caps(x, y + 1, content);
            QXS_LINE(); draw_set_alpha(global[tutTextAlpha]);
            QXS_LINE(); draw_set_colour(c_white);
            QXS_LINE(); draw_text_caps(x, y, content);
            QXS_LINE(); x += floor(string_width_caps(content) + 2);
        } else if (type == global[TYPE_SPRITE]) {
            QXS_LINE(); draw_set_alpha(global[tutTextAlpha]);
            QXS_LINE(); if (sprite_exists(content)) {
                QXS_LINE(); draw_sprite(content, 0, x, y);
                QXS_LINE(); x += floor(sprite_get_width(content) + 2);
            }
        } else if (type == global[TYPE_BUTTON]) {
            QXS_LINE(); DrawButtonIcon(content, x, y + 2, 50, 1, global[tutTextAlpha], 1, 0);
            QXS_LINE(); x += floor(self[B_Wid] + 2);
        } else if (type == global[TYPE_NEWLINE]) {
            QXS_LINE(); y += lineHeight;
            QXS_LINE(); line += 1;
            QXS_LINE(); x = lineStart(line);
        }
    }
    QXS_LINE(); draw_set_alpha(1);
    return 0;
}

} // namespace game
