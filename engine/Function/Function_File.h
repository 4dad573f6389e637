// The file built-ins: text and binary file handles over memory files, the older one-file family,
// and the registrar of every file, ini, HTTP, JSON, zip and CSV built-in.
#pragma once

#include "engine/Function/Function_Common.h"

// Registers the 75 file-group built-ins in their fixed order; first marks every handle closed
// without closing anything (a restarted game starts with none).
void Builtins_RegisterFile();
// Game stop: closes every text and binary handle and the older family's file (writing back what
// was opened for writing), flushes and closes the open ini, and drops the pending asynchronous
// requests so none of them is delivered to the next game.
void File_CloseAll();

BUILTIN(F_FileBinOpen);
BUILTIN(F_FileBinRewrite);
BUILTIN(F_FileBinClose);
BUILTIN(F_FileBinPosition);
BUILTIN(F_FileBinSize);
BUILTIN(F_FileBinSeek);
BUILTIN(F_FileBinReadByte);
BUILTIN(F_FileBinWriteByte);
BUILTIN(F_FileTextOpenFromString);
BUILTIN(F_FileTextOpenRead);
BUILTIN(F_FileTextOpenWrite);
BUILTIN(F_FileTextOpenAppend);
BUILTIN(F_FileTextClose);
BUILTIN(F_FileTextReadString);
BUILTIN(F_FileTextReadReal);
BUILTIN(F_FileTextReadln);
BUILTIN(F_FileTextEof);
BUILTIN(F_FileTextEoln);
BUILTIN(F_FileTextWriteString);
BUILTIN(F_FileTextWriteReal);
BUILTIN(F_FileTextWriteln);
BUILTIN(F_FileOpenRead);
BUILTIN(F_FileOpenWrite);
BUILTIN(F_FileOpenAppend);
BUILTIN(F_FileClose);
BUILTIN(F_FileReadString);
BUILTIN(F_FileReadReal);
BUILTIN(F_FileReadln);
BUILTIN(F_FileEof);
BUILTIN(F_FileWriteString);
BUILTIN(F_FileWriteReal);
BUILTIN(F_FileWriteln);
