// Records of the rooms (ROOM): the room header, its backgrounds, views, instance definitions, tiles
// and layers.
#include "engine/Runner/Runner_FormLayout.h"
#include "engine/Runner/Runner_FormReader.h"
#include "engine/Runner/Runner_FormRecords.h"

namespace {

// The list whose offset is stored at `pos` (0: an empty list). Its entries are charged to the chunk,
// so rooms sharing one list cannot multiply it.
uint32_t ListAt(CChunkReader& r, uint64_t pos, uint32_t& count)
{
    count = 0;
    const uint32_t list = r.Offset(pos);
    if (list == 0)
        return 0;
    count = r.Count(list, kList_EntrySize);
    if (!r.Spend(count))
        count = 0;
    return list;
}

// Entry i of a list of fixed-size entries: its position, 0 for a hole. The whole entry must fit.
uint32_t EntryAt(CChunkReader& r, uint32_t list, uint32_t i, uint32_t size)
{
    const uint32_t at = r.ListOffset(list, i);
    return at != 0 && r.Bytes(at, size) ? at : 0;
}

// The list of fixed-size entries whose offset is stored at `pos`, each entry read by `parse`; a hole
// stays an empty record.
template <typename Record>
void ParseList(CChunkReader& r, uint64_t pos, uint32_t size, void (*parse)(CChunkReader&, uint32_t, Record&),
               Record*& records, uint32_t& count)
{
    const uint32_t list = ListAt(r, pos, count);
    records = Form_AllocArray<Record>(count);
    for (uint32_t i = 0; i < count && r.Ok(); i++) {
        const uint32_t at = EntryAt(r, list, i, size);
        if (at != 0)
            parse(r, at, records[i]);
    }
}

// The image is the loader's own writable copy: the room module writes code slots into it.
uint8_t* Writable(CChunkReader& r, uint32_t at)
{
    return const_cast<uint8_t*>(r.Image()) + at;
}

void ParseBackground(CChunkReader& r, uint32_t at, DataFileRoomBackground& b)
{
    b.present = true;
    b.visible = r.I32(at + kRoomBack_Visible) != 0;
    b.foreground = r.I32(at + kRoomBack_Foreground) != 0;
    b.index = r.I32(at + kRoomBack_Index);
    b.x = r.I32(at + kRoomBack_X);
    b.y = r.I32(at + kRoomBack_Y);
    b.tileH = r.I32(at + kRoomBack_TileH) != 0;
    b.tileV = r.I32(at + kRoomBack_TileV) != 0;
    b.speedH = r.I32(at + kRoomBack_SpeedH);
    b.speedV = r.I32(at + kRoomBack_SpeedV);
    b.stretch = r.I32(at + kRoomBack_Stretch) != 0;
}

void ParseView(CChunkReader& r, uint32_t at, DataFileRoomView& v)
{
    v.present = true;
    v.visible = r.I32(at + kRoomView_Visible) != 0;
    v.viewX = r.I32(at + kRoomView_View);
    v.viewY = r.I32(at + kRoomView_View + 4);
    v.viewWidth = r.I32(at + kRoomView_View + 8);
    v.viewHeight = r.I32(at + kRoomView_View + 12);
    v.portX = r.I32(at + kRoomView_Port);
    v.portY = r.I32(at + kRoomView_Port + 4);
    v.portWidth = r.I32(at + kRoomView_Port + 8);
    v.portHeight = r.I32(at + kRoomView_Port + 12);
    v.borderH = r.I32(at + kRoomView_Border);
    v.borderV = r.I32(at + kRoomView_Border + 4);
    v.speedH = r.I32(at + kRoomView_Speed);
    v.speedV = r.I32(at + kRoomView_Speed + 4);
    v.follow = r.I32(at + kRoomView_Follow);
}

void ParseInstance(CChunkReader& r, uint32_t at, DataFileRoomInstance& d)
{
    d.entry = Writable(r, at);
    d.x = r.I32(at + kRoomInst_X);
    d.y = r.I32(at + kRoomInst_Y);
    d.object = r.I32(at + kRoomInst_Object);
    d.id = r.I32(at + kRoomInst_Id);
    d.creationCode = r.I32(at + kRoomInst_CreationCode);
    d.scaleX = r.F32(at + kRoomInst_ScaleX);
    d.scaleY = r.F32(at + kRoomInst_ScaleY);
    d.imageSpeed = r.F32(at + kRoomInst_ImageSpeed);
    d.imageIndex = r.I32(at + kRoomInst_ImageIndex);
    d.colour = r.U32(at + kRoomInst_Colour);
    d.angle = r.F32(at + kRoomInst_Angle);
    d.preCreateCode = r.I32(at + kRoomInst_PreCreateCode);
}

void ParseTile(CChunkReader& r, uint32_t at, DataFileRoomTile& t)
{
    t.entry = r.Image() + at;
    t.x = r.I32(at + kRoomTile_X);
    t.y = r.I32(at + kRoomTile_Y);
    t.background = r.I32(at + kRoomTile_Background);
    t.sourceX = r.I32(at + kRoomTile_SourceX);
    t.sourceY = r.I32(at + kRoomTile_SourceY);
    t.width = r.I32(at + kRoomTile_Width);
    t.height = r.I32(at + kRoomTile_Height);
    t.depth = r.I32(at + kRoomTile_Depth);
    t.id = r.I32(at + kRoomTile_Id);
    t.scaleX = r.F32(at + kRoomTile_ScaleX);
    t.scaleY = r.F32(at + kRoomTile_ScaleY);
    t.colour = r.U32(at + kRoomTile_Colour);
}

void ParseLayerSprite(CChunkReader& r, uint32_t at, DataFileLayerSprite& s)
{
    s.name = r.String(at + kLayerSprite_Name);
    s.sprite = r.I32(at + kLayerSprite_Index);
    s.x = r.I32(at + kLayerSprite_X);
    s.y = r.I32(at + kLayerSprite_Y);
    s.scaleX = r.F32(at + kLayerSprite_ScaleX);
    s.scaleY = r.F32(at + kLayerSprite_ScaleY);
    s.colour = r.U32(at + kLayerSprite_Colour);
    s.speed = r.F32(at + kLayerSprite_Speed);
    s.speedKind = r.I32(at + kLayerSprite_SpeedKind);
    s.frame = r.F32(at + kLayerSprite_Frame);
    s.rotation = r.F32(at + kLayerSprite_Rotation);
}

void ParseLayer(CChunkReader& r, uint32_t at, DataFileLayer& l)
{
    l.name = r.String(at + kLayer_Name);
    l.id = r.I32(at + kLayer_Id);
    l.kind = r.I32(at + kLayer_Kind);
    l.depth = r.I32(at + kLayer_Depth);
    l.x = r.F32(at + kLayer_X);
    l.y = r.F32(at + kLayer_Y);
    l.speedH = r.F32(at + kLayer_SpeedH);
    l.speedV = r.F32(at + kLayer_SpeedV);
    l.visible = r.I32(at + kLayer_Visible) != 0;
    switch (l.kind) {
    case kLayerKind_Background:
        l.backVisible = r.I32(at + kLayerBack_Visible) != 0;
        l.backForeground = r.I32(at + kLayerBack_Foreground) != 0;
        l.backSprite = r.I32(at + kLayerBack_Sprite);
        l.backTileH = r.I32(at + kLayerBack_TileH) != 0;
        l.backTileV = r.I32(at + kLayerBack_TileV) != 0;
        l.backStretch = r.I32(at + kLayerBack_Stretch) != 0;
        l.backColour = r.U32(at + kLayerBack_Colour);
        l.backFirstFrame = r.F32(at + kLayerBack_FirstFrame);
        l.backSpeed = r.F32(at + kLayerBack_Speed);
        l.backSpeedKind = r.I32(at + kLayerBack_SpeedKind);
        break;
    case kLayerKind_Instances:
        l.instanceCount = r.Count(at + kLayerInst_Count, 4);
        if (l.instanceCount > 0)
            l.instanceIds = r.Bytes(uint64_t(at) + kLayerInst_Count + 4, uint64_t(l.instanceCount) * 4);
        break;
    case kLayerKind_Assets: {
        ParseList(r, at + kLayerAsset_Tiles, kRoomTile_Size, ParseTile, l.tiles, l.tileCount);
        ParseList(r, at + kLayerAsset_Sprites, kLayerSprite_Size, ParseLayerSprite, l.sprites, l.spriteCount);
        break;
    }
    case kLayerKind_Tiles: {
        l.tileSet = r.I32(at + kLayerMap_TileSet);
        l.cellsWide = r.I32(at + kLayerMap_Width);
        l.cellsHigh = r.I32(at + kLayerMap_Height);
        const uint64_t cells = uint64_t(at) + kLayerMap_Cells;
        if (!r.Ok())
            break;
        if (l.cellsWide < 0 || l.cellsHigh < 0 || !r.Holds(cells, uint64_t(l.cellsWide) * uint64_t(l.cellsHigh) * 4)) {
            r.Fail("tile map of %d x %d cells does not fit in the chunk", l.cellsWide, l.cellsHigh);
            break;
        }
        l.cells = r.Bytes(cells, 0);
        break;
    }
    default: break;  // a layer of no known kind has only its head
    }
}

bool ParseRoom(CChunkReader& r, uint32_t at, uint32_t version, DataFileRoom& room)
{
    room.entry = Writable(r, at);
    room.name = r.String(at + kROOM_Name);
    room.caption = r.String(at + kROOM_Caption);
    room.width = r.I32(at + kROOM_Width);
    room.height = r.I32(at + kROOM_Height);
    room.speed = r.I32(at + kROOM_Speed);
    room.persistent = r.I32(at + kROOM_Persistent) != 0;
    room.colour = r.U32(at + kROOM_Colour);
    room.showColour = r.I32(at + kROOM_ShowColour) != 0;
    room.creationCode = r.I32(at + kROOM_CreationCode);
    room.flags = r.U32(at + kROOM_Flags);

    ParseList(r, at + kROOM_Backgrounds, kRoomBack_Size, ParseBackground, room.backgrounds, room.backgroundCount);
    ParseList(r, at + kROOM_Views, kRoomView_Size, ParseView, room.views, room.viewCount);
    ParseList(r, at + kROOM_Instances, kRoomInst_Size, ParseInstance, room.instances, room.instanceCount);
    ParseList(r, at + kROOM_Tiles, kRoomTile_Size, ParseTile, room.tiles, room.tileCount);

    if (version >= kROOM_PhysicsSinceVersion) {
        room.physicsGiven = true;
        room.physics = r.I32(at + kROOM_Physics) != 0;
        room.gravityX = r.F32(at + kROOM_GravityX);
        room.gravityY = r.F32(at + kROOM_GravityY);
        room.metreScale = r.F32(at + kROOM_MetreScale);
    }
    if (room.flags >= kROOM_LayersSinceFlags) {
        room.hasLayers = true;
        const uint32_t list = ListAt(r, at + kROOM_Layers, room.layerCount);
        room.layers = Form_AllocArray<DataFileLayer>(room.layerCount);
        for (uint32_t i = 0; i < room.layerCount && r.Ok(); i++) {
            const uint32_t entry = r.ListOffset(list, i);
            if (entry != 0) {
                ParseLayer(r, entry, room.layers[i]);
                room.layers[i].present = r.Ok();
            }
        }
    }
    return r.Ok();
}

} // namespace

bool Form_ParseRooms(CChunkReader& r, uint32_t version, DataFileRoom*& rooms, uint32_t& count)
{
    count = r.Count(r.Start(), kList_EntrySize);
    rooms = Form_AllocArray<DataFileRoom>(count);
    for (uint32_t i = 0; i < count && r.Ok(); i++) {
        const uint32_t at = r.ListOffset(r.Start(), i);
        if (at != 0 && ParseRoom(r, at, version, rooms[i]))
            rooms[i].present = true;
    }
    return r.Ok();
}
