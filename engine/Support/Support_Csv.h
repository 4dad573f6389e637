// Comma-separated text as load_csv reads it: line counting, line cutting and field splitting.
#pragma once

#include <cstddef>

// Receives each field of a line that falls inside the grid (column < width).
typedef void (*CsvFieldSink)(void* context, int column, int row, const char* text, size_t length);

// Lines of the text. A CR LF pair, or a run of breaks that began with a CR, is one break; every
// other line feed is a break of its own; the text ends with one more line unless it ends in a
// run that began with a CR. Empty lines between line feeds count here although cutting gives them
// no line, so the grid is this tall and its last rows stay empty.
int Csv_CountLines(const char* text, size_t length);
// Cuts the text in place (break characters become terminators; text[length] must be 0) and stores
// the start of each non-empty line, at most maxLines of them; answers how many it stored.
int Csv_CutLines(char* text, size_t length, char** lines, int maxLines);
// 1 plus the commas of the line that lie outside quoting.
int Csv_CountColumns(const char* line);
// Splits one line into fields, unquoting them, and hands those below `width` to the sink.
void Csv_ReadLine(const char* line, int row, int width, CsvFieldSink sink, void* context);
