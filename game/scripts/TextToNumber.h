// Text-to-number helpers: expanded wherever they are used. A number passes through; a text is
// stripped to the characters a decimal number can hold before it is read.
#pragma once

#include "game/api/Game_Api.h"

namespace game {
namespace text_to_number {

QXS_BUILTIN(is_real);
QXS_BUILTIN(is_int64);
QXS_BUILTIN(is_int32);
QXS_BUILTIN(is_bool);
QXS_BUILTIN(is_ptr);
QXS_BUILTIN(is_string);
QXS_BUILTIN(is_array);
QXS_BUILTIN(string_length);
QXS_BUILTIN(string_char_at);
QXS_BUILTIN(string_digits);
QXS_BUILTIN(array_length_1d);
QXS_BUILTIN(ord);
QXS_BUILTIN(real);

inline Value is_number(const Value& v)
{
    if (is_real(v) || is_int64(v) || is_int32(v) || is_bool(v) || is_ptr(v))
        return 1;
    return 0;
}

// The digits, minus signs and points of a text, wherever they stand; "" for anything else.
inline Value qxs_string_digits(const Value& v)
{
    Value result = "";
    if (is_string(v)) {
        Value n = string_length(v);
        for (Value i = 1; i <= n; i += 1) {
            Value c = string_char_at(v, i);
            if (string_digits(c) == c || c == "-" || c == ".")
                result += c;
        }
    }
    return result;
}

inline Value qxs_real(const Value& v)
{
    if (is_number(v))
        return v * 1;
    if (is_string(v)) {
        Value s = qxs_string_digits(v);
        if (s != "")
            return real(s);
        return 0;
    }
    return 0;
}

// Whether a value is a number, or a text of only "-", "." and digits (by character class alone).
inline Value scr_string_is_real(const Value& v)
{
    if (is_number(v))
        return 1;
    if (is_string(v)) {
        Value n = string_length(v);
        for (Value i = 1; i <= n; i += 1) {
            Value c = ord(string_char_at(v, i));
            if (c < 45 || c > 57)
                return 0;
            if (c == 47)
                return 0;
        }
        return 1;
    }
    return 0;
}

inline Value scr_check_word(const Value& word, const Value& list)
{
    if (!is_array(list))
        return 0;
    Value n = array_length_1d(list);
    for (Value i = 0; i < n; i += 1)
        if (list[i] == word)
            return 1;
    return 0;
}

} // namespace text_to_number

using text_to_number::is_number;
using text_to_number::qxs_real;
using text_to_number::qxs_string_digits;
using text_to_number::scr_check_word;
using text_to_number::scr_string_is_real;

} // namespace game
