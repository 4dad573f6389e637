// Before the level save overwrites a file it keeps the old one as path.1.bak, moving older
// backups up to path.5.bak, the oldest, which drops out. Deletes and renames act in the save area
// only, so a file found only in the bundle gets no backup of its own.
#include "game/scripts/LevelBackups.h"

namespace game {
namespace {

QXS_BUILTIN(string);
QXS_BUILTIN(file_exists);
QXS_BUILTIN(file_delete);
QXS_BUILTIN(file_rename);

Value BackupName(const Value& path, const Value& n)
{
    return path + "." + string(n) + ".bak";
}

} // namespace

// (path): afterwards no file is at the path when there was one; its old version is backup 1.
QXS_SCRIPT(brkBackupFile)
{
    QXS_LINE(); Value path = arg(0);
    QXS_LINE(); if (!file_exists(path)) return 0;
    // Downwards, so that every name is free before a file moves onto it.
    QXS_LINE(); for (Value n = 5; n >= 1; n -= 1) {
        QXS_LINE(); Value name = BackupName(path, n);
        QXS_LINE(); if (file_exists(name)) {
            QXS_LINE(); if (n == 5) file_delete(name);
            else file_rename(name, BackupName(path, n + 1));
        }
    }
    QXS_LINE(); file_rename(path, BackupName(path, 1));
    return 0;
}

} // namespace game
