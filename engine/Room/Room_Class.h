// A room: its definition as the data file gives it (size, speed, colours, backgrounds, views,
// instance and tile definitions, creation code) and, copied from a definition, a running room whose
// instances live in an active list ordered by depth and a list of deactivated instances.
#pragma once

#include <cstdint>

class CGameInstance;
class CPhysicsWorld;
class CCode;
class IBuffer;
struct CLayer;
struct CLayerElement;
struct RoomLayerMaps;
struct DataFileRoom;

constexpr int32_t ROOM_RECORDS = 8;

// A legacy background of a room.
struct RoomBackgroundRecord {
    bool visible = false;
    bool foreground = false;
    int32_t index = -1;
    float x = 0, y = 0;
    bool htiled = true, vtiled = true;
    float hspeed = 0, vspeed = 0;
    float xscale = 1, yscale = 1;
    int32_t blend = 0xFFFFFF;
    float alpha = 1;
};

// A view of a room: the rectangle it shows and the port it shows it in.
struct RoomViewRecord {
    bool visible = false;
    float xview = 0, yview = 0, wview = 640, hview = 480;
    int32_t xport = 0, yport = 0, wport = 640, hport = 480;
    float angle = 0;
    int32_t hborder = 32, vborder = 32, hspeed = -1, vspeed = -1;
    int32_t object = -1;
    int32_t surfaceId = -1;
    int32_t camera = -1;
};

// A legacy tile of a running room.
struct RoomTile {
    float x = 0, y = 0;
    int32_t background = -1;
    int32_t sourceX = 0, sourceY = 0, width = 0, height = 0;
    float depth = 0;
    int32_t id = 0;
    float xscale = 1, yscale = 1;
    uint32_t blend = 0xFFFFFF;
    float alpha = 1;
    bool visible = true;
};

// An instance definition. The two code fields are positions in the code table (-1: no code).
struct RoomInstanceDefinition {
    int32_t x, y;
    int32_t object;            // negative: nothing is made
    int32_t id;
    int32_t creationCode;
    int32_t preCreateCode;
    float xscale, yscale, imageSpeed;
    int32_t imageIndex;
    uint32_t colour;           // blend in the low 24 bits, alpha x 255 in the top byte
    float angle;
};

// A tile definition, as the data file's tile entry gives it.
struct RoomTileDefinition {
    int32_t x, y, background, sourceX, sourceY, width, height, depth, id;
    float xscale, yscale;
    uint32_t colour;
};

// The instance and tile definitions a room is started from. A definition room owns its own; a
// running room shares its source's, and a duplicated room owns a deep copy.
struct RoomDefinition {
    int32_t speed = 30;
    bool hasInstances = false;            // the list exists (it may be empty)
    int32_t instanceCount = 0;
    RoomInstanceDefinition* instances = nullptr;
    bool hasTiles = false;
    int32_t tileCount = 0;
    RoomTileDefinition* tiles = nullptr;
};

class CGameRoom {
public:
    // An empty running room record: no definition, no layers, no instances.
    CGameRoom() = default;
    // Runs the clean-up of the room's instances (layer games), then frees everything it owns.
    ~CGameRoom();
    CGameRoom(const CGameRoom&) = delete;
    CGameRoom& operator=(const CGameRoom&) = delete;
    // Takes the other room's state, texts, definitions, tiles and layers (the other keeps none);
    // the instances this room listed are forgotten, not deleted.
    CGameRoom& operator=(CGameRoom&& other);

    // Every definition field back to its default; the instances and tiles are deleted.
    void Clear();
    // Fills a fresh room from its ROOM entry.
    bool LoadFromChunk(const DataFileRoom& entry);
    // An empty definition of its own (room_add): speed 30, an empty tile list, no instance list.
    void InitEmptyDefinition();
    // Copies the source's definition into this room; with `instantiate` the instances of the
    // definition are made, in definition order (their ids are listed as the creation list).
    void CopyFrom(const CGameRoom* source, bool clearFirst, bool instantiate);

    // The active list runs from the lowest list depth to the highest.
    void UnlinkActive(CGameInstance* instance);
    // Inserts after the last instance whose list depth is not greater (first when none); the depth
    // becomes the list depth.
    void InsertActiveByDepth(CGameInstance* instance);
    void AppendActive(CGameInstance* instance);
    void AppendDeactivated(CGameInstance* instance);
    // Takes the instance out of whichever list holds it.
    void UnlinkInstance(CGameInstance* instance);

    // Run-time instances: the next id, linked by depth, in the id table and on a layer; no events.
    CGameInstance* CreateInstance(int32_t objectIndex, float x, float y);
    CGameInstance* CreateInstanceAtDepth(int32_t depth, int32_t objectIndex, float x, float y);
    CGameInstance* CreateInstanceOnLayer(CLayer* layer, int32_t objectIndex, float x, float y);
    void AddInstanceCopy(CGameInstance* instance);
    // Deletes the instances flagged destroyed since the last removal.
    void RemoveDestroyed();
    void DeleteInstance(CGameInstance* instance);
    void DeleteAllInstances();
    void DeleteAllDeactivated();
    // Moves instances whose deactivated flag changed between the two lists.
    void UpdateActivation();
    // The clean-up event of every persistent active instance (game end).
    void CleanUpPersistent();
    void ScrollBackgrounds();

    // The room record of a game save. A room with a physics world reports that a save cannot
    // hold it (with abort) unless the record is only the engine's own backup before a load.
    void SaveState(IBuffer* buffer, bool reportPhysics = true);
    // False when the record does not fit the buffer; what was read stays in the room.
    bool LoadState(IBuffer* buffer, bool isCurrentRoom);

    // Legacy tiles of the running room.
    int32_t AddLegacyTile(const RoomTile& tile);
    int32_t FindTile(int32_t id);
    void DeleteTile(int32_t index);
    void HideTileLayer(float depth);
    void ShowTileLayer(float depth);
    void DeleteTileLayer(float depth);
    void ShiftTileLayer(float depth, float dx, float dy);
    int32_t FindTileAt(float depth, float x, float y);
    void DeleteTileAt(float depth, float x, float y);
    void SetTileLayerDepth(float depth, float newDepth);
    void SortTiles();
    // Editing the definition for the room's next start.
    int32_t AddInstanceDefinition(int32_t objectIndex, float x, float y);
    int32_t AddTile(int32_t background, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height, float x,
                    float y, float xscale, float yscale, int32_t depth, uint32_t colour);
    void ClearTiles();
    void ClearInstances();

    // Definition.
    char* name = nullptr;                // owned
    char* caption = nullptr;             // owned; null when the room has none
    int32_t speed = 30;
    int32_t width = 640;
    int32_t height = 480;
    bool persistent = false;
    uint32_t backgroundColour = 0xC0C0C0;
    bool showBackgroundColour = true;
    RoomBackgroundRecord backgrounds[ROOM_RECORDS];
    bool viewsEnabled = false;
    bool clearWindowBeforeViews = false;
    bool clearDisplayBuffer = true;
    RoomViewRecord views[ROOM_RECORDS];
    char* creationCodeName = nullptr;    // owned
    CCode* creationCode = nullptr;       // the code table's
    bool usesPhysics = false;
    int32_t gravityX = 0, gravityY = 0;
    float metreScale = 0.1f;
    RoomDefinition* definition = nullptr;
    bool ownsDefinition = false;         // set by room_duplicate before copying
    const DataFileRoom* dataFileRoom = nullptr;   // the entry the room was read from (its layers)

    // Running state.
    CGameInstance* firstActive = nullptr;
    CGameInstance* lastActive = nullptr;
    int32_t activeCount = 0;
    CGameInstance* firstDeactivated = nullptr;
    CGameInstance* lastDeactivated = nullptr;
    int32_t deactivatedCount = 0;
    // The active list's runs of equal list depth in ascending depth, each with its count and its last
    // instance, so that insertion by depth finds its place by a binary search. They hold while the
    // list stands in depth order with no NaN depth; a NaN depth (or an out-of-order append) drops
    // them until the list is empty again, and insertion walks the list meanwhile.
    struct DepthRun {
        float depth;
        int32_t count;
        CGameInstance* last;
    };
    DepthRun* depthRuns = nullptr;
    int32_t depthRunCount = 0;
    int32_t depthRunCapacity = 0;
    bool depthRunsValid = true;
    // Markers by which the room notices that its active and deactivated lists changed.
    bool activeChanged = false;
    bool deactivatedChanged = false;
    // Ids made by the last instantiating copy, in definition order.
    int32_t* createdIds = nullptr;
    int32_t createdCount = 0;
    RoomTile* tiles = nullptr;
    int32_t tileCount = 0;
    int32_t tileCapacity = 0;
    int32_t lastFoundTile = -1;
    CPhysicsWorld* physicsWorld = nullptr;   // owned; null when the room has none
    // Layers in ascending depth, and the layer module's indexes over them (null until used).
    CLayer* firstLayer = nullptr;
    CLayer* lastLayer = nullptr;
    int32_t layerCount = 0;
    RoomLayerMaps* layerMaps = nullptr;
    CLayerElement* lastElementFound = nullptr;

    // Frees the creation list.
    void FreeCreatedIds();
    // Forgets the depth runs; they hold again (empty) when the active list is empty.
    void ResetDepthRuns(bool valid);

private:
    void ResetRecords();
    void FreeDefinition();
    void FreeTiles();
    void InstantiateDefinition();
    void RebuildTilesFromDefinition();
    // The index of the first run deeper than depth (binary search).
    int32_t DepthRunAbove(float depth) const;
    void AddToDepthRuns(CGameInstance* instance);
    void RemoveFromDepthRuns(CGameInstance* instance);
};

// Instances flagged destroyed since the last removal; the destroy command counts them.
extern int32_t Run_DestroyedCount;
// Legacy tile ids come from this counter (seeded from the header).
extern int32_t Run_LastTileId;
