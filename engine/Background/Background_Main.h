// Backgrounds: single-image resources from the data file's BGND chunk (an image on a texture page,
// with tile-set fields in layer games) or made at run time from image files, the screen, surfaces,
// colours and gradients; and the table that holds them by index with their names.
#pragma once

#include <cstdint>
#include <vector>

class CBitmap32;
class TBitmap;
struct DataFileBackground;
struct TexturePageRegion;

// What a background used as a tile set adds: the tile grid of its image and the animation table.
struct TileSetInfo {
    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
    int32_t borderX = 0;
    int32_t borderY = 0;
    int32_t columns = 0;           // tiles per row of the image
    int32_t framesPerTile = 0;
    int32_t tileCount = 0;         // valid tile indices are 0 .. count - 1
    int64_t frameTime = 0;         // microseconds per animation frame
    std::vector<uint32_t> frameTable;   // [index x frames per tile + frame]: the tile shown
};

class CBackground {
public:
    // An empty background: no size, no image, no texture.
    CBackground() = default;
    // An empty background of that size (tile sets built in code).
    CBackground(int32_t width, int32_t height) : m_width(width), m_height(height) {}
    // Frees the own bitmap, an owned region and the own texture.
    ~CBackground();
    CBackground(const CBackground&) = delete;
    CBackground& operator=(const CBackground&) = delete;

    // Everything back to the empty background.
    void Clear();
    // Flags, region, size and (when the entry carries them) the tile-set fields; no own texture.
    void LoadFromChunk(const DataFileBackground& entry);
    // Reads the file from the save area, else the bundle, and decodes it. Always true: a file that
    // cannot be read or decoded leaves the background empty.
    bool LoadFromFile(const char* path, bool transparent, bool smooth, bool preload, bool keepAlpha);
    // Decodes JPEG, GIF or PNG by the first bytes; anything else is reported on the console with
    // `name` and answers false.
    bool LoadFromData(const char* name, const uint8_t* bytes, uint32_t length, bool transparent, bool smooth,
                      bool preload, bool keepAlpha);
    // The image becomes a copy of the bitmap (made opaque unless keepAlpha); an image larger than
    // the device's textures is replaced by red at the largest size.
    void CreateFromBitmap(TBitmap* source, bool transparent, bool smooth, bool preload, bool keepAlpha);
    void CreateColour(int32_t width, int32_t height, uint32_t colour, bool preload);
    void CreateGradient(int32_t width, int32_t height, uint32_t colour1, uint32_t colour2, int32_t kind,
                        bool preload);
    // This image's alpha from the other's brightness; both need images of their own.
    void SetAlphaFrom(const CBackground& other);
    // Size, flags and image of the other (a data-file region is shared); tile-set fields stay.
    void Assign(const CBackground& other);
    // Gives a background that shows a data-file page region an image of its own read from the page.
    void CopyPageToBitmap();
    void InitTexture();
    void MakeRegion();
    void RebuildTexture();
    void FreeTexture();

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    // The background's own texture in the texture table; -1 for none.
    int32_t GetTextureId() const { return textureId; }
    const CBitmap32* GetBitmap() const { return m_bitmap; }

    TileSetInfo tileSet;
    // The image on its texture page (in the data file, or owned when regionOwned); null for none.
    const TexturePageRegion* region = nullptr;
    bool regionOwned = false;
    int32_t textureId = -1;
    bool transparent = false;
    bool smooth = false;
    bool preload = false;

private:
    void FreeRegion();
    void SetBitmap(CBitmap32* bitmap);

    CBitmap32* m_bitmap = nullptr;   // owned
    int32_t m_width = 0;
    int32_t m_height = 0;
};

// Empties the table (chunk loop start).
void Background_Reset();
// BGND: one background per present entry, holes left empty.
void Background_Load(const DataFileBackground* entries, uint32_t count);
// Graphics start-up: a texture and region for every background that has an image of its own.
void Background_InitTextures();
// Appends a background (the table owns it) named "__newbackground" and its index; answers the index.
int32_t Background_Register(CBackground* background);
int32_t Background_Count();
bool Background_Exists(int32_t index);
// "<undefined>" outside the table and for an empty slot.
const char* Background_GetName(int32_t index);
// The first slot holding a background of exactly that name; -1 when none.
int32_t Background_FindByName(const char* name);
// Null outside the table and for an empty slot.
CBackground* Background_GetBackground(int32_t index);

int32_t Background_AddEmpty();
// A local file: the new index, -1 when the file exists nowhere. A URL: a new slot at once, filled
// when the download completes.
int32_t Background_Add(const char* file, bool transparent, bool smooth, bool preload);
// True once a local file is loaded into slot n; false outside the table, for a missing file, and
// for a URL, whose download fills the slot when it completes.
bool Background_Replace(int32_t index, const char* file, bool transparent, bool smooth, bool preload);
int32_t Background_AddAlpha(const char* file, bool preload);
bool Background_ReplaceAlpha(int32_t index, const char* file, bool preload);
bool Background_Delete(int32_t index);
int32_t Background_Duplicate(int32_t index);
bool Background_Assign(int32_t destination, int32_t source);
// Game end: every background, texture and name; the table is empty.
void Background_FreeAll();

// A completed download for a background slot: fills the event map of the "Image Loaded" event and
// answers the event number; the bytes go into the slot when the transfer succeeded.
struct BackgroundDownload {
    const char* url;
    int32_t httpStatus;
    const uint8_t* data;   // null when nothing arrived
    uint32_t length;
};
struct BackgroundLoadedEvent {
    const char* filename;
    int32_t id;
    int32_t httpStatus;
    int32_t status;        // -1 when no data arrived, else 0
};
int32_t Background_HttpLoaded(const BackgroundDownload& download, int32_t index, uint32_t flags,
                              BackgroundLoadedEvent* event);
