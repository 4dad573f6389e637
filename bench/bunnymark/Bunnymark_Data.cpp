// The bunnymark data file, written with the data-file writer: one room, one sprite with the peer
// scene's pixels, the sprite's object and the clock.
#include "bench/bunnymark/Bunnymark.h"
#include "tools/datafile/DataFile_Writer.h"
#include "tools/fontbake/FontBake.h"

namespace {

// Code indices of the events and the room's creation code (Bunnymark_Scene.cpp names them).
enum BunnyCode : int32_t { kBunnyCreate, kBunnyStep, kClockStep, kRoomCreate };

// The texture page: the sprite alone, as the peer's image is.
constexpr int32_t kPageWidth = kBunnyWidth, kPageHeight = kBunnyHeight;

// Frames without a wait: the engine's frame timer never holds a frame back at this rate.
constexpr uint32_t kUnlimitedSpeed = 1000000;

// The peer's sprite: red and green ramps over a constant blue, opaque (0xAABBGGRR).
std::vector<uint32_t> BunnyPage()
{
    std::vector<uint32_t> page(size_t(kPageWidth) * kPageHeight, 0u);
    for (int32_t py = 0; py < kBunnyHeight; ++py) {
        for (int32_t px = 0; px < kBunnyWidth; ++px) {
            const uint32_t r = uint32_t(px * 7 % 255), g = uint32_t(py * 5 % 255), b = 204;
            page[size_t(py) * kPageWidth + size_t(px)] = 0xFF000000u | b << 16 | g << 8 | r;
        }
    }
    return page;
}

} // namespace

std::vector<uint8_t> Bunnymark_WriteData()
{
    DFRegion region;
    region.width = region.targetWidth = region.boundingWidth = int16_t(kBunnyWidth);
    region.height = region.targetHeight = region.boundingHeight = int16_t(kBunnyHeight);

    DFSprite sprite;
    sprite.name = "spr_bunny";
    sprite.width = kBunnyWidth;
    sprite.height = kBunnyHeight;
    sprite.bboxRight = kBunnyWidth - 1;
    sprite.bboxBottom = kBunnyHeight - 1;
    sprite.frames = {0};
    const size_t rowBytes = size_t(kBunnyWidth + 7) / 8;
    std::vector<uint8_t> mask(rowBytes * kBunnyHeight, 0);
    for (int32_t py = 0; py < kBunnyHeight; ++py)
        for (int32_t px = 0; px < kBunnyWidth; ++px)
            mask[size_t(py) * rowBytes + size_t(px / 8)] |= uint8_t(0x80 >> (px % 8));
    sprite.masks = {mask};

    DFObject bunny;
    bunny.name = "Bunny";
    bunny.sprite = 0;
    bunny.events = {{0, 0, kBunnyCreate}, {3, 0, kBunnyStep}};
    DFObject clock;
    clock.name = "Clock";
    clock.visible = false;
    clock.events = {{3, 0, kClockStep}};

    DFRoom room;
    room.name = "rm_bunnymark";
    room.width = kBunnyRoomWidth;
    room.height = kBunnyRoomHeight;
    room.speed = int32_t(kUnlimitedSpeed);
    room.colour = 0;
    room.showColour = true;
    room.creationCode = kRoomCreate;
    room.views.resize(8);
    DFLayer layer;
    layer.name = "Instances";
    layer.id = 1;
    DFRoomInstance clockInstance;
    clockInstance.object = 1;
    clockInstance.id = 100001;
    room.instances = {clockInstance};
    layer.instanceIds = {clockInstance.id};
    room.layers = {layer};

    DFGeneral general;
    general.fileName = "Bunnymark";
    general.displayName = "Bunnymark";
    general.windowWidth = kBunnyRoomWidth;
    general.windowHeight = kBunnyRoomHeight;
    general.gameSpeed = kUnlimitedSpeed;
    general.lastInstanceId = uint32_t(clockInstance.id);
    general.roomOrder = {0};

    CDataFileWriter w;
    w.WriteGeneral(general);
    w.WriteOptions(DFOptions{});
    w.WriteSprites({sprite});
    w.WriteObjects({bunny, clock});
    w.WriteRooms({room});
    w.WriteRegions({region});
    w.WriteStrings();
    w.WriteTexturePages({DFTexturePage{false, 0, 0, FontBake_EncodePng(kPageWidth, kPageHeight, BunnyPage())}});
    return w.Finish();
}
