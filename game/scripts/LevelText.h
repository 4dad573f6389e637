// The level text tokenizer and line writers, and the number reading they share with the property
// serializer and the collection texts.
#pragma once

#include "game/api/Game_Api.h"
#include "game/scripts/TextToNumber.h"

namespace game {

QXS_DECLARE_SCRIPT(StartParseLine)
QXS_DECLARE_SCRIPT(ParseString)
QXS_DECLARE_SCRIPT(ParseReal)
QXS_DECLARE_SCRIPT(EndParseLine)
QXS_DECLARE_SCRIPT(WriteString)
QXS_DECLARE_SCRIPT(WriteReal)
QXS_DECLARE_SCRIPT(WriteHeader)

namespace level_numbers {

QXS_BUILTIN(string_char_at);
QXS_BUILTIN(string_digits);
QXS_BUILTIN(real);

inline bool IsDigit(const Value& c)
{
    return c != "" && string_digits(c) == c;
}

// Whether a text of digits, "-" and "." begins with a number the engine can read ("-", ".",
// "--1" and "" cannot): an optional "-", then a digit, or a point and a digit.
inline bool HasLeadingNumber(const Value& text)
{
    Value i = 1;
    if (string_char_at(text, i) == "-")
        i += 1;
    Value c = string_char_at(text, i);
    if (c == ".")
        c = string_char_at(text, i + 1);
    return IsDigit(c);
}

// A level or property field as a number: the kept digits, "-" and "." read from their start; a
// field with no leading number reads 0 instead of stopping the game.
inline Value FieldNumber(const Value& text)
{
    Value kept = qxs_string_digits(text);
    return HasLeadingNumber(kept) ? real(kept) : Value(0);
}

// A piece of a collection text: numeric-looking pieces become numbers; one that looks numeric
// but has no leading number ("", "-", ".") stays the text it is, so that a save holding it loads.
inline Value PieceValue(const Value& piece)
{
    if (scr_string_is_real(piece) && HasLeadingNumber(piece))
        return real(piece);
    return piece;
}

} // namespace level_numbers

using level_numbers::FieldNumber;
using level_numbers::PieceValue;

} // namespace game
