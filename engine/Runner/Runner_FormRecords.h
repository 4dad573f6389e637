// The parsed records of the data file's chunks: what each chunk holds, checked and decoded, for the
// modules that build their tables from it. Texts and byte blocks point into the loaded image (which
// lives until DataFile_Release); arrays belong to the loader.
#pragma once

#include <cstdint>

class CChunkReader;

// A chunk as the walk found it.
struct DataFileChunk {
    uint32_t tag;
    uint32_t start;   // absolute offset of the body
    uint32_t length;  // body length, filler included
};

// GEN8 (or GEN7, GENL).
struct DataFileGeneral {
    const uint8_t* body;
    uint8_t debuggerOff;
    uint8_t version;
    const char* fileName;
    const char* config;
    uint32_t lastInstanceId;
    uint32_t lastTileId;
    uint32_t gameId;
    const uint8_t* guid;          // 16 bytes in the image
    const char* displayName;
    uint32_t major, minor, release, build;
    bool windowGiven;             // version 8 or more: the next three fields are the file's
    uint32_t windowWidth;
    uint32_t windowHeight;
    uint32_t infoFlags;
    uint64_t field104;            // version 11 or more, else 0
    uint64_t featureBits;         // version 12 or more, else all ones
    uint32_t field120;            // version 13 or more, else 0
    uint32_t field124;            // version 14 or more, else 0
    uint32_t roomCount;
    int32_t* roomOrder;           // first room first
    uint32_t gameSpeed;
};

// A TXTR page.
struct DataFileTexturePage {
    uint32_t flags;
    uint32_t mip;                 // 0 when the entry has no mip word
    const uint8_t* image;         // null for a hole
    uint32_t imageLength;         // bytes from the image to the next image or the end of TXTR
};

// An OBJT event: the code index of its first action (-1 when it has none).
struct DataFileEvent {
    uint32_t type;
    uint32_t number;
    int32_t codeIndex;
};

// An OBJT entry.
struct DataFileObject {
    bool present;                 // false for a hole
    const char* name;
    int32_t sprite;               // overlay marker bit removed
    bool spriteMarker;            // the sprite index carried the overlay marker
    bool visible, solid, persistent;
    int32_t depth;
    int32_t parent;
    int32_t mask;
    bool usesPhysics, sensor;
    int32_t shapeKind;
    float density, restitution;
    int32_t group;
    float linearDamping, angularDamping;
    float friction;
    bool awake, kinematic;
    uint32_t shapePointCount;
    float* shapePoints;           // x, y pairs
    uint32_t eventCount;
    DataFileEvent* events;        // by type, then in file order
};

// A SCPT entry. `code` is the code index (-1 none), as a program that carries compiled code reads
// it; this one always does.
struct DataFileScript {
    bool present;                 // false for a hole
    const char* name;
    int32_t code;
};

// A SOND entry (36 bytes).
struct DataFileSound {
    bool present;                 // false for a hole
    const char* name;
    int32_t kind;
    const char* extra;
    const char* fileName;
    uint32_t effects;
    float volume;
    float pan;
    int32_t group;
    int32_t audioIndex;           // -1: streamed, no AUDO entry
};

// An AUDO entry; `entry` (the length word) is null for a hole.
struct DataFileAudio {
    const uint8_t* entry;
    const uint8_t* data;
    uint32_t length;
};

// OPTN, either layout.
struct DataFileOptions {
    bool present;
    bool newLayout;
    int32_t layoutVersion;        // new layout only
    bool ignored;                 // a new layout of a version other than 2: nothing else is read
    uint64_t flags;               // new layout: the flag word as written
    int32_t oldWords[35];         // old layout: the 35 words as written
    bool fullScreen, newAudio, showCursor, displayModeSwitch, errorsAbort;
    bool collisionTree, roundedBoxes;  // new layout only
    uint32_t windowColour;
    uint32_t constantCount;
    const char** constants;       // name, value, name, value ...
};

// LANG. With no languages or no entries both counts are 0.
struct DataFileLanguage {
    const char* name;
    const char* region;
    const char** texts;           // entryCount texts in entry order
};
struct DataFileLanguages {
    bool present;
    uint32_t version;
    uint32_t languageCount;
    uint32_t entryCount;
    const char** entryNames;
    DataFileLanguage* languages;
};

// EXTN: packages, their files and the files' functions, in flat arrays.
struct DataFileExtFunction {
    bool present;                 // false for a hole
    const char* name;
    int32_t id;
    int32_t kind;
    int32_t returnType;
    const char* externalName;
    uint32_t argCount;            // as declared; only the first 16 types are kept
    int32_t argTypes[16];
};
struct DataFileExtFile {
    bool present;                 // false for a hole
    const char* name;
    const char* finalName;
    const char* initName;
    uint32_t kind;
    uint32_t firstFunction;
    uint32_t functionCount;
};
struct DataFileExtPackage {
    bool present;                 // false for a hole
    const char* folder;
    const char* name;
    const char* className;
    uint32_t firstFile;
    uint32_t fileCount;
};
struct DataFileExtensions {
    uint32_t packageCount;
    DataFileExtPackage* packages;
    uint32_t fileCount;
    DataFileExtFile* files;
    uint32_t functionCount;
    DataFileExtFunction* functions;
};

// A list of code indices (GLOB, GMEN).
struct DataFileCodeList {
    uint32_t count;
    int32_t* codes;
};

// EMBI: named images, each a texture page region. A version other than 1 is not read.
struct DataFileEmbeddedImage {
    const char* name;             // null where the offset is 0
    const uint8_t* data;          // the region in the image; null where the offset is 0
};
struct DataFileEmbeddedImages {
    bool present;
    uint32_t version;
    bool ignored;                 // a version other than 1: no entries
    uint32_t count;
    DataFileEmbeddedImage* images;
};

// A list of 32-bit values in the image.
struct DataFileValueList {
    uint32_t count;
    const uint8_t* values;        // count little-endian words; null when empty
};

// TGIN: texture groups. A version above 1 is not read.
struct DataFileTextureGroup {
    bool present;                 // false for a hole
    const char* name;
    DataFileValueList pages;      // page indices of TXTR
    DataFileValueList sprites;
    DataFileValueList skeletons;  // sprite indices of skeletal sprites
    DataFileValueList fonts;
    DataFileValueList tilesets;   // background indices
};
struct DataFileTextureGroups {
    bool present;
    uint32_t version;
    bool ignored;                 // a version above 1: no groups
    uint32_t count;
    DataFileTextureGroup* groups;
};

// CODE: one bytecode block per code index.
struct DataFileCodeEntry {
    bool present;                 // false for a hole
    const char* name;
    uint32_t length;              // bytes of bytecode
    uint8_t* bytecode;            // in the image (the loader renumbers old opcodes in place)
    uint16_t locals;              // newer layout only
    uint16_t args;                // argument count (low 13 bits)
    uint8_t argFlags;             // the top 3 bits of the argument word
    uint32_t extra;               // newer layout: the word at +16
};
struct DataFileCode {
    bool present;
    bool newLayout;               // version above 14
    bool opcodesPatched;          // the old opcodes were renumbered: never twice in one image
    uint32_t count;
    DataFileCodeEntry* entries;
};

// A VARI or FUNC record and the operand words of its references, found by following its chain.
struct DataFileReference {
    const char* name;
    int32_t scope;                // VARI, newer layout only
    int32_t id;                   // VARI, newer layout only
    uint32_t count;
    uint32_t first;               // offset of the first referencing instruction, as written
    uint32_t* operands;           // count absolute offsets of the operand words to rewrite
};
struct DataFileVariables {
    bool present;
    bool newLayout;
    bool tooShort;                // under 32 bytes: nothing is read
    uint32_t globalCount, instanceCount, localCount;  // newer layout
    uint32_t count;
    DataFileReference* variables;
};
// The local variable names of one code entry (FUNC, newer layout).
struct DataFileCodeLocals {
    const char* codeName;
    uint32_t count;
    const char** names;
};
struct DataFileFunctions {
    bool present;
    bool newLayout;
    uint32_t count;
    DataFileReference* functions;
    uint32_t localsCount;
    DataFileCodeLocals* locals;
};

// A region field: the 22-byte TPAG entry in the image (its page becomes a texture id once the pages
// are made), null for none.
typedef const uint8_t* DataFileRegion;

// A SPRT entry.
struct DataFileSprite {
    bool present;                 // false for a hole
    const char* name;
    int32_t width, height;
    int32_t bboxLeft, bboxTop, bboxRight, bboxBottom;
    bool transparent, smooth, preload;
    int32_t bboxMode;
    int32_t collisionKind;        // 1 precise, 2 rotated rectangle
    int32_t originX, originY;
    bool currentLayout;           // +56 held -1
    int32_t layoutVersion;        // current layout only
    int32_t type;                 // bitmap, vector, skeletal; any other type carries nothing
    float speed;                  // 30 and 0 unless the entry gives them
    int32_t speedType;
    int32_t frameCount;           // bitmap frames; the skeletal marker count for skeletal sprites
    uint32_t regionCount;         // bitmap: one per frame; vector: the regions of its fills
    DataFileRegion* regions;
    uint32_t maskCount;           // 0, 1 or the frame count
    uint32_t maskSize;            // bytes of one mask: height rows of ceil(width / 8) bytes
    const uint8_t* maskBits;      // null without masks
    bool separateMasks;           // one mask per frame
    // Vector sprites: the shape data from its version word to the end of the chunk.
    uint32_t vectorVersion;
    const uint8_t* vectorData;    // after the region list
    uint32_t vectorLimit;         // bytes from vectorData to the end of the chunk
    // Skeletal sprites (a version above 2 carries nothing).
    uint32_t skeletonVersion;
    uint32_t skeletonLength, atlasLength;
    uint32_t skeletonWordCount;   // 3 for versions 0 and 1, 1 for version 2
    uint32_t skeletonWords[3];
    const uint8_t* skeletonData;  // the skeleton text, then the atlas text and what follows
    uint32_t skeletonLimit;       // bytes from skeletonData to the end of the chunk
};

// A BGND entry.
struct DataFileBackground {
    bool present;                 // false for a hole
    const char* name;
    bool transparent, smooth, preload;
    DataFileRegion region;
    int32_t width, height;        // the region's bound size; 0 without a region
    int32_t format;
    bool tileSet;                 // format 2 on in a layer game: the tile fields below were read
    int32_t tileWidth, tileHeight, tileBorderX, tileBorderY;
    int32_t tileFields[3];
    int64_t frameTime;
    const uint8_t* tileIds;       // uint32 words in the image
    uint32_t tileIdLimit;         // bytes from tileIds to the end of the chunk
};

// A PATH entry.
struct DataFilePath {
    bool present;                 // false for a hole
    const char* name;
    int32_t kind;
    bool closed;
    int32_t precision;            // as written, not clamped
    uint32_t pointCount;
    float* points;                // x, y, speed triples
};

// A TMLN entry: its moments in file order, each with the code index of its first action.
struct DataFileMoment {
    int32_t time;
    int32_t codeIndex;            // -1 when the moment has no action
};
struct DataFileTimeLine {
    bool present;                 // false for a hole
    const char* name;
    uint32_t momentCount;
    DataFileMoment* moments;
};

// A FONT entry; the glyph records are used in place.
struct DataFileFont {
    bool present;                 // false for a hole
    const char* name;
    const char* faceName;
    float size;
    bool bold, italic;
    int32_t first, charset, antialias;
    int32_t last;
    DataFileRegion region;
    int32_t textureWidth, textureHeight;  // the region's source size; 0 without a region
    float scaleX, scaleY;
    int32_t ascender;             // version 17 on, else 0
    int32_t lineHeight;           // the tallest glyph
    uint32_t glyphCount;
    const uint8_t** glyphs;       // 16-byte records, each followed by its kerning pairs
};

// A SHDR entry. Texts point into STRG, blobs into the image.
struct DataFileBlob {
    const uint8_t* data;          // null for none
    uint32_t length;
};
struct DataFileShader {
    bool present;                 // false for a hole
    const char* name;
    uint32_t type;                // the type word without its extension bit
    const char* glslesVertex;
    const char* glslesFragment;
    const char* glslVertex;
    const char* glslFragment;
    const char* hlsl9Vertex;
    const char* hlsl9Fragment;
    const uint8_t* hlsl11Vertex;  // blobs without a length
    const uint8_t* hlsl11Fragment;
    uint32_t attributeCount;
    const char** attributes;
    bool extended;                // the type word's bit 31
    uint32_t extensionVersion;
    uint32_t blobCount;           // 0, 4 or 6 (the last two lengths are not read: 0)
    DataFileBlob blobs[6];
};

// ROOM. Lists of the room keep their holes as null entries.
struct DataFileRoomBackground {
    bool present;                 // false for a hole
    bool visible, foreground;
    int32_t index;
    int32_t x, y;
    bool tileH, tileV;
    int32_t speedH, speedV;
    bool stretch;
};
struct DataFileRoomView {
    bool present;                 // false for a hole
    bool visible;
    int32_t viewX, viewY, viewWidth, viewHeight;
    int32_t portX, portY, portWidth, portHeight;
    int32_t borderH, borderV;
    int32_t speedH, speedV;
    int32_t follow;
};
struct DataFileRoomInstance {
    uint8_t* entry;               // the 48 bytes in the image: the room module replaces the code ids
    int32_t x, y;
    int32_t object;               // negative: no instance is made
    int32_t id;
    int32_t creationCode, preCreateCode;
    float scaleX, scaleY, imageSpeed;
    int32_t imageIndex;
    uint32_t colour;              // blend in the low 24 bits, alpha x 255 in the top byte
    float angle;
};
struct DataFileRoomTile {
    const uint8_t* entry;         // the 48 bytes in the image
    int32_t x, y;
    int32_t background;
    int32_t sourceX, sourceY, width, height;
    int32_t depth;
    int32_t id;
    float scaleX, scaleY;
    uint32_t colour;
};
struct DataFileLayerSprite {
    const char* name;
    int32_t sprite;
    int32_t x, y;
    float scaleX, scaleY;
    uint32_t colour;
    float speed;
    int32_t speedKind;
    float frame, rotation;
};
struct DataFileLayer {
    bool present;                 // false for a hole
    const char* name;
    int32_t id, kind, depth;
    float x, y, speedH, speedV;
    bool visible;
    // Background layer.
    bool backVisible, backForeground;
    int32_t backSprite;
    bool backTileH, backTileV, backStretch;
    uint32_t backColour;
    float backFirstFrame, backSpeed;
    int32_t backSpeedKind;
    // Instance layer: int32 ids in the image.
    uint32_t instanceCount;
    const uint8_t* instanceIds;
    // Asset layer.
    uint32_t tileCount;
    DataFileRoomTile* tiles;
    uint32_t spriteCount;
    DataFileLayerSprite* sprites;
    // Tile map layer: uint32 cells in the image, row by row.
    int32_t tileSet, cellsWide, cellsHigh;
    const uint8_t* cells;
};
struct DataFileRoom {
    bool present;                 // false for a hole
    uint8_t* entry;
    const char* name;
    const char* caption;
    int32_t width, height, speed;
    bool persistent;
    uint32_t colour;
    bool showColour;
    int32_t creationCode;
    uint32_t flags;
    uint32_t backgroundCount;
    DataFileRoomBackground* backgrounds;
    uint32_t viewCount;
    DataFileRoomView* views;
    uint32_t instanceCount;
    DataFileRoomInstance* instances;      // holes have a null entry
    uint32_t tileCount;
    DataFileRoomTile* tiles;              // holes have a null entry
    bool physicsGiven;                    // version 6 on: the next four fields are the file's
    bool physics;
    float gravityX, gravityY;
    float metreScale;
    bool hasLayers;                       // flags 0x20000 on
    uint32_t layerCount;
    DataFileLayer* layers;
};

// The parsers: each fills its record from one chunk and answers false when the chunk was refused.
// `version` and `major` come from the general header.
bool Form_ParseGeneral(CChunkReader& r, DataFileGeneral& out);
bool Form_ParseTexturePages(CChunkReader& r, uint32_t major, DataFileTexturePage*& pages, uint32_t& count);
bool Form_ParseCodeList(CChunkReader& r, DataFileCodeList& out);
bool Form_ParseObjects(CChunkReader& r, uint32_t version, DataFileObject*& objects, uint32_t& count);
bool Form_ParseScripts(CChunkReader& r, DataFileScript*& scripts, uint32_t& count);
bool Form_ParseSounds(CChunkReader& r, DataFileSound*& sounds, uint32_t& count);
bool Form_ParseAudio(CChunkReader& r, DataFileAudio*& audio, uint32_t& count);
// Entry i of an AUDO list (count, then offsets) whose chunk `r` covers: empty for a hole; false when refused.
bool Form_ReadAudioEntry(CChunkReader& r, uint32_t i, DataFileAudio& out);
bool Form_ParseAudioGroups(CChunkReader& r, const char**& names, uint32_t& count);
bool Form_ParseOptions(CChunkReader& r, DataFileOptions& out);
bool Form_ParseLanguages(CChunkReader& r, DataFileLanguages& out);
bool Form_ParseExtensions(CChunkReader& r, DataFileExtensions& out);
// The image regions of EMBI may lie anywhere in the file (in TPAG as written): `fileLength` bounds them.
bool Form_ParseEmbeddedImages(CChunkReader& r, uint32_t fileLength, DataFileEmbeddedImages& out);
bool Form_ParseTextureGroups(CChunkReader& r, DataFileTextureGroups& out);
// Resource chunks. `major` and `version` come from the general header; regions must lie in TPAG
// and shader blobs in the file (`fileLength`).
bool Form_ParseSprites(CChunkReader& r, uint32_t major, DataFileSprite*& sprites, uint32_t& count);
bool Form_ParseBackgrounds(CChunkReader& r, uint32_t major, DataFileBackground*& backgrounds, uint32_t& count);
bool Form_ParseFonts(CChunkReader& r, uint32_t version, DataFileFont*& fonts, uint32_t& count);
bool Form_ParsePaths(CChunkReader& r, DataFilePath*& paths, uint32_t& count);
bool Form_ParseTimeLines(CChunkReader& r, DataFileTimeLine*& timeLines, uint32_t& count);
bool Form_ParseShaders(CChunkReader& r, uint32_t fileLength, DataFileShader*& shaders, uint32_t& count);
bool Form_ParseRooms(CChunkReader& r, uint32_t version, DataFileRoom*& rooms, uint32_t& count);
// DAFL: nothing of an entry is read, but its list must hold.
bool Form_ParseDataFiles(CChunkReader& r, uint32_t& count);
// Bytecode chunks. References must lead into the CODE chunk, whose body is `codeStart` .. `codeEnd`
// (both 0 without one); `newLayout` is the header's version above 14.
bool Form_ParseCode(CChunkReader& r, bool newLayout, DataFileCode& out);
bool Form_ParseVariables(CChunkReader& r, bool newLayout, uint32_t codeStart, uint32_t codeEnd, DataFileVariables& out);
bool Form_ParseFunctions(CChunkReader& r, bool newLayout, uint32_t codeStart, uint32_t codeEnd, DataFileFunctions& out);

// Loader-owned memory for records: zeroed, freed all at once by DataFile_Release.
void* Form_Alloc(uint64_t size);
template <typename T>
T* Form_AllocArray(uint64_t count)
{
    return static_cast<T*>(Form_Alloc(count * sizeof(T)));
}
