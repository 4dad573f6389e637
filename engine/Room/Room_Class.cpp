// Rooms: reading a definition from its ROOM entry, resetting, copying a definition into a running
// room (which makes its instances), and destroying a room.
#include "engine/Room/Room_Class.h"

#include "engine/Background/Background_Main.h"
#include "engine/Code/Code_CodeObject.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Physics/Physics_Object.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Room/Room_Layer.h"
#include "engine/Run/Run_CollisionTree.h"
#include "engine/Run/Run_Room.h"
#include "engine/Run/Run_Services.h"
#include "engine/Runner/Runner_FormRecords.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Helpers.h"

#include <cstring>

int32_t Run_DestroyedCount = 0;
int32_t Run_LastTileId = 10000000;

namespace {

char* CopyText(const char* text)
{
    if (!text)
        return nullptr;
    size_t length = std::strlen(text);
    char* copy = static_cast<char*>(MEM_ALLOC(length + 1));
    std::memcpy(copy, text, length + 1);
    return copy;
}

void ReplaceText(char*& slot, const char* text)
{
    char* copy = CopyText(text);
    MEM_FREE(slot);
    slot = copy;
}

template <typename T>
T* CopyArray(const T* source, int32_t count)
{
    if (!source || count <= 0)
        return nullptr;
    T* copy = static_cast<T*>(MEM_ALLOC(sizeof(T) * size_t(count)));
    std::memcpy(copy, source, sizeof(T) * size_t(count));
    return copy;
}

int32_t CodePosition(int32_t codeIndex)
{
    return codeIndex == -1 ? -1 : Code_AddCode(codeIndex, false);
}

// A room has exactly eight background and eight view records; longer lists of an entry keep their
// first eight.
uint32_t RecordCount(uint32_t count, const char* what, const char* room)
{
    if (count <= uint32_t(ROOM_RECORDS))
        return count;
    DebugOutput("Room %s has %u %s: the first %d are kept\n", room ? room : "", count, what, ROOM_RECORDS);
    return ROOM_RECORDS;
}

} // namespace

CGameRoom::~CGameRoom()
{
    CGameRoom* previous = Run_CurrentRoom;
    Run_CurrentRoom = this;
    if (LayerGameFlag) {
        CGameInstance* next = nullptr;
        for (CGameInstance* instance = firstActive; instance; instance = next) {
            next = instance->next;
            if (!(instance->flags & (INSTANCE_UNUSABLE | INSTANCE_PERSISTENT)))
                PerformEvent_Instance(instance, instance, EVENT_CLEANUP, 0);
        }
    }
    FreeDefinition();
    MEM_FREE(caption);
    MEM_FREE(creationCodeName);
    caption = creationCodeName = nullptr;
    Clear();
    CPhysicsWorld::Destroy(physicsWorld);
    physicsWorld = nullptr;
    MEM_FREE(name);
    name = nullptr;
    Layer_ClearAll(this);
    ResetDepthRuns(true);
    Run_CurrentRoom = previous == this ? nullptr : previous;
}

CGameRoom& CGameRoom::operator=(CGameRoom&& other)
{
    if (this == &other)
        return *this;
    FreeDefinition();
    FreeTiles();
    FreeCreatedIds();
    MEM_FREE(name);
    MEM_FREE(caption);
    MEM_FREE(creationCodeName);
    Layer_ClearAll(this);
    name = other.name;
    caption = other.caption;
    speed = other.speed;
    width = other.width;
    height = other.height;
    persistent = other.persistent;
    backgroundColour = other.backgroundColour;
    showBackgroundColour = other.showBackgroundColour;
    for (int32_t i = 0; i < ROOM_RECORDS; ++i) {
        backgrounds[i] = other.backgrounds[i];
        views[i] = other.views[i];
    }
    viewsEnabled = other.viewsEnabled;
    clearWindowBeforeViews = other.clearWindowBeforeViews;
    clearDisplayBuffer = other.clearDisplayBuffer;
    creationCodeName = other.creationCodeName;
    creationCode = other.creationCode;
    usesPhysics = other.usesPhysics;
    gravityX = other.gravityX;
    gravityY = other.gravityY;
    metreScale = other.metreScale;
    definition = other.definition;
    ownsDefinition = other.ownsDefinition;
    dataFileRoom = other.dataFileRoom;
    firstActive = other.firstActive;
    lastActive = other.lastActive;
    activeCount = other.activeCount;
    MEM_FREE(depthRuns);
    depthRuns = other.depthRuns;
    depthRunCount = other.depthRunCount;
    depthRunCapacity = other.depthRunCapacity;
    depthRunsValid = other.depthRunsValid;
    firstDeactivated = other.firstDeactivated;
    lastDeactivated = other.lastDeactivated;
    deactivatedCount = other.deactivatedCount;
    activeChanged = other.activeChanged;
    deactivatedChanged = other.deactivatedChanged;
    createdIds = other.createdIds;
    createdCount = other.createdCount;
    tiles = other.tiles;
    tileCount = other.tileCount;
    tileCapacity = other.tileCapacity;
    lastFoundTile = other.lastFoundTile;
    if (physicsWorld != other.physicsWorld)
        CPhysicsWorld::Destroy(physicsWorld);
    physicsWorld = other.physicsWorld;
    firstLayer = other.firstLayer;
    lastLayer = other.lastLayer;
    layerCount = other.layerCount;
    layerMaps = other.layerMaps;
    lastElementFound = other.lastElementFound;
    other.name = other.caption = other.creationCodeName = nullptr;
    other.definition = nullptr;
    other.ownsDefinition = false;
    other.firstActive = other.lastActive = other.firstDeactivated = other.lastDeactivated = nullptr;
    other.activeCount = other.deactivatedCount = 0;
    other.depthRuns = nullptr;
    other.depthRunCount = other.depthRunCapacity = 0;
    other.depthRunsValid = true;
    other.createdIds = nullptr;
    other.createdCount = 0;
    other.tiles = nullptr;
    other.tileCount = other.tileCapacity = 0;
    other.physicsWorld = nullptr;
    other.firstLayer = other.lastLayer = nullptr;
    other.layerCount = 0;
    other.layerMaps = nullptr;
    other.lastElementFound = nullptr;
    return *this;
}

void CGameRoom::ResetRecords()
{
    for (int32_t i = 0; i < ROOM_RECORDS; ++i) {
        backgrounds[i] = RoomBackgroundRecord{};
        views[i] = RoomViewRecord{};
    }
}

void CGameRoom::FreeDefinition()
{
    if (ownsDefinition && definition) {
        MEM_FREE(definition->instances);
        MEM_FREE(definition->tiles);
        delete definition;
    }
    definition = nullptr;
    ownsDefinition = false;
}

void CGameRoom::FreeTiles()
{
    MEM_FREE(tiles);
    tiles = nullptr;
    tileCount = tileCapacity = 0;
    lastFoundTile = -1;
}

void CGameRoom::FreeCreatedIds()
{
    MEM_FREE(createdIds);
    createdIds = nullptr;
    createdCount = 0;
}

void CGameRoom::Clear()
{
    MEM_FREE(caption);
    MEM_FREE(creationCodeName);
    caption = creationCodeName = nullptr;
    if (!ownsDefinition)
        definition = nullptr;
    dataFileRoom = nullptr;
    speed = 30;
    width = 640;
    height = 480;
    persistent = false;
    backgroundColour = 0xC0C0C0;
    showBackgroundColour = true;
    viewsEnabled = false;
    clearWindowBeforeViews = false;
    clearDisplayBuffer = true;
    creationCode = nullptr;
    usesPhysics = false;
    gravityX = gravityY = 0;
    metreScale = 0.1f;
    ResetRecords();
    DeleteAllInstances();
    DeleteAllDeactivated();
    FreeCreatedIds();
    FreeTiles();
    Layer_ClearAll(this);
}

bool CGameRoom::LoadFromChunk(const DataFileRoom& entry)
{
    Clear();
    FreeDefinition();
    dataFileRoom = &entry;
    ReplaceText(name, entry.name);
    ReplaceText(caption, entry.caption);
    width = entry.width;
    height = entry.height;
    speed = entry.speed;
    persistent = entry.persistent;
    backgroundColour = entry.colour;
    showBackgroundColour = entry.showColour;
    ReplaceText(creationCodeName, "");
    creationCode = entry.creationCode == -1 ? nullptr : Code_GetCode(CodePosition(entry.creationCode));
    viewsEnabled = (entry.flags & 1) != 0;
    clearWindowBeforeViews = (entry.flags & 2) != 0;
    clearDisplayBuffer = (entry.flags & 4) == 0;
    if (entry.physicsGiven) {
        usesPhysics = entry.physics;
        gravityX = int32_t(entry.gravityX);
        gravityY = int32_t(entry.gravityY);
        metreScale = entry.metreScale;
        CPhysicsWorld::Destroy(physicsWorld);
        physicsWorld = nullptr;
        if (usesPhysics) {
            physicsWorld = CPhysicsWorld::Create(Physics_UpdateSpeedFor(this), metreScale);
            physicsWorld->SetGravity(float(gravityX), float(gravityY));
        }
    }

    uint32_t count = RecordCount(entry.backgroundCount, "backgrounds", entry.name);
    for (uint32_t i = 0; i < count; ++i) {
        const DataFileRoomBackground& b = entry.backgrounds[i];
        if (!b.present)
            continue;
        RoomBackgroundRecord& r = backgrounds[i];
        r.visible = b.visible;
        r.foreground = b.foreground;
        r.index = b.index;
        r.x = float(b.x);
        r.y = float(b.y);
        r.htiled = b.tileH;
        r.vtiled = b.tileV;
        r.hspeed = float(b.speedH);
        r.vspeed = float(b.speedV);
        r.xscale = r.yscale = 1;
        r.blend = 0xFFFFFF;
        r.alpha = 1;
        if (b.stretch) {
            if (const CBackground* image = Background_GetBackground(b.index)) {
                if (image->GetWidth() > 0)
                    r.xscale = float(width) / float(image->GetWidth());
                if (image->GetHeight() > 0)
                    r.yscale = float(height) / float(image->GetHeight());
            }
        }
    }
    count = RecordCount(entry.viewCount, "views", entry.name);
    for (uint32_t i = 0; i < count; ++i) {
        const DataFileRoomView& v = entry.views[i];
        if (!v.present)
            continue;
        RoomViewRecord& r = views[i];
        r.visible = v.visible;
        r.xview = float(v.viewX);
        r.yview = float(v.viewY);
        r.wview = float(v.viewWidth);
        r.hview = float(v.viewHeight);
        r.xport = v.portX;
        r.yport = v.portY;
        r.wport = v.portWidth;
        r.hport = v.portHeight;
        r.angle = 0;
        r.hborder = v.borderH;
        r.vborder = v.borderV;
        r.hspeed = v.speedH;
        r.vspeed = v.speedV;
        r.object = v.follow;
        if (LayerGameFlag && Run_Services.cameraFromView)
            r.camera = Run_Services.cameraFromView(r);
    }

    definition = new RoomDefinition;
    ownsDefinition = true;
    definition->speed = entry.speed;
    definition->hasInstances = entry.instanceCount > 0;
    if (entry.instanceCount > 0) {
        definition->instances = static_cast<RoomInstanceDefinition*>(
            MEM_ALLOC(sizeof(RoomInstanceDefinition) * entry.instanceCount));
        for (uint32_t i = 0; i < entry.instanceCount; ++i) {
            const DataFileRoomInstance& d = entry.instances[i];
            RoomInstanceDefinition& r = definition->instances[definition->instanceCount++];
            if (!d.entry) {
                // A hole of the list makes no instance.
                r = RoomInstanceDefinition{0, 0, -1, 0, -1, -1, 1, 1, 1, 0, 0xFFFFFFFFu, 0};
                continue;
            }
            r = RoomInstanceDefinition{d.x, d.y, d.object, d.id, CodePosition(d.creationCode),
                                       CodePosition(d.preCreateCode), d.scaleX, d.scaleY, d.imageSpeed,
                                       d.imageIndex, d.colour, d.angle};
        }
    }
    definition->hasTiles = true;
    if (entry.tileCount > 0) {
        definition->tiles = static_cast<RoomTileDefinition*>(MEM_ALLOC(sizeof(RoomTileDefinition) * entry.tileCount));
        for (uint32_t i = 0; i < entry.tileCount; ++i) {
            const DataFileRoomTile& t = entry.tiles[i];
            if (!t.entry)
                continue;
            definition->tiles[definition->tileCount++] = RoomTileDefinition{
                t.x, t.y, t.background, t.sourceX, t.sourceY, t.width, t.height, t.depth, t.id, t.scaleX, t.scaleY,
                t.colour};
        }
    }
    if (entry.hasLayers)
        Layer_BuildRoomLayers(this, entry);
    return true;
}

void CGameRoom::InitEmptyDefinition()
{
    FreeDefinition();
    definition = new RoomDefinition;
    ownsDefinition = true;
    definition->speed = 30;
    definition->hasTiles = true;
    speed = 30;
}

void CGameRoom::CopyFrom(const CGameRoom* source, bool clearFirst, bool instantiate)
{
    if (clearFirst)
        Clear();
    if (!source)
        return;
    ReplaceText(caption, source->caption);
    speed = source->speed;
    width = source->width;
    height = source->height;
    persistent = source->persistent;
    backgroundColour = source->backgroundColour;
    showBackgroundColour = source->showBackgroundColour;
    ReplaceText(creationCodeName, source->creationCodeName);
    creationCode = source->creationCode;
    usesPhysics = source->usesPhysics;
    gravityX = source->gravityX;
    gravityY = source->gravityY;
    metreScale = source->metreScale;
    if (source->physicsWorld) {
        CPhysicsWorld::Destroy(physicsWorld);
        physicsWorld = CPhysicsWorld::CreateCopy(source->physicsWorld);
    }
    for (int32_t i = 0; i < ROOM_RECORDS; ++i)
        backgrounds[i] = source->backgrounds[i];
    viewsEnabled = source->viewsEnabled;
    clearWindowBeforeViews = source->clearWindowBeforeViews;
    clearDisplayBuffer = source->clearDisplayBuffer;
    for (int32_t i = 0; i < ROOM_RECORDS; ++i) {
        views[i] = source->views[i];
        if (LayerGameFlag)
            views[i].camera = Run_Services.cloneCamera ? Run_Services.cloneCamera(source->views[i].camera) : -1;
    }
    dataFileRoom = source->dataFileRoom;
    Layer_CopyRoomLayers(this, source);

    if (ownsDefinition) {
        // A duplicate gets definitions of its own; a missing list is copied as an empty one.
        RoomDefinition* own = definition ? definition : new RoomDefinition;
        MEM_FREE(own->instances);
        MEM_FREE(own->tiles);
        const RoomDefinition* from = source->definition;
        own->speed = from ? from->speed : 30;
        own->hasInstances = own->hasTiles = true;
        own->instanceCount = from ? from->instanceCount : 0;
        own->instances = from ? CopyArray(from->instances, from->instanceCount) : nullptr;
        own->tileCount = from ? from->tileCount : 0;
        own->tiles = from ? CopyArray(from->tiles, from->tileCount) : nullptr;
        definition = own;
    } else {
        definition = source->definition;
    }

    if (instantiate && definition) {
        InstantiateDefinition();
        if (definition->hasTiles)
            RebuildTilesFromDefinition();
    } else if (!ownsDefinition) {
        FreeTiles();
        for (int32_t i = 0; i < source->tileCount; ++i)
            AddLegacyTile(source->tiles[i]);
        lastFoundTile = -1;
    }

    // A definition room holds no instances; a running room's are copied with their ids.
    for (CGameInstance* from = source->firstActive; from; from = from->next) {
        auto* copy = new CGameInstance(from->id, from->object_index, true, from->x, from->y);
        copy->CopyFrom(from, true);
        InsertActiveByDepth(copy);
        InstanceIdTable->Insert(copy->id, copy);
    }
    for (CGameInstance* from = source->firstDeactivated; from; from = from->next) {
        auto* copy = new CGameInstance(from->id, from->object_index, false, from->x, from->y);
        copy->CopyFrom(from, false);
        AppendDeactivated(copy);
        InstanceIdTable->Insert(copy->id, copy);
    }
}

void CGameRoom::InstantiateDefinition()
{
    Collision_TreeAllInstances = false;
    Collision_RebuildTree(false);
    FreeCreatedIds();
    if (definition->instanceCount > 0)
        createdIds = static_cast<int32_t*>(MEM_ALLOC(sizeof(int32_t) * size_t(definition->instanceCount)));
    for (int32_t i = 0; i < definition->instanceCount; ++i) {
        const RoomInstanceDefinition& d = definition->instances[i];
        if (d.object < 0)
            continue;
        auto* instance = new CGameInstance(d.id, d.object, true, float(d.x), float(d.y));
        instance->creationCode = Code_GetCode(d.creationCode);
        instance->preCreateCode = Code_GetCode(d.preCreateCode);
        instance->SetImageXScale(d.xscale);
        instance->SetImageYScale(d.yscale);
        instance->image_speed = d.imageSpeed;
        instance->image_index = float(d.imageIndex);
        instance->image_blend = d.colour & 0xFFFFFF;
        instance->image_alpha = float(d.colour >> 24) / 255.0f;
        if (d.xscale == 1 && d.yscale == 1 && d.angle == 0 && instance->image_blend == 0xFFFFFF &&
            instance->image_alpha == 1)
            instance->flags |= INSTANCE_PLAIN_TRANSFORM;
        else
            instance->flags &= ~INSTANCE_PLAIN_TRANSFORM;
        instance->SetImageAngle(d.angle);
        instance->CreatePhysicsBody(this);
        Layer_AddDefinitionInstance(this, instance);
        InsertActiveByDepth(instance);
        InstanceIdTable->Insert(instance->id, instance);
        Collision_OnCreate(instance);
        createdIds[createdCount++] = instance->id;
    }
}

void CGameRoom::RebuildTilesFromDefinition()
{
    FreeTiles();
    for (int32_t i = 0; i < definition->tileCount; ++i) {
        const RoomTileDefinition& d = definition->tiles[i];
        RoomTile tile;
        tile.x = float(d.x);
        tile.y = float(d.y);
        tile.background = d.background;
        tile.sourceX = d.sourceX;
        tile.sourceY = d.sourceY;
        tile.width = d.width;
        tile.height = d.height;
        tile.depth = float(d.depth);
        tile.id = d.id;
        tile.xscale = d.xscale;
        tile.yscale = d.yscale;
        tile.blend = d.colour & 0xFFFFFF;
        tile.alpha = float(d.colour >> 24) / 255.0f;
        tile.visible = true;
        if (tileCount == tileCapacity) {
            tileCapacity += 10;
            MEM_GROW(tiles, sizeof(RoomTile) * size_t(tileCapacity));
        }
        tiles[tileCount++] = tile;
    }
    lastFoundTile = -1;
}
