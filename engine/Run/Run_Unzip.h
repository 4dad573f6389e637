// Extraction of a ZIP archive into a folder of the save area.
#pragma once

#include <cstdint>

// What one extraction may write: an entry, or all entries together, that would need more bytes
// than these is not written.
struct UnzipLimits {
    int64_t entryBytes;
    int64_t totalBytes;
};
constexpr UnzipLimits kUnzipLimits = {int64_t(256) << 20, int64_t(1) << 30};

// Extracts every entry of the archive (a full path) into the destination folder (a full path in
// the save area). Entry names are confined to the destination: absolute names, names with a ".."
// part and names too long for a path are refused, symbolic links are skipped, and each file is
// written through a temporary file. When names is given, "destination/name" of entry i < slots
// is stored there (at most slotSize - 1 characters). Answers how many entries were extracted
// (folders count, they need nothing written), or -1 when the archive cannot be opened.
int32_t Command_Unzip(const char* archive, const char* destination, int32_t slots, int32_t slotSize, char** names,
                      const UnzipLimits& limits = kUnzipLimits);
