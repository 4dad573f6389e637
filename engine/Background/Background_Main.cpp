// The background resource and the background table: BGND entries, backgrounds made at run time
// from files, downloads, bitmaps, colours and gradients, their textures and regions.
#include "engine/Background/Background_Main.h"

#include "engine/Graphics/Graphics_Bitmap32.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Textures.h"
#include "engine/Graphics_API/Graphics_API_GIF.h"
#include "engine/Graphics_API/Graphics_API_JPEG.h"
#include "engine/Graphics_API/Graphics_API_PNG.h"
#include "engine/IO/IO_Async.h"
#include "engine/IO/IO_Http.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_TBitmap.h"
#include "engine/Runner/Runner_FormRecords.h"
#include "engine/Support/Support_Console.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The asynchronous "Image Loaded" event.
constexpr int32_t kImageLoadedEvent = 60;

std::vector<CBackground*> g_Backgrounds;
std::vector<std::string> g_BackgroundNames;   // parallel to the table

bool IsUrl(const char* file)
{
    return std::strncmp(file, "http://", 7) == 0 || std::strncmp(file, "https://", 8) == 0;
}

bool LocalFileExists(const char* file)
{
    return LoadSave_SaveFileExists(file) || LoadSave_BundleFileExists(file);
}

int32_t AppendSlot(CBackground* background)
{
    const int32_t index = int32_t(g_Backgrounds.size());
    g_Backgrounds.push_back(background);
    g_BackgroundNames.push_back("__newbackground" + std::to_string(index));
    return index;
}

// The image formats by their first bytes.
enum class ImageKind { Jpeg, Gif, Png, Unknown };

ImageKind KindOf(const uint8_t* bytes, uint32_t length)
{
    if (length >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return ImageKind::Jpeg;
    if (length >= 4 && std::memcmp(bytes, "GIF8", 4) == 0)
        return ImageKind::Gif;
    if (length >= 4 && bytes[0] == 0x89 && std::memcmp(bytes + 1, "PNG", 3) == 0)
        return ImageKind::Png;
    return ImageKind::Unknown;
}

// The image of the bytes as a 32-bit bitmap; null when they hold no image this engine decodes.
std::unique_ptr<TBitmap> DecodeImage(const uint8_t* bytes, uint32_t length)
{
    int width = 0, height = 0;
    uint8_t* pixels = nullptr;
    bool png = false;
    switch (KindOf(bytes, length)) {
    case ImageKind::Jpeg: pixels = JPEG_Decode(bytes, length, &width, &height); break;
    case ImageKind::Gif: pixels = GIF_Decode(bytes, length, &width, &height); break;
    case ImageKind::Png:
        pixels = PNG_Decode(bytes, length, &width, &height, false);
        png = true;
        break;
    case ImageKind::Unknown: break;
    }
    std::unique_ptr<CDibImage> image(pixels ? CDibImage::Create(pixels, width, height) : nullptr);
    if (png)
        PNG_FreeDecoded(pixels);
    else if (pixels)
        MEM_FREE(pixels);
    return std::unique_ptr<TBitmap>(image ? image->GetFrame(0) : nullptr);
}

// The slot a replacement loads into: an empty slot in the table gets a new background. Null
// outside the table.
CBackground* SlotForReplace(int32_t index)
{
    if (index < 0 || size_t(index) >= g_Backgrounds.size())
        return nullptr;
    if (!g_Backgrounds[size_t(index)])
        g_Backgrounds[size_t(index)] = new CBackground();
    return g_Backgrounds[size_t(index)];
}

// Downloads in flight: the slot they fill and its flags (bit 0 transparent, 1 smooth, 2 preload).
struct BackgroundRequest {
    int32_t index;
    uint32_t flags;
};

int32_t DownloadCompleted(HTTP_REQ_CONTEXT* entry, void* userData, int32_t* mapIndex)
{
    const auto* request = static_cast<const BackgroundRequest*>(userData);
    const BackgroundDownload download{entry->url ? entry->url : "", entry->status, entry->data,
                                      uint32_t(Http_BodyLength(entry))};
    BackgroundLoadedEvent event{};
    const int32_t number = Background_HttpLoaded(download, request->index, request->flags, &event);
    *mapIndex = Http_ImageLoadedMap(event.filename, event.id, event.httpStatus, event.status);
    return number;
}

void DownloadCleanup(HTTP_REQ_CONTEXT* entry)
{
    delete static_cast<BackgroundRequest*>(entry->userData);
    entry->userData = nullptr;
}

// Fetches the image at the URL into the slot once it arrives.
void StartDownload(const char* url, int32_t index, bool transparent, bool smooth, bool preload)
{
    const uint32_t flags = (transparent ? 1u : 0u) | (smooth ? 2u : 0u) | (preload ? 4u : 0u);
    LoadSave_HttpGet(url, 0, DownloadCompleted, DownloadCleanup, new BackgroundRequest{index, flags});
}

} // namespace

// ---- CBackground

CBackground::~CBackground()
{
    Clear();
}

void CBackground::FreeRegion()
{
    if (regionOwned)
        delete region;
    region = nullptr;
    regionOwned = false;
}

void CBackground::SetBitmap(CBitmap32* bitmap)
{
    delete m_bitmap;
    m_bitmap = bitmap;
}

void CBackground::Clear()
{
    SetBitmap(nullptr);
    FreeRegion();
    FreeTexture();
    m_width = m_height = 0;
    transparent = smooth = preload = false;
    tileSet = TileSetInfo{};
}

void CBackground::LoadFromChunk(const DataFileBackground& entry)
{
    Clear();
    transparent = entry.transparent;
    smooth = entry.smooth;
    preload = entry.preload;
    region = reinterpret_cast<const TexturePageRegion*>(entry.region);
    m_width = entry.width;
    m_height = entry.height;
    if (!entry.tileSet)
        return;
    tileSet.tileWidth = entry.tileWidth;
    tileSet.tileHeight = entry.tileHeight;
    tileSet.borderX = entry.tileBorderX;
    tileSet.borderY = entry.tileBorderY;
    tileSet.columns = entry.tileFields[0];
    tileSet.framesPerTile = entry.tileFields[1];
    tileSet.tileCount = entry.tileFields[2];
    tileSet.frameTime = entry.frameTime;
    // The frame table holds frames-per-tile words per tile, as far as the chunk has them.
    const int64_t words = int64_t(std::max(tileSet.framesPerTile, 0)) * std::max(tileSet.tileCount, 0);
    const int64_t available = entry.tileIds ? int64_t(entry.tileIdLimit / 4) : 0;
    tileSet.frameTable.resize(size_t(std::min(words, available)));
    if (!tileSet.frameTable.empty())
        std::memcpy(tileSet.frameTable.data(), entry.tileIds, tileSet.frameTable.size() * 4);
}

bool CBackground::LoadFromFile(const char* path, bool transparent, bool smooth, bool preload, bool keepAlpha)
{
    uint32_t length = 0;
    auto* bytes = static_cast<uint8_t*>(LoadSave_ReadSaveOrBundleFile(path, &length));
    FreeTexture();
    if (!bytes)
        return true;
    LoadFromData(path, bytes, length, transparent, smooth, preload, keepAlpha);
    MEM_FREE(bytes);
    return true;
}

bool CBackground::LoadFromData(const char* name, const uint8_t* bytes, uint32_t length, bool transparent,
                               bool smooth, bool preload, bool keepAlpha)
{
    const std::unique_ptr<TBitmap> source = DecodeImage(bytes, length);
    if (!source) {
        DebugOutput("Failed to decode background data in %s\n", name);
        return false;
    }
    CreateFromBitmap(source.get(), transparent, smooth, preload, keepAlpha);
    return true;
}

void CBackground::CreateFromBitmap(TBitmap* source, bool transparent, bool smooth, bool preload, bool keepAlpha)
{
    Clear();
    this->transparent = transparent;
    this->smooth = smooth;
    this->preload = preload;
    m_width = source ? source->GetWidth() : 0;
    m_height = source ? source->GetHeight() : 0;
    const int limit = g_GLCaps.maxTextureSize;
    if (m_width > limit || m_height > limit) {
        DebugOutput("Error creating background: image width or height exceeds maximum texture size of %d\n", limit);
        m_width = std::min(m_width, limit);
        m_height = std::min(m_height, limit);
        SetBitmap(CBitmap32::CreateFilled(m_width, m_height, 0xFF0000FFu));
    } else {
        auto* bitmap = new CBitmap32();
        bitmap->FromTBitmapExt(source, transparent, smooth, keepAlpha);
        SetBitmap(bitmap);
    }
    RebuildTexture();
}

void CBackground::CreateColour(int32_t width, int32_t height, uint32_t colour, bool preload)
{
    Clear();
    m_width = width;
    m_height = height;
    this->preload = preload;
    SetBitmap(CBitmap32::CreateFilled(width, height, colour));
    RebuildTexture();
}

void CBackground::CreateGradient(int32_t width, int32_t height, uint32_t colour1, uint32_t colour2, int32_t kind,
                                 bool preload)
{
    Clear();
    m_width = width;
    m_height = height;
    this->preload = preload;
    SetBitmap(Gradient_CreateBitmap(width, height, colour1, colour2, kind));
    RebuildTexture();
}

void CBackground::SetAlphaFrom(const CBackground& other)
{
    if (!m_bitmap || !other.m_bitmap) {
        DebugOutput("Both bitmaps need to be duplicated first\n");
        return;
    }
    m_bitmap->SetAlphaFromBitmap(*other.m_bitmap);
    RebuildTexture();
}

void CBackground::Assign(const CBackground& other)
{
    if (&other == this)
        return;
    Clear();
    m_width = other.m_width;
    m_height = other.m_height;
    transparent = other.transparent;
    smooth = other.smooth;
    preload = other.preload;
    const bool sharedRegion = other.region && !other.regionOwned;
    if (sharedRegion)
        region = other.region;
    if (other.m_bitmap) {
        auto* copy = new CBitmap32();
        copy->CloneFrom(*other.m_bitmap);
        SetBitmap(copy);
    }
    InitTexture();
    if (!sharedRegion)
        MakeRegion();
}

void CBackground::CopyPageToBitmap()
{
    if (m_bitmap || !region)
        return;
    TexturePageRegion r;
    std::memcpy(&r, region, sizeof r);
    GLTexture* page = Texture_GetGL(r.page);
    bool owned = false;
    const uint8_t* pixels = page ? GLTexture_GetPixels(page, &owned) : nullptr;
    if (!pixels)
        return;
    // A page decoded at reduced size keeps its regions' target sizes: the image is read at the
    // page's scale and the region scaled back afterwards.
    const int f = r.width > 0 ? std::max(r.targetWidth / r.width, 1) : 1;
    const int w = r.boundWidth / f, h = r.boundHeight / f;
    CBitmap32* bitmap = CBitmap32::CreateFilled(std::max(w, 1), std::max(h, 1), 0);
    if (bitmap->IsValid()) {
        uint32_t* out = bitmap->GetPixelBlock().second;
        std::memset(out, 0, size_t(bitmap->GetWidth()) * size_t(bitmap->GetHeight()) * 4);
        const int tx = r.cropX / f, ty = r.cropY / f;
        for (int row = 0; row < r.height; ++row) {
            const int sy = r.y + row, dy = ty + row;
            if (sy < 0 || sy >= page->height || dy < 0 || dy >= bitmap->GetHeight())
                continue;
            for (int col = 0; col < r.width; ++col) {
                const int sx = r.x + col, dx = tx + col;
                if (sx < 0 || sx >= page->width || dx < 0 || dx >= bitmap->GetWidth())
                    continue;
                std::memcpy(out + size_t(dy) * size_t(bitmap->GetWidth()) + size_t(dx),
                            pixels + (size_t(sy) * size_t(page->width) + size_t(sx)) * 4, 4);
            }
        }
    }
    if (owned)
        PNG_FreeDecoded(const_cast<uint8_t*>(pixels));
    SetBitmap(bitmap);
    FreeRegion();
    RebuildTexture();
    if (auto* own = const_cast<TexturePageRegion*>(region); own && regionOwned) {
        own->targetWidth = int16_t(own->targetWidth * f);
        own->targetHeight = int16_t(own->targetHeight * f);
        own->boundWidth = int16_t(own->boundWidth * f);
        own->boundHeight = int16_t(own->boundHeight * f);
    }
}

void CBackground::InitTexture()
{
    FreeTexture();
    if (!m_bitmap || !m_bitmap->IsValid())
        return;
    textureId = Texture_CreateFromBitmap32(m_bitmap);
    if (preload && textureId >= 0)
        Texture_Preload(textureId);
}

void CBackground::MakeRegion()
{
    if (region && !regionOwned)
        return;
    FreeRegion();
    auto* r = new TexturePageRegion{};
    const int16_t w = int16_t(m_bitmap ? m_bitmap->GetWidth() : 0), h = int16_t(m_bitmap ? m_bitmap->GetHeight() : 0);
    r->width = r->targetWidth = r->boundWidth = w;
    r->height = r->targetHeight = r->boundHeight = h;
    r->page = int16_t(textureId);
    region = r;
    regionOwned = true;
}

void CBackground::RebuildTexture()
{
    InitTexture();
    MakeRegion();
}

void CBackground::FreeTexture()
{
    if (textureId >= 0)
        Texture_Free(textureId);
    textureId = -1;
}

// ---- the table

void Background_Reset()
{
    Background_FreeAll();
}

void Background_Load(const DataFileBackground* entries, uint32_t count)
{
    Background_Reset();
    g_Backgrounds.assign(count, nullptr);
    g_BackgroundNames.assign(count, std::string());
    for (uint32_t i = 0; i < count; ++i) {
        if (!entries[i].present)
            continue;
        auto* background = new CBackground();
        background->LoadFromChunk(entries[i]);
        g_Backgrounds[i] = background;
        g_BackgroundNames[i] = entries[i].name ? entries[i].name : "";
    }
}

void Background_InitTextures()
{
    for (CBackground* background : g_Backgrounds) {
        if (!background)
            continue;
        background->InitTexture();
        background->MakeRegion();
    }
}

int32_t Background_Register(CBackground* background)
{
    return AppendSlot(background);
}

int32_t Background_Count()
{
    return int32_t(g_Backgrounds.size());
}

bool Background_Exists(int32_t index)
{
    return Background_GetBackground(index) != nullptr;
}

const char* Background_GetName(int32_t index)
{
    return Background_Exists(index) ? g_BackgroundNames[size_t(index)].c_str() : "<undefined>";
}

int32_t Background_FindByName(const char* name)
{
    for (size_t i = 0; i < g_Backgrounds.size(); ++i)
        if (g_Backgrounds[i] && g_BackgroundNames[i] == name)
            return int32_t(i);
    return -1;
}

CBackground* Background_GetBackground(int32_t index)
{
    if (index < 0 || size_t(index) >= g_Backgrounds.size())
        return nullptr;
    return g_Backgrounds[size_t(index)];
}

int32_t Background_AddEmpty()
{
    return AppendSlot(new CBackground());
}

int32_t Background_Add(const char* file, bool transparent, bool smooth, bool preload)
{
    if (!file)
        return -1;
    if (IsUrl(file)) {
        const int32_t index = Background_AddEmpty();
        StartDownload(file, index, transparent, smooth, preload);
        return index;
    }
    if (!LocalFileExists(file))
        return -1;
    const int32_t index = Background_AddEmpty();
    g_Backgrounds[size_t(index)]->LoadFromFile(file, transparent, smooth, preload, !transparent);
    return index;
}

bool Background_Replace(int32_t index, const char* file, bool transparent, bool smooth, bool preload)
{
    if (index < 0 || size_t(index) >= g_Backgrounds.size() || !file)
        return false;
    // A download fills the slot later: nothing is loaded yet.
    if (IsUrl(file)) {
        SlotForReplace(index);
        StartDownload(file, index, transparent, smooth, preload);
        return false;
    }
    if (!LocalFileExists(file))
        return false;
    SlotForReplace(index)->LoadFromFile(file, transparent, smooth, preload, !transparent);
    return true;
}

int32_t Background_AddAlpha(const char* file, bool preload)
{
    if (!file || !LocalFileExists(file))
        return -1;
    const int32_t index = Background_AddEmpty();
    g_Backgrounds[size_t(index)]->LoadFromFile(file, true, false, preload, true);
    return index;
}

bool Background_ReplaceAlpha(int32_t index, const char* file, bool preload)
{
    if (index < 0 || size_t(index) >= g_Backgrounds.size() || !file || !LocalFileExists(file))
        return false;
    SlotForReplace(index)->LoadFromFile(file, true, false, preload, true);
    return true;
}

bool Background_Delete(int32_t index)
{
    CBackground* background = Background_GetBackground(index);
    if (!background)
        return false;
    delete background;
    g_Backgrounds[size_t(index)] = nullptr;
    g_BackgroundNames[size_t(index)].clear();
    return true;
}

int32_t Background_Duplicate(int32_t index)
{
    if (!Background_Exists(index))
        return -1;
    const int32_t copyIndex = Background_AddEmpty();
    CBackground* copy = g_Backgrounds[size_t(copyIndex)];
    copy->Assign(*g_Backgrounds[size_t(index)]);
    copy->CopyPageToBitmap();
    return copyIndex;
}

bool Background_Assign(int32_t destination, int32_t source)
{
    if (destination < 0 || size_t(destination) >= g_Backgrounds.size() || !Background_Exists(source))
        return false;
    SlotForReplace(destination)->Assign(*g_Backgrounds[size_t(source)]);
    return true;
}

void Background_FreeAll()
{
    for (CBackground* background : g_Backgrounds)
        delete background;
    g_Backgrounds.clear();
    g_BackgroundNames.clear();
}

int32_t Background_HttpLoaded(const BackgroundDownload& download, int32_t index, uint32_t flags,
                              BackgroundLoadedEvent* event)
{
    *event = {download.url, index, download.httpStatus, download.data ? 0 : -1};
    CBackground* background = Background_GetBackground(index);
    if (download.httpStatus != 200 || !download.data || !background)
        return kImageLoadedEvent;
    const bool transparent = flags & 1, smooth = flags & 2, preload = flags & 4;
    const std::unique_ptr<TBitmap> source = DecodeImage(download.data, download.length);
    if (source)
        background->CreateFromBitmap(source.get(), transparent, smooth, preload, !transparent);
    else
        DebugOutput("Failed to decode data in Sprite_Add %s\n", download.url);
    return kImageLoadedEvent;
}
