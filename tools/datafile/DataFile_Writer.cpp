// Builds a game data file in memory, chunk by chunk.
#include "tools/datafile/DataFile_Writer.h"

#include "engine/Runner/Runner_FormLayout.h"
#include "engine/Support/Support_Convert.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

uint32_t TagWord(const char* tag)
{
    if (std::strlen(tag) != 4)
        throw std::logic_error(std::string("chunk tag must have four characters: ") + tag);
    char text[5];
    std::memcpy(text, tag, 5);
    return Form_Tag(text);
}

} // namespace

CDataFileWriter::CDataFileWriter()
{
    m_bytes = {'F', 'O', 'R', 'M', 0, 0, 0, 0};
}

void CDataFileWriter::SetLayout(uint8_t version, uint32_t major)
{
    m_version = version;
    m_major = major;
}

// ---- Raw building ----------------------------------------------------------------------------------------

void CDataFileWriter::CloseChunk()
{
    if (!m_open)
        return;
    Patch(m_chunks.back().body - 4, Here() - m_chunks.back().body);
    m_open = false;
}

void CDataFileWriter::BeginChunk(const char* tag)
{
    uint32_t word = TagWord(tag);
    CloseChunk();
    if (!m_chunks.empty()) {
        // The filler to the next boundary belongs to the previous chunk's body.
        AlignTo(kChunk_Alignment);
        Patch(m_chunks.back().body - 4, Here() - m_chunks.back().body);
    }
    U32(word);
    U32(0);
    m_chunks.push_back({word, Here()});
    m_open = true;
}

void CDataFileWriter::EndChunk()
{
    CloseChunk();
}

void CDataFileWriter::U8(uint8_t v)
{
    m_bytes.push_back(v);
}

void CDataFileWriter::U16(uint16_t v)
{
    Bytes(&v, 2);
}

void CDataFileWriter::U32(uint32_t v)
{
    Bytes(&v, 4);
}

void CDataFileWriter::F32(float v)
{
    Bytes(&v, 4);
}

void CDataFileWriter::U64(uint64_t v)
{
    U32(uint32_t(v));
    U32(uint32_t(v >> 32));
}

void CDataFileWriter::Bytes(const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + size);
}

void CDataFileWriter::Zeros(size_t size)
{
    m_bytes.resize(m_bytes.size() + size, 0);
}

void CDataFileWriter::AlignTo(uint32_t alignment)
{
    while (m_bytes.size() % alignment != 0)
        m_bytes.push_back(0);
}

uint32_t CDataFileWriter::StringIndex(const std::string& text)
{
    auto found = m_stringIndex.find(text);
    if (found != m_stringIndex.end())
        return found->second;
    if (m_stringsWritten)
        throw std::logic_error("string \"" + text + "\" named after STRG was written");
    uint32_t index = uint32_t(m_strings.size());
    m_strings.push_back(text);
    m_stringIndex.emplace(text, index);
    return index;
}

void CDataFileWriter::String(const std::string& text)
{
    m_stringRefs.push_back({Here(), StringIndex(text)});
    U32(0);
}

void CDataFileWriter::AddString(const std::string& text)
{
    StringIndex(text);
}

uint32_t CDataFileWriter::Slot()
{
    uint32_t position = Here();
    U32(0);
    return position;
}

void CDataFileWriter::Patch(uint32_t position, uint32_t value)
{
    if (uint64_t(position) + 4 > m_bytes.size())
        throw std::logic_error("patch outside the file");
    std::memcpy(m_bytes.data() + position, &value, 4);
}

uint32_t CDataFileWriter::List(uint32_t count)
{
    U32(count);
    uint32_t first = Here();
    Zeros(size_t(count) * 4);
    return first;
}

// ---- Whole chunks ----------------------------------------------------------------------------------------

void CDataFileWriter::WriteGeneral(const DFGeneral& g, const char* tag)
{
    SetLayout(g.version, g.major);
    BeginChunk(tag);
    U8(g.debuggerOff);
    U8(g.version);
    U16(0);
    String(g.fileName);
    String(g.config);
    U32(g.lastInstanceId);
    U32(g.lastTileId);
    U32(g.gameId);
    Bytes(g.guid.data(), g.guid.size());
    String(g.displayName);
    U32(g.major);
    U32(g.minor);
    U32(g.release);
    U32(g.build);
    U32(g.windowWidth);
    U32(g.windowHeight);
    U32(g.infoFlags);
    Zeros(32);
    U64(g.field104);
    U64(g.featureBits);
    U32(g.field120);
    U32(g.field124);
    U32(uint32_t(g.roomOrder.size()));
    for (int32_t room : g.roomOrder)
        I32(room);
    if (Here() - m_chunks.back().body != GEN8_GameSpeedOffset(uint32_t(g.roomOrder.size())))
        throw std::logic_error("GEN8 layout out of step with the loader");
    U32(g.gameSpeed);
    EndChunk();
}

void CDataFileWriter::WriteOptions(const DFOptions& o)
{
    BeginChunk("OPTN");
    if (o.newLayout) {
        I32(kOPTN_NewMarker);
        I32(o.layoutVersion);
        U64(o.flags);
        I32(o.scale);
        U32(o.windowColour);
        for (int32_t v : o.values)
            I32(v);
        Zeros(8);
        if (o.text)
            String(*o.text);
        else
            NullString();
        I32(o.bool56);
    } else {
        for (int32_t w : o.oldWords)
            I32(w);
    }
    U32(uint32_t(o.constants.size()));
    for (const auto& [name, value] : o.constants) {
        String(name);
        String(value);
    }
    EndChunk();
}

void CDataFileWriter::WriteLanguages(const DFLanguages& l)
{
    BeginChunk("LANG");
    U32(l.version);
    U32(uint32_t(l.languages.size()));
    U32(uint32_t(l.entries.size()));
    for (const std::string& entry : l.entries)
        String(entry);
    for (const DFLanguage& language : l.languages) {
        String(language.name);
        String(language.region);
        for (const std::string& text : language.texts)
            String(text);
    }
    EndChunk();
}

void CDataFileWriter::WriteExtensions(const std::vector<DFExtPackage>& packages)
{
    EntryChunk("EXTN", packages, [&](const DFExtPackage& package, size_t) {
        String(package.folder);
        String(package.name);
        String(package.className);
        Entries(package.files, [&](const DFExtFile& file, size_t) {
            String(file.name);
            String(file.finalName);
            String(file.initName);
            U32(file.kind);
            Entries(file.functions, [&](const DFExtFunction& function, size_t) {
                String(function.name);
                I32(function.id);
                I32(function.kind);
                I32(function.returnType);
                String(function.externalName);
                U32(uint32_t(function.argTypes.size()));
                for (int32_t type : function.argTypes)
                    I32(type);
            });
        });
    });
}

void CDataFileWriter::WriteSounds(const std::vector<DFSound>& sounds)
{
    EntryChunk("SOND", sounds, [&](const DFSound& s, size_t) {
        String(s.name);
        I32(s.kind);
        if (s.extra)
            String(*s.extra);
        else
            NullString();
        String(s.fileName);
        U32(s.effects);
        F32(s.volume);
        F32(s.pan);
        I32(s.group);
        I32(s.audioIndex);
    });
}

void CDataFileWriter::WriteAudioGroups(const std::vector<std::string>& names)
{
    EntryChunk("AGRP", names, [&](const std::string& name, size_t) {
        String(name);
    });
}

void CDataFileWriter::WriteScripts(const std::vector<DFScript>& scripts)
{
    EntryChunk("SCPT", scripts, [&](const DFScript& script, size_t) {
        String(script.name);
        I32(script.code);
    });
}

void CDataFileWriter::WriteCodeList(const char* tag, const std::vector<int32_t>& codes)
{
    BeginChunk(tag);
    U32(uint32_t(codes.size()));
    for (int32_t code : codes)
        I32(code);
    EndChunk();
}

void CDataFileWriter::WriteObject(const DFObject& o)
{
    String(o.name);
    U32(o.sprite);
    I32(o.visible);
    I32(o.solid);
    I32(o.depth);
    I32(o.persistent);
    I32(o.parent);
    I32(o.mask);
    if (m_version >= kOBJT_PhysicsSinceVersion) {
        I32(o.usesPhysics);
        I32(o.sensor);
        I32(o.shapeKind);
        F32(o.density);
        F32(o.restitution);
        I32(o.group);
        F32(o.linearDamping);
        F32(o.angularDamping);
        U32(uint32_t(o.shapePoints.size()));
        if (m_version >= kOBJT_FrictionSinceVersion) {
            F32(o.friction);
            I32(o.awake);
            I32(o.kinematic);
        }
        for (const auto& [x, y] : o.shapePoints) {
            F32(x);
            F32(y);
        }
    }
    // The event table: one list per event type.
    uint32_t types = List(o.eventTypeCount);
    for (uint32_t t = 0; t < o.eventTypeCount; t++) {
        uint32_t count = 0;
        for (const DFEvent& e : o.events)
            count += e.type == t;
        PatchHere(types + t * 4);
        uint32_t list = List(count);
        uint32_t n = 0;
        for (const DFEvent& e : o.events) {
            if (e.type != t)
                continue;
            PatchHere(list + 4 * n++);
            U32(e.number);
            if (!e.withAction) {
                U32(0);
                continue;
            }
            WriteActionList(e.code, e.type == 14);
        }
    }
}

void CDataFileWriter::WriteActionList(int32_t code, bool preCreate)
{
    uint32_t actions = List(1);
    PatchHere(actions);
    // The action record as the build tools write it; only the code index is read.
    U32(1);
    U32(603);
    U32(7);
    U32(0);
    U32(0);
    U32(preCreate ? 1 : 0);
    U32(2);
    if (preCreate)
        String("");
    else
        NullString();
    I32(code);
    U32(preCreate ? 1 : 0);
    I32(-1);
    U32(0);
    U32(0);
    U32(0);
}

void CDataFileWriter::WriteObjects(const std::vector<DFObject>& objects)
{
    EntryChunk("OBJT", objects, [&](const DFObject& object, size_t) {
        WriteObject(object);
    });
}

void CDataFileWriter::WriteEmptyList(const char* tag)
{
    BeginChunk(tag);
    U32(0);
    EndChunk();
}

void CDataFileWriter::Region(int32_t index)
{
    if (index >= 0)
        m_regionRefs.push_back({Here(), uint32_t(index)});
    U32(0);
}

void CDataFileWriter::WriteSprite(const DFSprite& s)
{
    String(s.name);
    for (int32_t v : {s.width, s.height, s.bboxLeft, s.bboxRight, s.bboxBottom, s.bboxTop})
        I32(v);
    for (bool v : {s.transparent, s.smooth, s.preload})
        I32(v);
    for (int32_t v : {s.bboxMode, s.collisionKind, s.originX, s.originY})
        I32(v);
    const bool speedGiven = m_major >= kSPRT_SpeedSinceMajor;
    bool countWord = speedGiven;
    if (s.currentLayout) {
        I32(kSPRT_CurrentLayout);
        I32(s.layoutVersion);
        I32(s.type);
        if (speedGiven) {
            F32(s.speed);
            I32(s.speedType);
        }
    } else {
        const bool zero = s.countInWord || s.frames.empty();
        I32(zero ? 0 : int32_t(s.frames.size()));
        countWord = zero && speedGiven;
    }
    const int32_t type = s.currentLayout ? s.type : kSpriteType_Bitmap;
    if (type == kSpriteType_Vector) {
        U32(s.vectorVersion);
        if (s.vectorVersion >= kSPRT_VectorRegionsSinceVersion) {
            U32(uint32_t(s.vectorRegions.size()));
            for (int32_t region : s.vectorRegions)
                Region(region);
        }
        Bytes(s.vectorData.data(), s.vectorData.size());
        return;
    }
    if (type == kSpriteType_Skeletal) {
        const size_t words = s.skeletonVersion < kSPRT_SkeletonHighestVersion ? 3 : 1;
        if (s.skeletonVersion <= kSPRT_SkeletonHighestVersion && s.skeletonWords.size() != words)
            throw std::logic_error("sprite " + s.name + ": skeletal data of this version has " + std::to_string(words) +
                                   " words");
        U32(s.skeletonVersion);
        U32(uint32_t(s.skeleton.size()));
        U32(uint32_t(s.atlas.size()));
        for (uint32_t word : s.skeletonWords)
            U32(word);
        Bytes(s.skeleton.data(), s.skeleton.size());
        Bytes(s.atlas.data(), s.atlas.size());
        Bytes(s.skeletonExtra.data(), s.skeletonExtra.size());
        return;
    }
    if (type != kSpriteType_Bitmap)
        return;
    if (countWord)
        U32(uint32_t(s.frames.size()));
    else if (s.currentLayout && !s.frames.empty())
        throw std::logic_error("sprite " + s.name + ": this layout has no room for a frame count");
    for (int32_t region : s.frames)
        Region(region);
    U32(uint32_t(s.masks.size()));
    const size_t maskSize = size_t(std::max(s.height, 0)) * ((size_t(std::max(s.width, 0)) + 7) / 8);
    size_t total = 0;
    for (const std::vector<uint8_t>& mask : s.masks) {
        if (mask.size() != maskSize)
            throw std::logic_error("sprite " + s.name + ": a mask of the wrong size");
        Bytes(mask.data(), mask.size());
        total += mask.size();
    }
    // The masks together are padded to whole words.
    Zeros((4 - total % 4) % 4);
}

void CDataFileWriter::WriteSprites(const std::vector<DFSprite>& sprites)
{
    EntryChunk("SPRT", sprites, [&](const DFSprite& sprite, size_t) {
        WriteSprite(sprite);
    });
}

void CDataFileWriter::WriteBackgrounds(const std::vector<DFBackground>& backgrounds)
{
    EntryChunk("BGND", backgrounds, [&](const DFBackground& b, size_t) {
        String(b.name);
        I32(b.transparent);
        I32(b.smooth);
        I32(b.preload);
        Region(b.region);
        I32(b.format);
        if (b.format < kBGND_TileSetSinceFormat)
            return;
        for (int32_t v : {b.tileWidth, b.tileHeight, b.tileBorderX, b.tileBorderY})
            I32(v);
        for (int32_t v : b.tileFields)
            I32(v);
        U32(0);
        U64(uint64_t(b.frameTime));
        for (uint32_t id : b.tileIds)
            U32(id);
    });
}

void CDataFileWriter::WritePaths(const std::vector<DFPath>& paths)
{
    EntryChunk("PATH", paths, [&](const DFPath& p, size_t) {
        String(p.name);
        I32(p.kind);
        I32(p.closed);
        I32(p.precision);
        U32(uint32_t(p.points.size()));
        for (const auto& point : p.points)
            for (float v : point)
                F32(v);
    });
}

void CDataFileWriter::WriteTimeLines(const std::vector<DFTimeLine>& timeLines)
{
    EntryChunk("TMLN", timeLines, [&](const DFTimeLine& t, size_t) {
        String(t.name);
        U32(uint32_t(t.moments.size()));
        std::vector<uint32_t> slots;
        for (const DFMoment& m : t.moments) {
            I32(m.time);
            slots.push_back(Slot());
        }
        for (size_t n = 0; n < t.moments.size(); n++) {
            if (!t.moments[n].withAction)
                continue;
            PatchHere(slots[n]);
            WriteActionList(t.moments[n].code, false);
        }
    });
}

void CDataFileWriter::WriteFont(const DFFont& f)
{
    String(f.name);
    String(f.faceName);
    const bool since17 = m_version >= kFONT_AscenderSinceVersion;
    const int32_t whole = Real_ToInt32(f.size);
    if (since17 && (float(whole) != f.size || whole < 0)) {
        const float negative = -f.size;
        uint32_t bits;
        std::memcpy(&bits, &negative, 4);
        U32(bits);
    } else {
        I32(whole);
    }
    I32(f.bold);
    I32(f.italic);
    uint32_t range = f.first | uint32_t(f.charset) << 16;
    if (f.antialias >= 0)
        range |= uint32_t(f.antialias + 1) << 24;
    U32(range);
    I32(f.last);
    Region(f.region);
    F32(f.scaleX);
    F32(f.scaleY);
    if (since17)
        I32(f.ascender);
    Entries(f.glyphs, [&](const DFGlyph& glyph, size_t) {
        for (uint16_t v : {glyph.code, glyph.x, glyph.y, glyph.width})
            U16(v);
        for (int16_t v : {glyph.height, glyph.shift, glyph.offset})
            I16(v);
        U16(uint16_t(glyph.kerning.size()));
        for (const auto& [other, amount] : glyph.kerning) {
            I16(other);
            I16(amount);
        }
    });
}

void CDataFileWriter::WriteFonts(const std::vector<DFFont>& fonts)
{
    BeginChunk("FONT");
    Entries(fonts, [&](const DFFont& font, size_t) {
        WriteFont(font);
    });
    // The block the build tools end the chunk with: nothing reads it.
    for (uint32_t i = 0; i < kFONT_TrailerSize / 2; i++)
        U16(uint16_t(i < 128 ? i : 63));
    EndChunk();
}

void CDataFileWriter::WriteShader(const DFShader& s, std::vector<std::pair<uint32_t, const std::vector<uint8_t>*>>& blobs)
{
    String(s.name);
    U32(s.type | (s.extended ? kSHDR_ExtensionFlag : 0));
    for (const std::string* text : {&s.glslesVertex, &s.glslesFragment, &s.glslVertex, &s.glslFragment, &s.hlsl9Vertex,
                                    &s.hlsl9Fragment})
        String(*text);
    for (const std::vector<uint8_t>* blob : {&s.hlsl11Vertex, &s.hlsl11Fragment}) {
        if (!blob->empty())
            blobs.push_back({Here(), blob});
        U32(0);
    }
    U32(uint32_t(s.attributes.size()));
    for (const std::string& name : s.attributes)
        String(name);
    if (!s.extended)
        return;
    U32(s.extensionVersion);
    uint32_t pairs = 0;
    if (s.extensionVersion >= 1)
        pairs = kSHDR_PairsSinceVersion1;
    if (s.extensionVersion >= 2)
        pairs += kSHDR_PairsSinceVersion2;
    for (uint32_t i = 0; i < pairs; i++) {
        if (!s.blobs[i].empty())
            blobs.push_back({Here(), &s.blobs[i]});
        U32(0);
        U32(uint32_t(s.blobs[i].size()));
    }
}

void CDataFileWriter::WriteShaders(const std::vector<DFShader>& shaders)
{
    BeginChunk("SHDR");
    std::vector<std::pair<uint32_t, const std::vector<uint8_t>*>> blobs;
    Entries(shaders, [&](const DFShader& shader, size_t) {
        WriteShader(shader, blobs);
    });
    // The blobs of other targets follow the entries.
    for (const auto& [slot, blob] : blobs) {
        AlignTo(4);
        PatchHere(slot);
        Bytes(blob->data(), blob->size());
    }
    EndChunk();
}

void CDataFileWriter::WriteTiles(const std::vector<DFRoomTile>& tiles)
{
    Entries(tiles, [&](const DFRoomTile& t, size_t) {
        for (int32_t v : {t.x, t.y, t.background, t.sourceX, t.sourceY, t.width, t.height, t.depth, t.id})
            I32(v);
        F32(t.scaleX);
        F32(t.scaleY);
        U32(t.colour);
    });
}

void CDataFileWriter::WriteLayer(const DFLayer& l)
{
    String(l.name);
    I32(l.id);
    I32(l.kind);
    I32(l.depth);
    for (float v : {l.x, l.y, l.speedH, l.speedV})
        F32(v);
    I32(l.visible);
    switch (l.kind) {
    case kLayerKind_Background:
        I32(l.backVisible);
        I32(l.backForeground);
        I32(l.backSprite);
        I32(l.backTileH);
        I32(l.backTileV);
        I32(l.backStretch);
        U32(l.backColour);
        F32(l.backFirstFrame);
        F32(l.backSpeed);
        I32(l.backSpeedKind);
        break;
    case kLayerKind_Instances:
        U32(uint32_t(l.instanceIds.size()));
        for (int32_t id : l.instanceIds)
            I32(id);
        break;
    case kLayerKind_Assets: {
        uint32_t tiles = Slot();
        uint32_t sprites = Slot();
        if (!l.tiles.empty()) {
            PatchHere(tiles);
            WriteTiles(l.tiles);
        }
        if (!l.sprites.empty()) {
            PatchHere(sprites);
            Entries(l.sprites, [&](const DFLayerSprite& s, size_t) {
                String(s.name);
                for (int32_t v : {s.sprite, s.x, s.y})
                    I32(v);
                F32(s.scaleX);
                F32(s.scaleY);
                U32(s.colour);
                F32(s.speed);
                I32(s.speedKind);
                F32(s.frame);
                F32(s.rotation);
            });
        }
        break;
    }
    case kLayerKind_Tiles:
        if (l.cellsWide < 0 || l.cellsHigh < 0 || l.cells.size() != size_t(l.cellsWide) * size_t(l.cellsHigh))
            throw std::logic_error("layer " + l.name + ": the cells do not fill the tile map");
        I32(l.tileSet);
        I32(l.cellsWide);
        I32(l.cellsHigh);
        for (uint32_t cell : l.cells)
            U32(cell);
        break;
    default: break;
    }
}

void CDataFileWriter::WriteRoom(const DFRoom& room)
{
    String(room.name);
    if (room.caption)
        String(*room.caption);
    else
        NullString();
    I32(room.width);
    I32(room.height);
    I32(room.speed);
    I32(room.persistent);
    U32(room.colour);
    I32(room.showColour);
    I32(room.creationCode);
    U32(room.flags);
    uint32_t backgrounds = Slot();
    uint32_t views = Slot();
    uint32_t instances = Slot();
    uint32_t tiles = Slot();
    I32(room.physics);
    Zeros(16);
    F32(room.gravityX);
    F32(room.gravityY);
    F32(room.metreScale);
    const bool layered = room.flags >= kROOM_LayersSinceFlags;
    uint32_t layers = layered ? Slot() : 0;

    PatchHere(backgrounds);
    Entries(room.backgrounds, [&](const DFRoomBackground& b, size_t) {
        I32(b.visible);
        I32(b.foreground);
        for (int32_t v : {b.index, b.x, b.y})
            I32(v);
        I32(b.tileH);
        I32(b.tileV);
        I32(b.speedH);
        I32(b.speedV);
        I32(b.stretch);
    });
    PatchHere(views);
    Entries(room.views, [&](const DFRoomView& v, size_t) {
        I32(v.visible);
        for (int32_t w : {v.viewX, v.viewY, v.viewWidth, v.viewHeight, v.portX, v.portY, v.portWidth, v.portHeight,
                          v.borderH, v.borderV, v.speedH, v.speedV, v.follow})
            I32(w);
    });
    PatchHere(instances);
    Entries(room.instances, [&](const DFRoomInstance& d, size_t) {
        for (int32_t v : {d.x, d.y, d.object, d.id, d.creationCode})
            I32(v);
        F32(d.scaleX);
        F32(d.scaleY);
        F32(d.imageSpeed);
        I32(d.imageIndex);
        U32(d.colour);
        F32(d.angle);
        I32(d.preCreateCode);
    });
    PatchHere(tiles);
    WriteTiles(room.tiles);
    if (!layered)
        return;
    PatchHere(layers);
    Entries(room.layers, [&](const DFLayer& layer, size_t) {
        WriteLayer(layer);
    });
}

void CDataFileWriter::WriteRooms(const std::vector<DFRoom>& rooms)
{
    EntryChunk("ROOM", rooms, [&](const DFRoom& r, size_t) {
        WriteRoom(r);
    });
}

void CDataFileWriter::WriteRegions(const std::vector<DFRegion>& regions)
{
    BeginChunk("TPAG");
    m_regions.assign(regions.size(), 0);
    Entries(regions, [&](const DFRegion& r, size_t i) {
        m_regions[i] = Here();
        for (int16_t v : {r.x, r.y, r.width, r.height, r.targetX, r.targetY, r.targetWidth, r.targetHeight,
                          r.boundingWidth, r.boundingHeight, r.page})
            I16(v);
    });
    EndChunk();
}

void CDataFileWriter::WriteEmbeddedImages(const DFEmbeddedImages& e)
{
    BeginChunk("EMBI");
    U32(e.version);
    U32(uint32_t(e.images.size()));
    for (const DFEmbeddedImage& image : e.images) {
        if (image.name)
            String(*image.name);
        else
            NullString();
        Region(image.region);
    }
    EndChunk();
}

void CDataFileWriter::WriteTextureGroups(const DFTextureGroups& t)
{
    BeginChunk("TGIN");
    U32(t.version);
    Entries(t.groups, [&](const DFTextureGroup& g, size_t) {
        String(g.name);
        uint32_t slots = Here();
        Zeros(5 * 4);
        const std::vector<uint32_t>* lists[] = {&g.pages, &g.sprites, &g.skeletons, &g.fonts, &g.tilesets};
        for (uint32_t n = 0; n < 5; n++) {
            PatchHere(slots + n * 4);
            U32(uint32_t(lists[n]->size()));
            for (uint32_t v : *lists[n])
                U32(v);
        }
    });
    EndChunk();
}

void CDataFileWriter::WriteCode(const std::vector<DFCodeEntry>& entries)
{
    BeginChunk("CODE");
    const bool newLayout = m_version > kBytecode_NewLayoutAfterVersion;
    uint32_t list = List(uint32_t(entries.size()));
    m_code.assign(entries.size(), 0);
    if (newLayout) {
        // The blocks first, then the entries, which point back at them.
        for (size_t i = 0; i < entries.size(); i++) {
            m_code[i] = Here();
            for (uint32_t word : entries[i].bytecode)
                U32(word);
        }
        for (size_t i = 0; i < entries.size(); i++) {
            const DFCodeEntry& e = entries[i];
            if (e.hole)
                continue;
            PatchHere(list + uint32_t(i) * 4);
            String(e.name);
            U32(uint32_t(e.bytecode.size() * 4));
            U16(e.locals);
            U16(e.args);
            I32(int32_t(int64_t(m_code[i]) - int64_t(Here())));
            U32(e.extra);
        }
    } else {
        for (size_t i = 0; i < entries.size(); i++) {
            const DFCodeEntry& e = entries[i];
            if (e.hole)
                continue;
            PatchHere(list + uint32_t(i) * 4);
            String(e.name);
            U32(uint32_t(e.bytecode.size() * 4));
            m_code[i] = Here();
            for (uint32_t word : e.bytecode)
                U32(word);
        }
    }
    EndChunk();
}

uint32_t CDataFileWriter::Chain(const std::vector<DFSite>& sites, uint32_t distanceMask)
{
    std::vector<uint32_t> at;
    for (const DFSite& site : sites) {
        if (site.entry >= m_code.size())
            throw std::logic_error("a reference names a CODE entry that was not written");
        at.push_back(m_code[site.entry] + site.offset);
    }
    for (size_t i = 0; i < at.size(); i++) {
        const uint32_t distance = i + 1 < at.size() ? at[i + 1] - at[i] : 0;
        uint32_t operand;
        std::memcpy(&operand, m_bytes.data() + at[i] + kReference_Operand, 4);
        Patch(at[i] + kReference_Operand, (operand & ~distanceMask) | (distance & distanceMask));
    }
    return at.empty() ? 0 : at[0];
}

void CDataFileWriter::PadRecords(uint32_t records)
{
    while (records % 4 != 2) {
        Zeros(kReference_RecordSize);
        records++;
    }
}

void CDataFileWriter::WriteVariables(const DFVariables& v)
{
    BeginChunk("VARI");
    const bool newLayout = m_version > kBytecode_NewLayoutAfterVersion;
    if (newLayout) {
        U32(v.globals);
        U32(v.instances);
        U32(v.locals);
    }
    for (const DFVariable& variable : v.variables) {
        if (variable.name)
            String(*variable.name);
        else
            NullString();
        if (newLayout) {
            I32(variable.scope);
            I32(variable.id);
        }
        U32(uint32_t(variable.sites.size()));
        U32(Chain(variable.sites, newLayout ? kVariableOperand_IdMask : 0x1FFFFFFF));
    }
    if (!newLayout)
        PadRecords(uint32_t(v.variables.size()));
    EndChunk();
}

void CDataFileWriter::WriteFunctions(const DFFunctions& f)
{
    BeginChunk("FUNC");
    const bool newLayout = m_version > kBytecode_NewLayoutAfterVersion;
    if (newLayout)
        U32(uint32_t(f.functions.size()));
    for (const DFFunction& function : f.functions) {
        String(function.name);
        U32(uint32_t(function.sites.size()));
        U32(Chain(function.sites, 0xFFFFFFFF));
    }
    if (newLayout) {
        U32(uint32_t(f.locals.size()));
        for (const DFCodeLocals& locals : f.locals) {
            U32(uint32_t(locals.names.size()));
            String(locals.codeName);
            for (size_t i = 0; i < locals.names.size(); i++) {
                U32(uint32_t(i));
                String(locals.names[i]);
            }
        }
    } else {
        PadRecords(uint32_t(f.functions.size()));
    }
    EndChunk();
}

void CDataFileWriter::WriteStrings()
{
    BeginChunk("STRG");
    m_stringRecords.clear();
    Entries(m_strings, [&](const std::string& text, size_t) {
        m_stringRecords.push_back(Here());
        U32(uint32_t(text.size()));
        Bytes(text.data(), text.size());
        U8(0);
    });
    m_stringsWritten = true;
    EndChunk();
}

void CDataFileWriter::WriteTexturePages(const std::vector<DFTexturePage>& pages)
{
    BeginChunk("TXTR");
    std::vector<uint32_t> imageSlots(pages.size(), 0);
    Entries(pages, [&](const DFTexturePage& page, size_t i) {
        U32(page.flags);
        if (m_major > 1)
            U32(page.mip);
        imageSlots[i] = Slot();
    });
    for (size_t i = 0; i < pages.size(); i++) {
        if (pages[i].hole)
            continue;
        AlignTo(kTXTR_ImageAlignment);
        PatchHere(imageSlots[i]);
        Bytes(pages[i].image.data(), pages[i].image.size());
    }
    EndChunk();
}

void CDataFileWriter::WriteAudio(const std::vector<DFAudio>& entries)
{
    BeginChunk("AUDO");
    uint32_t list = List(uint32_t(entries.size()));
    for (size_t i = 0; i < entries.size(); i++) {
        if (entries[i].hole)
            continue;
        AlignTo(kAUDO_EntryAlignment);
        PatchHere(list + uint32_t(i) * 4);
        U32(uint32_t(entries[i].data.size()));
        Bytes(entries[i].data.data(), entries[i].data.size());
    }
    EndChunk();
}

void CDataFileWriter::WriteRaw(const char* tag, const std::vector<uint8_t>& body)
{
    BeginChunk(tag);
    Bytes(body.data(), body.size());
    EndChunk();
}

std::vector<uint8_t> CDataFileWriter::Finish()
{
    CloseChunk();
    for (const StringRef& ref : m_stringRefs) {
        if (ref.index >= m_stringRecords.size())
            throw std::logic_error("string \"" + m_strings[ref.index] + "\" has no STRG record");
        Patch(ref.position, m_stringRecords[ref.index] + kString_LengthSize);
    }
    for (const StringRef& ref : m_regionRefs) {
        if (ref.index >= m_regions.size() || m_regions[ref.index] == 0)
            throw std::logic_error("a field names region " + std::to_string(ref.index) + ", which TPAG lacks");
        Patch(ref.position, m_regions[ref.index]);
    }
    Patch(4, Here() - kForm_HeaderSize);
    return m_bytes;
}

uint32_t CDataFileWriter::ChunkBody(const char* tag) const
{
    uint32_t word = TagWord(tag);
    for (size_t i = m_chunks.size(); i-- > 0;) {
        if (m_chunks[i].tag == word)
            return m_chunks[i].body;
    }
    throw std::logic_error(std::string("no chunk ") + tag);
}

uint32_t CDataFileWriter::StringOffset(const std::string& text) const
{
    auto found = m_stringIndex.find(text);
    if (found != m_stringIndex.end() && found->second < m_stringRecords.size())
        return m_stringRecords[found->second] + kString_LengthSize;
    throw std::logic_error("no STRG record for \"" + text + "\"");
}
