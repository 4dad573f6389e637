// Legacy tiles of a running room, and editing a room's definition for its next start.
#include "engine/Room/Room_Class.h"

#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Run/Run_Room.h"

#include <algorithm>

namespace {

// The rectangle a tile covers, each side between its smaller and larger end.
bool Covers(const RoomTile& t, float px, float py)
{
    float x1 = t.x, x2 = t.x + t.xscale * float(t.width);
    float y1 = t.y, y2 = t.y + t.yscale * float(t.height);
    return std::min(x1, x2) <= px && px < std::max(x1, x2) && std::min(y1, y2) <= py && py < std::max(y1, y2);
}

// Rebuilds a definition list with one more entry.
template <typename T>
T* Append(T* list, int32_t count, const T& entry)
{
    T* grown = static_cast<T*>(MEM_ALLOC(sizeof(T) * size_t(count + 1)));
    for (int32_t i = 0; i < count; ++i)
        grown[i] = list[i];
    grown[count] = entry;
    MEM_FREE(list);
    return grown;
}

} // namespace

int32_t CGameRoom::AddLegacyTile(const RoomTile& tile)
{
    if (tileCount == tileCapacity) {
        tileCapacity += 10;
        MEM_GROW(tiles, sizeof(RoomTile) * size_t(tileCapacity));
    }
    tiles[tileCount] = tile;
    tiles[tileCount].id = ++Run_LastTileId;
    lastFoundTile = tileCount;
    return tileCount++;
}

int32_t CGameRoom::FindTile(int32_t id)
{
    if (lastFoundTile >= 0 && lastFoundTile < tileCount && tiles[lastFoundTile].id == id)
        return lastFoundTile;
    for (int32_t i = 0; i < tileCount; ++i) {
        if (tiles[i].id == id) {
            lastFoundTile = i;
            return i;
        }
    }
    return -1;
}

void CGameRoom::DeleteTile(int32_t index)
{
    if (index < 0 || index >= tileCount)
        return;
    for (int32_t i = index + 1; i < tileCount; ++i)
        tiles[i - 1] = tiles[i];
    if (--tileCount == 0)
        FreeTiles();
}

void CGameRoom::HideTileLayer(float depth)
{
    for (int32_t i = 0; i < tileCount; ++i) {
        if (tiles[i].depth == depth)
            tiles[i].visible = false;
    }
}

void CGameRoom::ShowTileLayer(float depth)
{
    for (int32_t i = 0; i < tileCount; ++i) {
        if (tiles[i].depth == depth)
            tiles[i].visible = true;
    }
}

void CGameRoom::DeleteTileLayer(float depth)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < tileCount; ++i) {
        if (tiles[i].depth != depth)
            tiles[kept++] = tiles[i];
    }
    tileCount = kept;
    if (tileCount == 0)
        FreeTiles();
}

void CGameRoom::ShiftTileLayer(float depth, float dx, float dy)
{
    for (int32_t i = 0; i < tileCount; ++i) {
        if (tiles[i].depth == depth) {
            tiles[i].x += dx;
            tiles[i].y += dy;
        }
    }
}

int32_t CGameRoom::FindTileAt(float depth, float x, float y)
{
    int32_t best = -1;
    float bestDistance = 3.4028235e38f;
    for (int32_t i = 0; i < tileCount; ++i) {
        const RoomTile& t = tiles[i];
        if (t.depth != depth || !Covers(t, x, y))
            continue;
        float cx = t.x + t.xscale * float(t.width) / 2 - x;
        float cy = t.y + t.yscale * float(t.height) / 2 - y;
        float distance = cx * cx + cy * cy;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    if (best >= 0)
        lastFoundTile = best;
    return best;
}

void CGameRoom::DeleteTileAt(float depth, float x, float y)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < tileCount; ++i) {
        if (!(tiles[i].depth == depth && Covers(tiles[i], x, y)))
            tiles[kept++] = tiles[i];
    }
    tileCount = kept;
    if (tileCount == 0)
        FreeTiles();
}

void CGameRoom::SetTileLayerDepth(float depth, float newDepth)
{
    for (int32_t i = 0; i < tileCount; ++i) {
        if (tiles[i].depth == depth)
            tiles[i].depth = newDepth;
    }
}

void CGameRoom::SortTiles()
{
    bool sorted = true;
    for (int32_t i = 1; i < tileCount && sorted; ++i)
        sorted = tiles[i].depth <= tiles[i - 1].depth;
    if (sorted)
        return;
    // Insertion keeps tiles of equal depth in their order; the deepest is drawn first.
    for (int32_t i = 1; i < tileCount; ++i) {
        RoomTile tile = tiles[i];
        int32_t j = i - 1;
        while (j >= 0 && tiles[j].depth < tile.depth) {
            tiles[j + 1] = tiles[j];
            --j;
        }
        tiles[j + 1] = tile;
    }
}

int32_t CGameRoom::AddInstanceDefinition(int32_t objectIndex, float x, float y)
{
    if (!definition) {
        definition = new RoomDefinition;
        ownsDefinition = true;
    }
    int32_t id = ++Run_LastInstanceId;
    // No code: a definition made at run time carries neither creation nor pre-create code.
    RoomInstanceDefinition entry = {int32_t(x), int32_t(y), objectIndex, id, -1, -1, 1, 1, 1, 0, 0xFFFFFFFFu, 0};
    definition->instances = Append(definition->instances, definition->instanceCount, entry);
    ++definition->instanceCount;
    definition->hasInstances = true;
    return id;
}

int32_t CGameRoom::AddTile(int32_t background, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height,
                           float x, float y, float xscale, float yscale, int32_t depth, uint32_t colour)
{
    if (!definition) {
        definition = new RoomDefinition;
        ownsDefinition = true;
    }
    int32_t id = ++Run_LastTileId;
    RoomTileDefinition entry = {int32_t(x), int32_t(y), background, sourceX, sourceY, width, height, depth, id,
                                xscale, yscale, colour};
    definition->tiles = Append(definition->tiles, definition->tileCount, entry);
    ++definition->tileCount;
    definition->hasTiles = true;
    return id;
}

void CGameRoom::ClearTiles()
{
    if (!definition)
        return;
    MEM_FREE(definition->tiles);
    definition->tiles = nullptr;
    definition->tileCount = 0;
    definition->hasTiles = true;
}

void CGameRoom::ClearInstances()
{
}
