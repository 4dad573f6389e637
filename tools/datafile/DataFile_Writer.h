// Builds a game data file in memory, chunk by chunk, in the byte layout the loader reads. Used by the
// tests and by the stand-in game data generator. Misuse (a string after STRG was written, a patch
// outside the file) throws std::logic_error: this is a build tool, not engine code.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// ---- What each chunk holds, as the writer takes it ----------------------------------------------------

struct DFGeneral {
    uint8_t debuggerOff = 1;
    uint8_t version = 17;
    std::string fileName = "Game";
    std::string config = "iOS";
    uint32_t lastInstanceId = 100000;
    uint32_t lastTileId = 10000000;
    uint32_t gameId = 0;
    std::array<uint8_t, 16> guid{};
    std::string displayName = "Game";
    uint32_t major = 2, minor = 0, release = 0, build = 0;
    uint32_t windowWidth = 960, windowHeight = 540;
    uint32_t infoFlags = 0x10;
    uint64_t field104 = 0;
    uint64_t featureBits = 0;
    uint32_t field120 = 0, field124 = 0;
    std::vector<int32_t> roomOrder;
    uint32_t gameSpeed = 30;
};

struct DFOptions {
    bool newLayout = true;
    int32_t layoutVersion = 2;
    uint64_t flags = 0;
    int32_t scale = 100;                         // +16
    uint32_t windowColour = 0;
    std::array<int32_t, 5> values{};             // +24 .. +40
    std::optional<std::string> text;             // +52
    int32_t bool56 = 255;
    std::array<int32_t, 35> oldWords{};          // the old layout, word by word
    std::vector<std::pair<std::string, std::string>> constants;
};

struct DFLanguage {
    std::string name, region;
    std::vector<std::string> texts;
};
struct DFLanguages {
    uint32_t version = 1;
    std::vector<std::string> entries;
    std::vector<DFLanguage> languages;
};

struct DFExtFunction {
    std::string name;
    int32_t id = 0;
    int32_t kind = 11;
    int32_t returnType = 2;
    std::string externalName;
    std::vector<int32_t> argTypes;
};
struct DFExtFile {
    bool hole = false;
    std::string name, finalName, initName;
    uint32_t kind = 4;
    std::vector<DFExtFunction> functions;
};
struct DFExtPackage {
    bool hole = false;
    std::string folder, name, className;
    std::vector<DFExtFile> files;
};

struct DFSound {
    bool hole = false;
    std::string name;
    int32_t kind = 101;
    std::optional<std::string> extra;
    std::string fileName;
    uint32_t effects = 0;
    float volume = 1.0f;
    float pan = 0.0f;
    int32_t group = 0;
    int32_t audioIndex = -1;
};

struct DFScript {
    bool hole = false;
    std::string name;
    int32_t code = -1;
};

struct DFEvent {
    uint32_t type = 0;
    uint32_t number = 0;
    int32_t code = -1;
    bool withAction = true;                      // false: an empty action list
};
struct DFObject {
    bool hole = false;
    std::string name;
    uint32_t sprite = uint32_t(-1);              // raw word (bit 31 may be the overlay marker)
    bool visible = true, solid = false, persistent = false;
    int32_t depth = 0;
    int32_t parent = -100;
    int32_t mask = -1;
    bool usesPhysics = false, sensor = false;
    int32_t shapeKind = 1;
    float density = 0.5f, restitution = 0.1f;
    int32_t group = 0;
    float linearDamping = 0.1f, angularDamping = 0.1f;
    float friction = 0.2f;
    bool awake = true, kinematic = false;
    std::vector<std::pair<float, float>> shapePoints;
    uint32_t eventTypeCount = 15;
    std::vector<DFEvent> events;                 // written grouped by type, in this order within a type
};

struct DFRegion {
    bool hole = false;
    int16_t x = 0, y = 0, width = 0, height = 0;
    int16_t targetX = 0, targetY = 0, targetWidth = 0, targetHeight = 0;
    int16_t boundingWidth = 0, boundingHeight = 0;
    int16_t page = 0;
};

struct DFTexturePage {
    bool hole = false;
    uint32_t flags = 0;
    uint32_t mip = 0;
    std::vector<uint8_t> image;                  // the encoded page (PNG in the game's files)
};

struct DFAudio {
    bool hole = false;
    std::vector<uint8_t> data;
};

// An EMBI entry: its image is a TPAG region, named by its index in the region list (which the file
// writes later; -1: none).
struct DFEmbeddedImage {
    std::optional<std::string> name;
    int32_t region = -1;
};
struct DFEmbeddedImages {
    uint32_t version = 1;
    std::vector<DFEmbeddedImage> images;
};

struct DFTextureGroup {
    bool hole = false;
    std::string name;
    std::vector<uint32_t> pages, sprites, skeletons, fonts, tilesets;
};
struct DFTextureGroups {
    uint32_t version = 1;
    std::vector<DFTextureGroup> groups;
};

// Region fields of the resource chunks name a TPAG entry by its index in the region list, which
// the file writes later; -1: none.

struct DFSprite {
    bool hole = false;
    std::string name;
    int32_t width = 16, height = 16;
    int32_t bboxLeft = 0, bboxRight = 15, bboxBottom = 15, bboxTop = 0;
    bool transparent = true, smooth = false, preload = true;
    int32_t bboxMode = 0;
    int32_t collisionKind = 1;
    int32_t originX = 0, originY = 0;
    bool currentLayout = true;
    bool countInWord = false;                    // older layout: +56 holds 0 and a count word follows
    int32_t layoutVersion = 1;
    int32_t type = 0;                            // bitmap, vector, skeletal; others carry nothing
    float speed = 1.0f;                          // major version 2 on
    int32_t speedType = 1;
    std::vector<int32_t> frames;                 // region indices (bitmap)
    std::vector<std::vector<uint8_t>> masks;     // packed rows: height x ceil(width / 8) bytes each
    uint32_t vectorVersion = 8;
    std::vector<int32_t> vectorRegions;          // version 8 on
    std::vector<uint8_t> vectorData;
    uint32_t skeletonVersion = 2;
    std::vector<uint32_t> skeletonWords{0};      // 3 words for versions 0 and 1, 1 for version 2
    std::string skeleton, atlas;
    std::vector<uint8_t> skeletonExtra;          // after the two texts
};

struct DFBackground {
    bool hole = false;
    std::string name;
    bool transparent = false, smooth = false, preload = false;
    int32_t region = -1;
    int32_t format = 2;                          // 2 on: the tile-set fields follow
    int32_t tileWidth = 16, tileHeight = 16, tileBorderX = 2, tileBorderY = 2;
    std::array<int32_t, 3> tileFields{};
    int64_t frameTime = 0;
    std::vector<uint32_t> tileIds;
};

struct DFPath {
    bool hole = false;
    std::string name;
    int32_t kind = 0;
    bool closed = false;
    int32_t precision = 4;
    std::vector<std::array<float, 3>> points;    // x, y, speed
};

struct DFMoment {
    int32_t time = 0;
    int32_t code = -1;
    bool withAction = true;                      // false: no action list
};
struct DFTimeLine {
    bool hole = false;
    std::string name;
    std::vector<DFMoment> moments;
};

struct DFGlyph {
    uint16_t code = 32;
    uint16_t x = 0, y = 0, width = 8;
    int16_t height = 8, shift = 8, offset = 0;
    std::vector<std::pair<int16_t, int16_t>> kerning;
};
struct DFFont {
    bool hole = false;
    std::string name, faceName = "Arial";
    float size = 12.0f;                          // a fraction is written as the bits of -size
    bool bold = false, italic = false;
    uint16_t first = 32;
    uint8_t charset = 0;                         // 0 keeps the default
    int32_t antialias = -1;                      // -1 keeps the default
    int32_t last = 127;
    int32_t region = -1;
    float scaleX = 1.0f, scaleY = 1.0f;
    int32_t ascender = 0;                        // version 17 on
    std::vector<DFGlyph> glyphs;                 // in ascending code order
};

struct DFShader {
    bool hole = false;
    std::string name;
    uint32_t type = 1;
    std::string glslesVertex, glslesFragment, glslVertex, glslFragment, hlsl9Vertex, hlsl9Fragment;
    std::vector<uint8_t> hlsl11Vertex, hlsl11Fragment;  // empty: offset 0
    std::vector<std::string> attributes;
    bool extended = true;
    uint32_t extensionVersion = 2;
    std::array<std::vector<uint8_t>, 6> blobs;  // the pairs the version carries; empty: offset 0
};

struct DFRoomBackground {
    bool hole = false;
    bool visible = false, foreground = false;
    int32_t index = -1, x = 0, y = 0;
    bool tileH = true, tileV = true;
    int32_t speedH = 0, speedV = 0;
    bool stretch = false;
};
struct DFRoomView {
    bool hole = false;
    bool visible = false;
    int32_t viewX = 0, viewY = 0, viewWidth = 640, viewHeight = 480;
    int32_t portX = 0, portY = 0, portWidth = 640, portHeight = 480;
    int32_t borderH = 32, borderV = 32, speedH = -1, speedV = -1;
    int32_t follow = -1;
};
struct DFRoomInstance {
    bool hole = false;
    int32_t x = 0, y = 0, object = 0, id = 100000;
    int32_t creationCode = -1;
    float scaleX = 1.0f, scaleY = 1.0f, imageSpeed = 1.0f;
    int32_t imageIndex = 0;
    uint32_t colour = 0xFFFFFFFFu;
    float angle = 0.0f;
    int32_t preCreateCode = -1;
};
struct DFRoomTile {
    bool hole = false;
    int32_t x = 0, y = 0, background = 0, sourceX = 0, sourceY = 0, width = 16, height = 16;
    int32_t depth = 0, id = 10000000;
    float scaleX = 1.0f, scaleY = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;
};
struct DFLayerSprite {
    std::string name;
    int32_t sprite = 0, x = 0, y = 0;
    float scaleX = 1.0f, scaleY = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;
    float speed = 1.0f;
    int32_t speedKind = 0;
    float frame = 0.0f, rotation = 0.0f;
};
struct DFLayer {
    bool hole = false;
    std::string name;
    int32_t id = 0, kind = 2, depth = 0;
    float x = 0.0f, y = 0.0f, speedH = 0.0f, speedV = 0.0f;
    bool visible = true;
    // Background layer.
    bool backVisible = true, backForeground = false;
    int32_t backSprite = -1;
    bool backTileH = false, backTileV = false, backStretch = false;
    uint32_t backColour = 0xFFFFFFFFu;
    float backFirstFrame = 0.0f, backSpeed = 15.0f;
    int32_t backSpeedKind = 0;
    // Instance layer.
    std::vector<int32_t> instanceIds;
    // Asset layer: an empty list is written as none.
    std::vector<DFRoomTile> tiles;
    std::vector<DFLayerSprite> sprites;
    // Tile map layer: cellsWide x cellsHigh cells.
    int32_t tileSet = -1, cellsWide = 0, cellsHigh = 0;
    std::vector<uint32_t> cells;
};
struct DFRoom {
    bool hole = false;
    std::string name;
    std::optional<std::string> caption;
    int32_t width = 960, height = 540, speed = 0;
    bool persistent = false;
    uint32_t colour = 0;
    bool showColour = true;
    int32_t creationCode = -1;
    uint32_t flags = 0x20000;                    // 0x20000 on: the layer list follows the header
    std::vector<DFRoomBackground> backgrounds;
    std::vector<DFRoomView> views;
    std::vector<DFRoomInstance> instances;
    std::vector<DFRoomTile> tiles;
    bool physics = false;
    float gravityX = 0.0f, gravityY = 10.0f, metreScale = 0.1f;
    std::vector<DFLayer> layers;
};

// CODE: one bytecode block per code index, as instruction and operand words.
struct DFCodeEntry {
    bool hole = false;
    std::string name;
    std::vector<uint32_t> bytecode;
    uint16_t locals = 0;                         // newer layout only
    uint16_t args = 0;                           // count in the low 13 bits, flags above
    uint32_t extra = 0;                          // newer layout only
};
// An instruction that names a variable or function: byte offset in the bytecode of a CODE entry.
// The writer chains the sites of one name through their operand words.
struct DFSite {
    uint32_t entry = 0;
    uint32_t offset = 0;
};
struct DFVariable {
    std::optional<std::string> name;             // none: a record of zeros
    int32_t scope = -1;                          // newer layout only
    int32_t id = 0;                              // newer layout only
    std::vector<DFSite> sites;
};
struct DFVariables {
    uint32_t globals = 0, instances = 0, locals = 0;  // newer layout only
    std::vector<DFVariable> variables;
};
struct DFFunction {
    std::string name;
    std::vector<DFSite> sites;
};
struct DFCodeLocals {
    std::string codeName;
    std::vector<std::string> names;
};
struct DFFunctions {
    std::vector<DFFunction> functions;
    std::vector<DFCodeLocals> locals;            // newer layout only
};

// ---- The writer ----------------------------------------------------------------------------------------

class CDataFileWriter {
public:
    CDataFileWriter();

    // The layout versions that select field layouts; WriteGeneral sets them from the header.
    void SetLayout(uint8_t version, uint32_t major);

    // Raw building. Chunks are laid out in call order; every chunk after the first starts on a
    // 16-byte boundary, the filler counted in the previous chunk's body.
    void BeginChunk(const char* tag);
    void EndChunk();
    uint32_t Here() const { return uint32_t(m_bytes.size()); }
    void U8(uint8_t v);
    void U16(uint16_t v);
    void I16(int16_t v) { U16(uint16_t(v)); }
    void U32(uint32_t v);
    void I32(int32_t v) { U32(uint32_t(v)); }
    void F32(float v);
    void U64(uint64_t v);
    void Bytes(const void* data, size_t size);
    void Zeros(size_t size);
    void AlignTo(uint32_t alignment);            // absolute, from the "FORM" byte
    void String(const std::string& text);        // a string field: the offset of the text in STRG
    // Puts a text into STRG without a field naming it yet: chunks written after STRG may then name it.
    void AddString(const std::string& text);
    void NullString() { U32(0); }
    uint32_t Slot();                             // a zero word to patch later; answers its position
    void Patch(uint32_t position, uint32_t value);
    void PatchHere(uint32_t position) { Patch(position, Here()); }
    // A list: count, then count zero offset words; answers the position of the first offset word.
    uint32_t List(uint32_t count);
    // A list whose offsets point at the entries written after it, one call of write(entry, index) each.
    // A hole keeps its zero offset and writes nothing.
    template <typename T, typename Write>
    void Entries(const std::vector<T>& entries, Write write)
    {
        uint32_t list = List(uint32_t(entries.size()));
        for (size_t i = 0; i < entries.size(); i++) {
            if constexpr (requires { entries[i].hole; }) {
                if (entries[i].hole)
                    continue;
            }
            PatchHere(list + uint32_t(i) * 4);
            write(entries[i], i);
        }
    }
    // A chunk that is nothing but such a list.
    template <typename T, typename Write>
    void EntryChunk(const char* tag, const std::vector<T>& entries, Write write)
    {
        BeginChunk(tag);
        Entries(entries, write);
        EndChunk();
    }

    // Whole chunks, each in the exact layout of its tag.
    void WriteGeneral(const DFGeneral& g, const char* tag = "GEN8");
    void WriteOptions(const DFOptions& o);
    void WriteLanguages(const DFLanguages& l);
    void WriteExtensions(const std::vector<DFExtPackage>& packages);
    void WriteSounds(const std::vector<DFSound>& sounds);
    void WriteAudioGroups(const std::vector<std::string>& names);
    void WriteScripts(const std::vector<DFScript>& scripts);
    void WriteCodeList(const char* tag, const std::vector<int32_t>& codes);  // GLOB, GMEN
    void WriteObjects(const std::vector<DFObject>& objects);
    void WriteEmptyList(const char* tag);         // BGND, PATH, TMLN, DAFL ... with no entries
    // Resource chunks, in the layouts of the header's version and major version.
    void WriteSprites(const std::vector<DFSprite>& sprites);                // SPRT
    void WriteBackgrounds(const std::vector<DFBackground>& backgrounds);    // BGND
    void WritePaths(const std::vector<DFPath>& paths);                      // PATH
    void WriteTimeLines(const std::vector<DFTimeLine>& timeLines);          // TMLN
    void WriteFonts(const std::vector<DFFont>& fonts);                      // FONT
    void WriteShaders(const std::vector<DFShader>& shaders);                // SHDR
    void WriteRooms(const std::vector<DFRoom>& rooms);                      // ROOM
    void WriteRegions(const std::vector<DFRegion>& regions);               // TPAG
    void WriteEmbeddedImages(const DFEmbeddedImages& images);             // EMBI
    void WriteTextureGroups(const DFTextureGroups& groups);               // TGIN
    // Bytecode, in the layout of the header's version (the newer one above 14). VARI and FUNC chain
    // their sites through the CODE chunk written before them.
    void WriteCode(const std::vector<DFCodeEntry>& entries);               // CODE
    void WriteVariables(const DFVariables& variables);                     // VARI
    void WriteFunctions(const DFFunctions& functions);                     // FUNC
    // Where an entry's bytecode starts (after WriteCode).
    uint32_t CodePosition(uint32_t entry) const { return m_code.at(entry); }
    void WriteStrings();                          // STRG: every string named so far
    void WriteTexturePages(const std::vector<DFTexturePage>& pages);        // TXTR
    void WriteAudio(const std::vector<DFAudio>& entries);                   // AUDO
    void WriteRaw(const char* tag, const std::vector<uint8_t>& body);

    // Closes the last chunk, resolves the string fields and sets the FORM length.
    std::vector<uint8_t> Finish();

    // Where a chunk's body starts (the last chunk of that tag); throws when there is none.
    uint32_t ChunkBody(const char* tag) const;
    // Where STRG holds the text of a string (its first character); throws when it has none.
    uint32_t StringOffset(const std::string& text) const;

private:
    struct StringRef {
        uint32_t position;
        uint32_t index;
    };
    struct ChunkMark {
        uint32_t tag;
        uint32_t body;
    };
    std::vector<uint8_t> m_bytes;
    std::vector<std::string> m_strings;
    std::unordered_map<std::string, uint32_t> m_stringIndex;
    std::vector<uint32_t> m_stringRecords;       // position of each string's length word once written
    std::vector<StringRef> m_stringRefs;
    std::vector<ChunkMark> m_chunks;
    std::vector<uint32_t> m_regions;             // position of each TPAG entry (0 for a hole)
    std::vector<StringRef> m_regionRefs;         // words that name a TPAG entry by index (patched last)
    std::vector<uint32_t> m_code;                // bytecode position of each CODE entry
    bool m_open = false;
    bool m_stringsWritten = false;
    uint8_t m_version = 17;
    uint32_t m_major = 2;

    void CloseChunk();
    uint32_t StringIndex(const std::string& text);
    void WriteObject(const DFObject& o);
    // A list of one action carrying `code`, as the build tools write object events and moments.
    void WriteActionList(int32_t code, bool preCreate);
    // A region field: the word is patched with the entry's position once TPAG is written.
    void Region(int32_t index);
    void WriteSprite(const DFSprite& s);
    void WriteFont(const DFFont& f);
    void WriteShader(const DFShader& s, std::vector<std::pair<uint32_t, const std::vector<uint8_t>*>>& blobs);
    void WriteRoom(const DFRoom& room);
    void WriteLayer(const DFLayer& layer);
    void WriteTiles(const std::vector<DFRoomTile>& tiles);
    // Chains the sites through their operand words; answers the first site's position (0: none).
    uint32_t Chain(const std::vector<DFSite>& sites, uint32_t distanceMask);
    // Zero records up to the point where the chunk's filler keeps whole 12-byte records.
    void PadRecords(uint32_t records);
};
