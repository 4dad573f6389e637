// The platform's file layer: names resolved into the save area or the bundle, whole-file reads
// and writes, and the in-memory file objects of the file built-ins.
#pragma once

#include <cstddef>
#include <cstdint>

class IBuffer;
class CIniFile;

// Size of the path texts callers build paths in.
constexpr int32_t LOADSAVE_PATH_SIZE = 2048;

// The full save-area path of a name: a relative name lies below the save directory; an absolute
// one that begins with the working directory is taken relative to it; any other absolute name
// must already lie in the save area. 0, or -1 with an empty destination when there is no name,
// the name is refused or the path does not fit in `size` bytes.
int32_t LoadSave_SavePath(char* destination, int32_t size, const char* name);
// A file the user named on the command line (a recording, a profile dump): a bare name lies in the
// save area; a name with folders is the user's own choice and taken as it stands. 0, or -1 with an
// empty destination as above.
int32_t LoadSave_CommandLinePath(char* destination, int32_t size, const char* name);
// The full bundle path of a name; the part below the bundle is lower-cased with blanks turned
// into '_' (how the bundle's files are named). 0, or -1 with an empty destination as above.
int32_t LoadSave_BundlePath(char* destination, int32_t size, const char* name);

// Whole-file reads: a new block (MEM_FREE it) one byte longer than the file, with a zero after the
// data, and the length through length; null when the file cannot be read (the reason is logged)
// or is refused by the resolver.
void* LoadSave_ReadFile(const char* path, uint32_t* length);
void* LoadSave_ReadSaveFile(const char* name, uint32_t* length);
void* LoadSave_ReadBundleFile(const char* name, uint32_t* length);
// The save area's copy when there is one, else the bundle's; null when neither can be read.
void* LoadSave_ReadSaveOrBundleFile(const char* name, uint32_t* length);

// Whether the name, resolved into the save area (respectively the bundle), is a readable file.
bool LoadSave_SaveFileExists(const char* name);
bool LoadSave_BundleFileExists(const char* name);

// Writes the bytes as the whole file in the save area, creating missing folders. The bytes go to
// a temporary file that replaces the old one only once completely written, so a failed or cut
// write leaves the previous file as it was. 1 when written, 0 otherwise.
int32_t LoadSave_WriteSaveFile(const char* name, const void* bytes, int32_t length);
// The same write in pieces: the pieces go to the temporary file, which replaces the file only when
// committed. Begin answers null when the name is refused or no temporary file can be made; Commit
// and Abandon free the writer (Commit answers whether the file was replaced).
struct LoadSaveWriter;
LoadSaveWriter* LoadSave_BeginWrite(const char* name);
bool LoadSave_WritePiece(LoadSaveWriter* writer, const void* bytes, size_t length);
bool LoadSave_Commit(LoadSaveWriter* writer);
void LoadSave_Abandon(LoadSaveWriter* writer);
// Creates the missing folders of the save-area path of a name (for writers that open it later).
void LoadSave_CreateSaveFolders(const char* name);
// Removes the save-area file; true when removed.
bool LoadSave_DeleteSaveFile(const char* name);
// Hook on the options file after loading; nothing to change on this platform.
CIniFile* LoadSave_IniFilter(CIniFile* ini);

// A file held in memory: read whole when opened, written back whole when closed.
struct LoadSaveFile {
    IBuffer* buffer;    // growable, alignment 1
    bool text;          // opened with 't'
    char* path;         // the name to write back to (set when writeBack)
    bool writeBack;
};

// Mode letters anywhere in the text: 'r' and 'a' read the file (save area, then bundle); 'w', 'a'
// and '+' mark it for writing back; 'a' starts at the end; 't' skips a UTF-8 byte-order mark.
// Null when nothing was read and no writing letter was given.
LoadSaveFile* LoadSave_Open(const char* name, const char* mode);
// Writes back when marked and frees everything; false when the write-back failed.
bool LoadSave_Close(LoadSaveFile* file);
int32_t LoadSave_Tell(LoadSaveFile* file);
// Origin 0 start, 1 current, 2 end (as the buffer seeks); answers the cursor.
int32_t LoadSave_Seek(LoadSaveFile* file, int32_t offset, int32_t origin);
bool LoadSave_Eof(LoadSaveFile* file);
// At the end, or the byte at the cursor is a carriage return or a line feed.
bool LoadSave_Eoln(LoadSaveFile* file);
// The byte at the cursor (0 to 255) and the cursor moves on; -1 at the end.
int32_t LoadSave_GetChar(LoadSaveFile* file);
// Skips white space and reads a number as strtod does; the characters consumed (0 and *out 0
// when there is no number, the cursor then unmoved).
int32_t LoadSave_ReadReal(LoadSaveFile* file, double* out);
// Raw transfers at the cursor; the bytes moved.
int32_t LoadSave_Read(void* memory, int32_t itemSize, int32_t count, LoadSaveFile* file);
int32_t LoadSave_Write(const void* memory, int32_t itemSize, int32_t count, LoadSaveFile* file);
// Writes the text with every line feed not preceded by a carriage return written as CR LF; the
// bytes written.
int32_t LoadSave_WriteString(LoadSaveFile* file, const char* text);
// A read-only memory file over a copy of the bytes; never written anywhere.
LoadSaveFile* LoadSave_OpenFromMemory(const void* bytes, int32_t length, bool text);
// Copies a file (the save area's copy when there is one, else the bundle's) to a name in the save
// area, creating its folders; the old destination stays whole until the copy is complete.
// 0 when copied, -1 when the source cannot be read, -2 when the destination cannot be written.
int32_t LoadSave_CopyToSave(const char* source, const char* destination);
