// The level text tokenizer: a line taken apart field by field with the cursor kept on the reading
// instance; and the writers that build a line in global.str.
#include "game/scripts/LevelText.h"

namespace game {
namespace {

QXS_VAR(charAt);
QXS_VAR(indentOver);
QXS_VAR(read);
QXS_VAR(str);
QXS_BUILTIN(string);
QXS_BUILTIN(string_length);
QXS_BUILTIN(string_char_at);
QXS_BUILTIN(string_copy);
QXS_BUILTIN(file_text_write_string);
QXS_BUILTIN(file_text_writeln);

bool IsDelimiter(const Value& c)
{
    return c == "," || c == "]" || c == "|" || c == "/";
}

} // namespace

QXS_SCRIPT(StartParseLine)
{
    QXS_LINE(); self[charAt] = 1;
    QXS_LINE(); self[indentOver] = 0;
    return 0;
}

// (line): the next field; the cursor moves past it and its delimiter, or past the end.
QXS_SCRIPT(ParseString)
{
    QXS_LINE(); Value line = arg(0);
    QXS_LINE(); Value n = string_length(line);
    QXS_LINE(); if (self[indentOver] == 0) {
        // A line of spaces alone keeps its last one as its field.
        QXS_LINE(); while (string_char_at(line, self[charAt]) == " " && self[charAt] < n)
            self[charAt] += 1;
        QXS_LINE(); self[indentOver] = 1;
    }
    QXS_LINE(); Value start = self[charAt];
    QXS_LINE(); Value i = start;
    QXS_LINE(); while (i <= n && !IsDelimiter(string_char_at(line, i)))
        i += 1;
    QXS_LINE(); Value field = i > start ? string_copy(line, start, i - start) : Value("");
    QXS_LINE(); self[charAt] += string_length(field) + 1;
    QXS_LINE(); return field;
}

// (line): the next field as a number.
QXS_SCRIPT(ParseReal)
{
    QXS_LINE(); return FieldNumber(ParseString(arg(0)));
}

QXS_SCRIPT(EndParseLine)
{
    QXS_LINE(); self[charAt] = string_length(self[read]) + 10;
    return 0;
}

// (text): appended as it is; a delimiter inside it splits the field on reading.
QXS_SCRIPT(WriteString)
{
    QXS_LINE(); global[str] += arg(0);
    QXS_LINE(); global[str] += ",";
    return 0;
}

// (value): its text form; the texts "true" and "false" are written as 1 and 0.
QXS_SCRIPT(WriteReal)
{
    QXS_LINE(); Value v = arg(0);
    QXS_LINE(); Value text = string(v);
    QXS_LINE(); if (text == "true") text = "1";
    QXS_LINE(); if (text == "false") text = "0";
    QXS_LINE(); global[str] += text + ",";
    return 0;
}

// (file, text): a section line.
QXS_SCRIPT(WriteHeader)
{
    QXS_LINE(); file_text_write_string(arg(0), arg(1));
    QXS_LINE(); file_text_writeln(arg(0));
    return 0;
}

} // namespace game
