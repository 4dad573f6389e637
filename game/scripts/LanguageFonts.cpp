// The font of each language and the text drawn in it: capitals in every language but German, "#"
// as a line break, and each font's vertical correction.
#include "game/scripts/Localisation.h"

#include "standin/Standin_Resources.h"

namespace game {
namespace {

QXS_VAR(languageSetting);
QXS_VAR(current_font);
QXS_VAR(font_offset_y);
QXS_BUILTIN(draw_set_font);
QXS_BUILTIN(draw_text);
QXS_BUILTIN(draw_text_ext);
QXS_BUILTIN(string_upper);
QXS_BUILTIN(string_hash_to_newline);
QXS_BUILTIN(string_width);
QXS_BUILTIN(real);

constexpr int32_t kGerman = 5;
// Wide enough that a line never wraps: only "#" breaks it.
constexpr double kNoWrap = 999999999999999;

// The text as shown: as written in German, in capitals in every other language.
Value Shown(const Value& text)
{
    return global[languageSetting] == kGerman ? text : string_upper(text);
}

} // namespace

QXS_SCRIPT(FontSetLanguage)
{
    QXS_LINE(); const Value language = global[languageSetting];
    QXS_LINE(); Value font = f_uni;
    QXS_LINE(); if (language == 4) font = f_jp2;
    else if (language == 6) font = f_cyr;
    else if (language == 11 || language == 9) font = f_chinese;
    else if (language == 10) font = f_korean;
    QXS_LINE(); scr_draw_set_font(font);
    return 0;
}

// (font): sets the font and records it with its vertical correction for the text drawers.
QXS_SCRIPT(scr_draw_set_font)
{
    QXS_LINE(); const Value font = arg(0);
    QXS_LINE(); global[current_font] = font;
    QXS_LINE(); Value offset = -1;
    QXS_LINE(); if (font == f_jp2) offset = -5;
    else if (font == f_cyr) offset = -2;
    else if (font == f_chinese) offset = -3;
    else if (font == f_korean) offset = -6;
    QXS_LINE(); global[font_offset_y] = offset;
    QXS_LINE(); draw_set_font(real(font).i32());
    return 0;
}

// (x, y, text)
QXS_SCRIPT(draw_text_caps)
{
    QXS_LINE(); draw_text(arg(0), arg(1) + global[font_offset_y], string_hash_to_newline(Shown(arg(2))));
    return 0;
}

// (x, y, text, line separation)
QXS_SCRIPT(draw_text_caps_ext)
{
    QXS_LINE(); draw_text_ext(arg(0), arg(1) + global[font_offset_y], string_hash_to_newline(Shown(arg(2))), arg(3),
                              kNoWrap);
    return 0;
}

// (text): its width as drawn ("#" still in it).
QXS_SCRIPT(string_width_caps)
{
    QXS_LINE(); return string_width(Shown(arg(0)));
}

} // namespace game
