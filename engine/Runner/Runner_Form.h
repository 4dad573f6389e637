// The game data file loader: its state, the first pass (header and strings), the chunk loop of the
// second pass, the texture pages and the optional debug information file.
#pragma once

#include "engine/Runner/Runner_FormRecords.h"

#include <cstdint>

// Makes the texture of one TXTR page and answers its texture id (-1 when none is made). `lengthBound`
// is the extent of the page's image; `clamp` is page flag bit 0; a non-zero `mipLevels` marks the
// texture for mipmaps. The texture module installs its creator; tests install a fake.
typedef int (*DataFileTextureCreator)(const uint8_t* image, uint32_t lengthBound, uint32_t clamp, uint32_t mipLevels);

// The optional debug information file: a copy of it, and the bodies of its DBGI, INST and SCPT
// chunks, each past its leading count.
struct DataFileDebugInfo {
    uint8_t* data;
    uint32_t length;
    const uint8_t* info;
    const uint8_t* instances;
    uint32_t instanceCount;
    const uint8_t* source;
};

// The loader state: one for the process, from Code_Load to DataFile_Release.
struct DataFileState {
    uint8_t* data;                  // a private, writable copy of the file: the loader patches it
    uint32_t length;
    uint32_t chunkCount;
    DataFileChunk* chunks;          // in file order

    // First pass.
    bool hasGeneral;
    DataFileGeneral general;
    uint8_t version;                // GEN8's version byte (0 without a header)
    uint32_t headerGeneration;      // 800 for registration; 700 once the loop met a GEN7 or GENL header
    bool debuggerOff;
    bool layerGame;                 // major version above 1: layers and cameras
    bool externalCallsOff;
    bool collectorOn;
    bool bytecodeAfter14;           // version above 14: the newer bytecode layout
    uint32_t windowWidth;
    uint32_t windowHeight;
    uint32_t infoFlags;             // bit 0 cleared under "-inawindow"
    uint32_t stringCount;
    uint32_t stringsStart;          // STRG body
    uint32_t stringsEnd;
    uint32_t regionsStart;          // TPAG body: region fields of every chunk point into it
    uint32_t regionsEnd;

    // Second pass and the records of every chunk the loader reads.
    DataFileTexturePage* pages;
    uint32_t pageCount;
    int32_t* textureIds;            // one per page once TXTR was loaded
    uint32_t textureCount;
    bool texturesLoaded;
    uint32_t regionCount;           // TPAG
    uint8_t** regions;              // 22-byte entries in the image; null for a hole
    int16_t* regionPages;           // the page numbers as the file holds them
    DataFileCodeList glob;
    DataFileCodeList gmen;
    DataFileObject* objects;
    uint32_t objectCount;
    // The resource modules build their tables from these at their chunks in the loop.
    DataFileSprite* sprites;
    uint32_t spriteCount;
    DataFileBackground* backgrounds;
    uint32_t backgroundCount;
    DataFilePath* paths;
    uint32_t pathCount;
    DataFileTimeLine* timeLines;
    uint32_t timeLineCount;
    DataFileFont* fonts;
    uint32_t fontCount;
    DataFileShader* shaders;
    uint32_t shaderCount;
    DataFileRoom* rooms;
    uint32_t roomCount;
    uint32_t dataFileCount;         // DAFL entries (skipped)
    DataFileScript* scripts;
    uint32_t scriptCount;
    DataFileSound* sounds;
    uint32_t soundCount;
    DataFileAudio* audio;
    uint32_t audioCount;
    const char** audioGroups;
    uint32_t audioGroupCount;
    DataFileOptions options;
    DataFileLanguages languages;
    DataFileExtensions extensions;
    DataFileEmbeddedImages embeddedImages;
    DataFileTextureGroups textureGroups;
    DataFileCode code;              // bytecode: absent from a game that carries compiled code
    DataFileVariables variables;
    DataFileFunctions functions;

    DataFileDebugInfo debug;
};

extern DataFileState g_DataFile;
// Set by the shell when the command line holds "-inawindow": the full-screen info bit is ignored.
extern bool g_RunnerInAWindow;

// First pass: takes a private copy of the bytes, checks the whole file (container and every chunk
// record) and reads the header and the string table. A file that fails a check is refused through
// Error_Fatal with a text naming the chunk, and nothing of it stays loaded. True when loaded.
bool Code_Load(const void* data, uint32_t length);
// Second pass: prints "LoadGameData()" and runs the chunk loop.
bool LoadGameData();
// The chunk loop over the loaded file; false when no file is loaded or a chunk tag is unknown.
bool DataFile_ProcessChunks();
// Creates the texture pages; the regions are resolved once the whole loop has run. Answers 1.
int TXTR_Load();
// The bytecode chunks' readers. Every reference was found and checked when the file was loaded;
// these write the ids into the image. VARI_Load (first pass) gives the variables their ids and
// answers false for a chunk under 32 bytes; CODE_PatchOpcodes renumbers an older file's opcodes;
// FUNC_Load writes each function's registry index into its call sites.
bool VARI_Load(const DataFileVariables& variables, uint8_t* image);
int VARI_LoadOld(const DataFileVariables& variables, uint8_t* image);
int CODE_PatchOpcodes(DataFileCode& code);
int FUNC_Load(const DataFileFunctions& functions, uint8_t* image);
// Checks every code entry's bytecode against its block and the loaded tables (once every reference
// is written); false, after the load error naming the entry, for the first that fails.
bool CODE_CheckAll(const DataFileCode& code, uint32_t localCount);
int FUNC_LoadOld(const DataFileFunctions& functions, uint8_t* image);

// Frees the loader state and the image.
void DataFile_Release();

// String n of STRG (null outside the table or for a hole).
const char* DataFile_String(uint32_t index);
// Whether a pointer lies inside the loaded image (texts there are never freed).
bool DataFile_Contains(const void* pointer);
void DataFile_SetTextureCreator(DataFileTextureCreator creator);
// What the header reader calls to fill the built-in registry once the header's flags are known
// (Builtins_RegisterAll, installed at engine start; tests that load files register their own).
void DataFile_SetBuiltinRegistrar(void (*registrar)());

// Maps a debug information file (a copy is kept). A file whose FORM length or chunks do not fit its
// size is ignored, as an absent one is; answers whether it was taken.
bool DataFile_MapDebugInfo(const void* data, uint32_t length);
