// Records of the embedded images (EMBI) and the texture groups (TGIN).
#include "engine/Runner/Runner_FormLayout.h"
#include "engine/Runner/Runner_FormReader.h"
#include "engine/Runner/Runner_FormRecords.h"

namespace {

// The list whose offset is stored at `pos`: 0 is an empty list.
DataFileValueList ValueList(CChunkReader& r, uint64_t pos)
{
    DataFileValueList list{0, nullptr};
    uint32_t at = r.Offset(pos);
    if (at == 0)
        return list;
    list.count = r.Count(at, 4);
    if (list.count > 0)
        list.values = r.Bytes(uint64_t(at) + 4, uint64_t(list.count) * 4);
    return list;
}

} // namespace

bool Form_ParseEmbeddedImages(CChunkReader& r, uint32_t fileLength, DataFileEmbeddedImages& out)
{
    const uint32_t b = r.Start();
    out = DataFileEmbeddedImages{};
    out.present = true;
    out.version = r.U32(b + kEMBI_Version);
    if (out.version != kEMBI_SupportedVersion) {
        out.ignored = true;
        return r.Ok();
    }
    out.count = r.Count(b + kEMBI_Count, kEMBI_EntrySize);
    out.images = Form_AllocArray<DataFileEmbeddedImage>(out.count);
    for (uint32_t i = 0; i < out.count && r.Ok(); i++) {
        const uint64_t at = b + kEMBI_Entries + uint64_t(i) * kEMBI_EntrySize;
        out.images[i].name = r.String(at);
        const uint32_t data = r.U32(at + 4);
        if (data == 0)
            continue;
        if (data < kForm_HeaderSize || uint64_t(data) + kTPAG_EntrySize > fileLength)
            return r.Fail("offset %u lies outside the file", data);
        out.images[i].data = r.Image() + data;
    }
    if (!r.Ok())
        out.count = 0;
    return r.Ok();
}

bool Form_ParseTextureGroups(CChunkReader& r, DataFileTextureGroups& out)
{
    const uint32_t b = r.Start();
    out = DataFileTextureGroups{};
    out.present = true;
    out.version = r.U32(b + kTGIN_Version);
    if (out.version > kTGIN_HighestVersion) {
        out.ignored = true;
        return r.Ok();
    }
    const uint32_t list = b + kTGIN_Groups;
    out.count = r.Count(list, kList_EntrySize);
    out.groups = Form_AllocArray<DataFileTextureGroup>(out.count);
    for (uint32_t i = 0; i < out.count && r.Ok(); i++) {
        const uint32_t at = r.ListOffset(list, i);
        if (at == 0)
            continue;
        DataFileTextureGroup& g = out.groups[i];
        g.name = r.String(at + kTexGroup_Name);
        g.pages = ValueList(r, at + kTexGroup_Pages);
        g.sprites = ValueList(r, at + kTexGroup_Sprites);
        g.skeletons = ValueList(r, at + kTexGroup_Skeletons);
        g.fonts = ValueList(r, at + kTexGroup_Fonts);
        g.tilesets = ValueList(r, at + kTexGroup_Tilesets);
        g.present = r.Ok();
    }
    if (!r.Ok())
        out.count = 0;
    return r.Ok();
}
