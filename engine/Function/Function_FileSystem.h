// The built-ins that work on whole files, folders and file names, the program-parameter and
// environment queries, and the two whole-file converters (zip extraction and CSV reading).
#pragma once

#include "engine/Function/Function_Common.h"

// The CSV reader behind load_csv: a new ds_grid of the file's fields as strings (the save area's
// copy, else the bundle's), or -1 when the file exists in neither.
int32_t File_ReadLines(const char* name);

BUILTIN(F_FileExists);
BUILTIN(F_FileDelete);
BUILTIN(F_FileRename);
BUILTIN(F_FileCopy);
BUILTIN(F_DirectoryExists);
BUILTIN(F_DirectoryCreate);
BUILTIN(F_DirectoryDestroy);
BUILTIN(F_FileFindFirst);
BUILTIN(F_FileFindNext);
BUILTIN(F_FileFindClose);
BUILTIN(F_FileAttributes);
BUILTIN(F_FilenameName);
BUILTIN(F_FilenamePath);
BUILTIN(F_FilenameDir);
BUILTIN(F_FilenameDrive);
BUILTIN(F_FilenameExt);
BUILTIN(F_FilenameChangeExt);
BUILTIN(F_ExecuteProgram);
BUILTIN(F_ExecuteShell);
BUILTIN(F_ParameterCount);
BUILTIN(F_ParameterString);
BUILTIN(F_EnvironmentGetVariable);
BUILTIN(F_ZipUnzip);
BUILTIN(F_LoadCsv);
