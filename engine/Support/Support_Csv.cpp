// Comma-separated text as load_csv reads it: line counting, line cutting and field splitting.
#include "engine/Support/Support_Csv.h"

#include <climits>
#include <string>

namespace {

bool IsBreak(char c)
{
    return c == '\r' || c == '\n';
}

// Walks one line field by field; `field` receives each finished field with its column.
template <typename FieldFn>
void SplitLine(const char* line, FieldFn field)
{
    std::string text;
    int column = 0;
    bool quoting = false;
    bool atFieldStart = true;
    bool afterDroppedQuote = false; // the previous character was a quote that was dropped
    bool nextQuoteLiteral = false;  // a lone dropped quote makes the next quote literal
    for (const char* p = line;; ++p) {
        char c = *p;
        if (c == '\0') {
            field(column, text);
            return;
        }
        if (c == '"') {
            bool fieldEnds = p[1] == '\0' || p[1] == ',';
            bool dropped = true;
            if (quoting && fieldEnds) {
                quoting = false;
            } else if (atFieldStart) {
                quoting = true;
            } else if (afterDroppedQuote || nextQuoteLiteral) {
                text += '"';
                nextQuoteLiteral = false;
                dropped = false;
            } else {
                nextQuoteLiteral = true;
            }
            afterDroppedQuote = dropped;
            atFieldStart = false;
            continue;
        }
        afterDroppedQuote = false;
        atFieldStart = false;
        if (c == ',' && !quoting) {
            field(column, text);
            text.clear();
            ++column;
            nextQuoteLiteral = false;
            atFieldStart = true;
            continue;
        }
        text += c;
    }
}

} // namespace

int Csv_CountLines(const char* text, size_t length)
{
    int lines = 0;
    bool inBreakRun = false;
    bool runBeganWithCr = false;
    char previous = '\0';
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c == '\n') {
            if (previous != '\r' && lines < INT_MAX)
                ++lines;
            if (!inBreakRun)
                runBeganWithCr = false;
            inBreakRun = true;
        } else if (c == '\r') {
            if (!(inBreakRun && runBeganWithCr) && lines < INT_MAX)
                ++lines;
            if (!inBreakRun)
                runBeganWithCr = true;
            inBreakRun = true;
        } else {
            inBreakRun = false;
        }
        previous = c;
    }
    if (!(inBreakRun && runBeganWithCr) && lines < INT_MAX)
        ++lines;
    return lines;
}

int Csv_CutLines(char* text, size_t length, char** lines, int maxLines)
{
    int count = 0;
    size_t i = 0;
    while (i < length) {
        while (i < length && IsBreak(text[i]))
            text[i++] = '\0';
        if (i >= length)
            break;
        if (count < maxLines)
            lines[count++] = text + i;
        while (i < length && !IsBreak(text[i]))
            ++i;
    }
    return count;
}

int Csv_CountColumns(const char* line)
{
    int columns = 0;
    SplitLine(line, [&](int column, const std::string&) { columns = column + 1; });
    return columns;
}

void Csv_ReadLine(const char* line, int row, int width, CsvFieldSink sink, void* context)
{
    SplitLine(line, [&](int column, const std::string& text) {
        if (column < width)
            sink(context, column, row, text.c_str(), text.size());
    });
}
