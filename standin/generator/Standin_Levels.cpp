// The stand-in world's level files, written the way the level editor saves them.
#include "standin/generator/Standin_Levels.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace {

// The sketch images: the floor covers the room but for one pit, 32 pixels across; the walls are a
// band along the top.
constexpr int32_t kPitX = 320, kPitY = 96, kPitWidth = 32, kPitHeight = 64;
constexpr int32_t kWallBand = 32;

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    Put32(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

std::vector<uint8_t> Image(int32_t w, int32_t h, bool floor)
{
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const bool pit = x >= kPitX && x < kPitX + kPitWidth && y >= kPitY && y < kPitY + kPitHeight;
            const bool solid = floor ? !pit : y < kWallBand;
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            if (solid) {
                p[0] = floor ? 128 : 27;
                p[1] = floor ? 128 : 12;
                p[2] = floor ? 128 : 27;
                p[3] = 255;
            }
        }
    return rgba;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool WriteBytes(const std::filesystem::path& path, const void* data, size_t size)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    return bool(out);
}

} // namespace

std::vector<uint8_t> Standin_EncodePNG(const std::vector<uint8_t>& rgba, int32_t w, int32_t h)
{
    std::vector<uint8_t> raw;
    raw.reserve(size_t(h) * (size_t(w) * 4 + 1));
    for (int32_t y = 0; y < h; ++y) {
        raw.push_back(0);   // no filter
        const uint8_t* row = &rgba[size_t(y) * size_t(w) * 4];
        raw.insert(raw.end(), row, row + size_t(w) * 4);
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 9);
    packed.resize(packedSize);
    std::vector<uint8_t> header;
    Put32(header, uint32_t(w));
    Put32(header, uint32_t(h));
    header.insert(header.end(), {8, 6, 0, 0, 0});   // 8-bit RGBA, no interlace
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});
    return png;
}

std::string Standin_LevelText(const StandinManifest& manifest, const StandinLevel& level)
{
    const StandinRoom& room = manifest.rooms[size_t(level.room)];
    std::string text = "DATE,46000,\n//EDITOR SETTINGS//\n";
    for (int group = 0; group < 6; ++group)
        text += "     layerName," + std::to_string(group) + ",Group " + std::to_string(group) + ",\n";
    text += "//ROOM SETTINGS//\n";
    text += "     lb,0,bg,<undefined>,floorSpr,<undefined>,bri,1,liteOff,0,over,<undefined>,overPit,0,wallsTop,1,"
            "shadows,0,flrOutline,0,flrOC,16777215,flrOSpr,<undefined>,wallO,0,w," +
            std::to_string(room.width) + ",h," + std::to_string(room.height) + ",sketchalpha,1,1,1,\n";
    // Sections by object, in the order each object first appears.
    std::vector<int32_t> order;
    for (const StandinLevelInstance& i : level.instances)
        if (std::find(order.begin(), order.end(), i.object) == order.end())
            order.push_back(i.object);
    for (int32_t object : order) {
        const std::string& name = manifest.objects[size_t(object)].name;
        text += "//" + name + "//\n";
        for (const StandinLevelInstance& i : level.instances) {
            if (i.object != object)
                continue;
            text += "     obj," + name + "," + std::to_string(i.cid) + "," + std::to_string(i.x) + "," +
                    std::to_string(i.y) + "," + std::to_string(i.group) + ",";
            if (i.links.empty()) {
                text += "-999999,";
            } else {
                text += std::to_string(i.links.size()) + ",";
                for (int32_t link : i.links)
                    text += std::to_string(link) + ",";
            }
            text += "++," + i.properties + "\n";
        }
    }
    return text;
}

bool Standin_WriteLevels(const StandinManifest& manifest, const std::string& folder, std::string& error)
{
    for (const StandinLevel& level : manifest.levels) {
        const StandinRoom& room = manifest.rooms[size_t(level.room)];
        const std::filesystem::path base = std::filesystem::path(folder) / Lower(level.path);
        const std::string text = Standin_LevelText(manifest, level);
        const std::vector<uint8_t> floor = Standin_EncodePNG(Image(room.width, room.height, true), room.width, room.height);
        const std::vector<uint8_t> walls = Standin_EncodePNG(Image(room.width, room.height, false), room.width, room.height);
        if (!WriteBytes(base.string() + ".lvl", text.data(), text.size()) ||
            !WriteBytes(base.string() + "_layer1_sketch.png", floor.data(), floor.size()) ||
            !WriteBytes(base.string() + "_layer2_sketch.png", walls.data(), walls.size())) {
            error = base.string() + ": cannot be written";
            return false;
        }
    }
    return true;
}
