// The sprite table: slots, names and the name map, the SPRT reader, and sprites made, replaced,
// copied and deleted at run time.
#include "engine/Sprite/Sprite_Main.h"

#include "engine/Code/Code_Value.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/IO/IO_Http.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Run/Run_CollisionTree.h"
#include "engine/Runner/Runner_FormRecords.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_HashMap.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {

constexpr int32_t kNameMapBuckets = 128;
constexpr int32_t kImageLoadedEvent = 60;

std::vector<CSprite*> g_Sprites;
std::vector<char*> g_Names;
CHashMap<const char*, int32_t>* g_NameMap = nullptr;
const SpriteMaskTests* g_MaskTests = nullptr;

CHashMap<const char*, int32_t>& NameMap()
{
    if (!g_NameMap)
        g_NameMap = new CHashMap<const char*, int32_t>(kNameMapBuckets);
    return *g_NameMap;
}

bool InstanceQuery(int32_t index, InstanceSpriteInfo* info)
{
    const CSprite* sprite = Sprite_GetSprite(index);
    if (!sprite)
        return false;
    info->frameCount = sprite->frameCount;
    info->skeletal = sprite->type == SPRITE_TYPE_SKELETAL;
    return true;
}

bool InTable(int32_t index)
{
    return index >= 0 && size_t(index) < g_Sprites.size();
}

// Binds a filled sprite to its slot: index, name, and the name in the map.
void Bind(int32_t index, bool enterName)
{
    CSprite* sprite = g_Sprites[size_t(index)];
    sprite->index = index;
    sprite->name = g_Names[size_t(index)];
    if (!enterName || !sprite->name)
        return;
    // One entry per text, always keyed by the text of the slot it names: a later slot of the same
    // name takes the entry over.
    if (auto* entry = NameMap().FindEntry(sprite->name)) {
        entry->key = sprite->name;
        entry->value = index;
    } else {
        NameMap().Insert(sprite->name, index);
    }
}

// Removes the slot's name from the map (only when the entry is this slot's) and frees it.
void ForgetName(int32_t index)
{
    char* name = g_Names[size_t(index)];
    if (!name)
        return;
    if (g_NameMap && g_NameMap->Find(name) == index)
        g_NameMap->Delete(name);
    MEM_FREE(name);
    g_Names[size_t(index)] = nullptr;
}

// A new slot named "__newsprite<index>" holding an empty sprite; answers its index.
int32_t AppendSlot()
{
    const int32_t index = int32_t(g_Sprites.size());
    char name[256];
    std::snprintf(name, sizeof name, "__newsprite%d", index);
    g_Sprites.push_back(new CSprite);
    g_Names.push_back(String_Duplicate(name));
    return index;
}

// Gives back the last slot after a failed add.
void GiveBackSlot(int32_t index)
{
    if (index != int32_t(g_Sprites.size()) - 1)
        return;
    ForgetName(index);
    delete g_Sprites.back();
    g_Sprites.pop_back();
    g_Names.pop_back();
}

bool IsUrl(const char* file)
{
    return std::strncmp(file, "http://", 7) == 0 || std::strncmp(file, "https://", 8) == 0;
}

bool LocalFileExists(const char* file)
{
    return LoadSave_SaveFileExists(file) || LoadSave_BundleFileExists(file);
}

bool HasExtension(const char* file, const char* extension)
{
    const size_t n = std::strlen(file), e = std::strlen(extension);
    return n >= e && strcasecmp(file + n - e, extension) == 0;
}

int32_t DownloadCompleted(HTTP_REQ_CONTEXT* entry, void* userData, int32_t* mapIndex)
{
    const SpriteDownload download{entry->url ? entry->url : "", entry->status, entry->data,
                                  uint32_t(Http_BodyLength(entry))};
    SpriteLoadedEvent event{};
    const int32_t number = Sprite_AddCallback(download, *static_cast<const SpriteLoadRequest*>(userData), &event);
    *mapIndex = Http_ImageLoadedMap(event.filename, event.id, event.httpStatus, event.status);
    return number;
}

void Sprite_AddCleanup(HTTP_REQ_CONTEXT* entry)
{
    delete static_cast<SpriteLoadRequest*>(entry->userData);
    entry->userData = nullptr;
}

// Fetches the image at the URL into the slot once it arrives.
void StartDownload(const char* url, int32_t index, int32_t frames, bool precise, bool transparent, bool smooth,
                   bool preload, int32_t xorig, int32_t yorig)
{
    const uint32_t flags = (precise ? 1u : 0u) | (transparent ? 2u : 0u) | (smooth ? 4u : 0u) | (preload ? 8u : 0u);
    LoadSave_HttpGet(url, 0, DownloadCompleted, Sprite_AddCleanup,
                     new SpriteLoadRequest{index, frames, xorig, yorig, flags});
}

// The slot's sprite, made when the slot is empty.
CSprite* SlotSprite(int32_t index)
{
    if (!g_Sprites[size_t(index)])
        g_Sprites[size_t(index)] = new CSprite;
    return g_Sprites[size_t(index)];
}

void FreeTable()
{
    for (CSprite* sprite : g_Sprites) {
        if (sprite)
            sprite->FreeTextures();
        delete sprite;
    }
    for (char* name : g_Names)
        MEM_FREE(name);
    g_Sprites.clear();
    g_Names.clear();
    if (g_NameMap)
        g_NameMap->Clear();
}

} // namespace

void Sprite_SetMaskTests(const SpriteMaskTests* tests)
{
    g_MaskTests = tests;
}

const SpriteMaskTests* Sprite_MaskTestOverride()
{
    return g_MaskTests;
}

void Sprite_Init()
{
    FreeTable();
    Instance_SetSpriteQuery(InstanceQuery);
}

void Sprite_Load(const DataFileSprite* entries, uint32_t count, uint32_t major)
{
    FreeTable();
    g_Sprites.assign(count, nullptr);
    g_Names.assign(count, nullptr);
    for (uint32_t i = 0; i < count; i++) {
        if (!entries[i].present)
            continue;
        auto* sprite = new CSprite;
        sprite->LoadFromChunk(entries[i], major);
        g_Sprites[i] = sprite;
        g_Names[i] = String_Duplicate(entries[i].name ? entries[i].name : "");
        Bind(int32_t(i), true);
    }
}

void Sprite_InitTextures()
{
    for (CSprite* sprite : g_Sprites) {
        if (!sprite)
            continue;
        sprite->CreateTextures();
        sprite->BuildOwnRegions();
    }
}

int32_t Sprite_Register(CSprite* sprite)
{
    const int32_t index = AppendSlot();
    delete g_Sprites[size_t(index)];
    g_Sprites[size_t(index)] = sprite;
    if (sprite)
        Bind(index, true);
    return index;
}

int32_t Sprite_Count()
{
    return int32_t(g_Sprites.size());
}

int32_t Sprite_CountDefined()
{
    int32_t n = 0;
    for (const CSprite* sprite : g_Sprites)
        n += sprite != nullptr;
    return n;
}

bool Sprite_Exists(int32_t index)
{
    return Sprite_GetSprite(index) != nullptr;
}

CSprite* Sprite_GetSprite(int32_t index)
{
    return InTable(index) ? g_Sprites[size_t(index)] : nullptr;
}

const char* Sprite_GetName(int32_t index)
{
    if (!Sprite_Exists(index) || !g_Names[size_t(index)])
        return "<undefined>";
    return g_Names[size_t(index)];
}

int32_t Sprite_FindByName(const char* name)
{
    if (!name || !g_NameMap)
        return -1;
    return g_NameMap->Find(name);
}

void Sprite_FreeNames()
{
    FreeTable();
}

void Sprite_FreeAll()
{
}

int32_t Sprite_AddEmpty()
{
    const int32_t index = AppendSlot();
    Bind(index, true);
    return index;
}

int32_t Sprite_Add(const char* file, int32_t frames, bool precise, bool transparent, bool smooth, bool preload,
                   int32_t xorig, int32_t yorig)
{
    if (!file)
        return -1;
    const int32_t index = AppendSlot();
    // A download: the slot is named at once and stays empty until the image arrives.
    if (IsUrl(file)) {
        Bind(index, true);
        StartDownload(file, index, frames, precise, transparent, smooth, preload, xorig, yorig);
        return index;
    }
    CSprite* sprite = g_Sprites[size_t(index)];
    bool loaded = false;
    if (LocalFileExists(file)) {
        if (HasExtension(file, ".qvs"))
            loaded = false;
        else
            loaded = sprite->LoadFromFile(file, frames, precise, transparent, smooth, preload, xorig, yorig,
                                          !transparent);
    }
    if (!loaded) {
        GiveBackSlot(index);
        return -1;
    }
    Bind(index, true);
    return index;
}

int32_t Sprite_AddAlpha(const char* file, int32_t frames, bool precise, bool preload, int32_t xorig, int32_t yorig)
{
    if (!file || !LocalFileExists(file))
        return -1;
    const int32_t index = AppendSlot();
    Bind(index, true);
    if (!g_Sprites[size_t(index)]->LoadFromFile(file, frames, precise, true, false, true, xorig, yorig, true)) {
        GiveBackSlot(index);
        return -1;
    }
    Bind(index, false);
    return index;
}

int32_t Sprite_AddFromBitmapData(const uint8_t* pixels, int32_t w, int32_t h, int32_t frames, bool precise,
                                 bool smooth, int32_t xorig, int32_t yorig)
{
    const int32_t index = AppendSlot();
    Bind(index, true);
    if (!g_Sprites[size_t(index)]->LoadFromPixels(pixels, w, h, frames, precise, false, smooth, xorig, yorig, true)) {
        GiveBackSlot(index);
        return -1;
    }
    Bind(index, false);
    return index;
}

bool Sprite_Replace(int32_t index, const char* file, int32_t frames, bool precise, bool transparent, bool smooth,
                    bool preload, int32_t xorig, int32_t yorig)
{
    if (!InTable(index) || !file)
        return false;
    // A download replaces the sprite when it completes: nothing is loaded yet.
    if (IsUrl(file)) {
        SlotSprite(index);
        StartDownload(file, index, frames, precise, transparent, smooth, preload, xorig, yorig);
        return false;
    }
    if (!LocalFileExists(file))
        return false;
    CSprite* sprite = SlotSprite(index);
    const bool loaded =
        sprite->LoadFromFile(file, frames, precise, transparent, smooth, preload, xorig, yorig, !transparent);
    Bind(index, true);
    Sprite_InvalidateInstances(index);
    return loaded;
}

bool Sprite_ReplaceAlpha(int32_t index, const char* file, int32_t frames, bool precise, bool preload, int32_t xorig,
                         int32_t yorig)
{
    if (!InTable(index) || !file || !LocalFileExists(file))
        return false;
    CSprite* sprite = SlotSprite(index);
    const bool loaded = sprite->LoadFromFile(file, frames, precise, true, false, true, xorig, yorig, true);
    Bind(index, false);
    return loaded;
}

int32_t Sprite_Duplicate(int32_t index)
{
    const CSprite* source = Sprite_GetSprite(index);
    if (!source)
        return -1;
    const int32_t copyIndex = AppendSlot();
    Bind(copyIndex, true);
    CSprite* copy = g_Sprites[size_t(copyIndex)];
    copy->CopyFrom(*source);
    if (copy->bitmaps.empty() && copy->ReadFrameBitmaps()) {
        // Frames read back from a reduced page are drawn at full size again.
        std::vector<TexturePageRegion> lent;
        for (const TexturePageRegion* r : copy->frames) {
            TexturePageRegion saved{};
            if (r)
                std::memcpy(&saved, r, sizeof saved);
            lent.push_back(saved);
        }
        copy->DetachRegions();
        copy->CreateTextures();
        copy->BuildOwnRegions();
        for (size_t i = 0; i < copy->ownRegions.size() && i < lent.size(); i++) {
            const int scale = lent[i].width > 0 ? lent[i].targetWidth / lent[i].width : 0;
            copy->ownRegions[i]->targetWidth = int16_t(copy->ownRegions[i]->targetWidth * scale);
            copy->ownRegions[i]->targetHeight = int16_t(copy->ownRegions[i]->targetHeight * scale);
        }
    }
    Bind(copyIndex, false);
    return copyIndex;
}

bool Sprite_Assign(int32_t destination, int32_t source)
{
    const CSprite* from = Sprite_GetSprite(source);
    if (!from || !InTable(destination))
        return false;
    if (from == g_Sprites[size_t(destination)])
        return true;
    SlotSprite(destination)->CopyFrom(*from);
    Bind(destination, false);
    return true;
}

bool Sprite_Delete(int32_t index)
{
    if (!Sprite_Exists(index))
        return false;
    delete g_Sprites[size_t(index)];
    g_Sprites[size_t(index)] = nullptr;
    ForgetName(index);
    return true;
}

void Sprite_InvalidateInstances(int32_t index)
{
    if (!InstanceIdTable)
        return;
    for (int32_t b = 0; b <= InstanceIdTable->mask; ++b) {
        for (auto* node = InstanceIdTable->buckets[b].first; node; node = node->next) {
            CGameInstance* instance = node->value;
            if (instance->sprite_index != index)
                continue;
            instance->flags |= INSTANCE_BBOX_DIRTY;
            Collision_MarkMoved(instance);
        }
    }
}

int32_t Sprite_AddCallback(const SpriteDownload& download, const SpriteLoadRequest& request, SpriteLoadedEvent* event)
{
    *event = {download.url, request.index, download.httpStatus, download.data ? 0 : -1};
    CSprite* sprite = Sprite_GetSprite(request.index);
    if (download.httpStatus != 200 || !download.data || !sprite)
        return kImageLoadedEvent;
    const bool precise = request.flags & 1, transparent = request.flags & 2, smooth = request.flags & 4,
               preload = request.flags & 8;
    const uint8_t* b = download.data;
    const uint32_t n = download.length;
    bool loaded = false;
    if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
        loaded = sprite->LoadFromJPEG(b, n, request.frames, precise, transparent, smooth, preload, request.xorig,
                                      request.yorig, !transparent);
    else if (n >= 4 && std::memcmp(b, "GIF8", 4) == 0)
        loaded = sprite->LoadFromGIF(b, n, request.frames, precise, transparent, smooth, preload, request.xorig,
                                     request.yorig, !transparent);
    else if (n >= 4 && b[0] == 0x89 && std::memcmp(b + 1, "PNG", 3) == 0)
        loaded = sprite->LoadFromPNG(b, n, request.frames, precise, transparent, smooth, preload, request.xorig,
                                     request.yorig, !transparent);
    if (!loaded) {
        DebugOutput("Failed to decode data in Sprite_Add %s\n", download.url);
        return kImageLoadedEvent;
    }
    Bind(request.index, false);
    Sprite_InvalidateInstances(request.index);
    return kImageLoadedEvent;
}
