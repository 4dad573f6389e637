// Records of the container's own chunks: the general header, the texture page list, the code lists
// and the list of included data files.
#include "engine/Runner/Runner_FormLayout.h"
#include "engine/Runner/Runner_FormReader.h"
#include "engine/Runner/Runner_FormRecords.h"

#include <algorithm>

bool Form_ParseGeneral(CChunkReader& r, DataFileGeneral& g)
{
    const uint32_t b = r.Start();
    g = DataFileGeneral{};
    g.body = r.Image() + b;
    g.debuggerOff = r.U8(b + kGEN8_DebuggerOff);
    g.version = r.U8(b + kGEN8_Version);
    g.fileName = r.String(b + kGEN8_FileName);
    g.config = r.String(b + kGEN8_Config);
    g.lastInstanceId = r.U32(b + kGEN8_LastInstanceId);
    g.lastTileId = r.U32(b + kGEN8_LastTileId);
    g.gameId = r.U32(b + kGEN8_GameId);
    g.guid = r.Bytes(b + kGEN8_Guid, kGEN8_GuidSize);
    g.displayName = r.String(b + kGEN8_DisplayName);
    g.major = r.U32(b + kGEN8_Major);
    g.minor = r.U32(b + kGEN8_Minor);
    g.release = r.U32(b + kGEN8_Release);
    g.build = r.U32(b + kGEN8_Build);
    if (g.version >= kGEN8_WindowSinceVersion) {
        g.windowGiven = true;
        g.windowWidth = r.U32(b + kGEN8_WindowWidth);
        g.windowHeight = r.U32(b + kGEN8_WindowHeight);
        g.infoFlags = r.U32(b + kGEN8_InfoFlags);
    }
    // Zero-extended: a sign-extended low word would switch on every high feature bit.
    g.field104 = g.version >= kGEN8_Field104SinceVersion ? r.U64(b + kGEN8_Field104) : 0;
    g.featureBits = g.version >= kGEN8_FeatureBitsSinceVersion ? r.U64(b + kGEN8_FeatureBits) : ~uint64_t(0);
    g.field120 = g.version >= kGEN8_Field120SinceVersion ? r.U32(b + kGEN8_Field120) : 0;
    g.field124 = g.version >= kGEN8_Field124SinceVersion ? r.U32(b + kGEN8_Field124) : 0;
    g.roomCount = r.Count(b + kGEN8_RoomOrder, 4);
    g.roomOrder = Form_AllocArray<int32_t>(g.roomCount);
    for (uint32_t i = 0; i < g.roomCount && r.Ok(); i++)
        g.roomOrder[i] = r.I32(b + kGEN8_RoomOrder + 4 + uint64_t(i) * 4);
    g.gameSpeed = r.U32(b + GEN8_GameSpeedOffset(g.roomCount));
    return r.Ok();
}

bool Form_ParseTexturePages(CChunkReader& r, uint32_t major, DataFileTexturePage*& pages, uint32_t& count)
{
    count = r.Count(r.Start(), kList_EntrySize);
    pages = Form_AllocArray<DataFileTexturePage>(count);
    const bool withMip = major > 1;
    uint32_t* starts = Form_AllocArray<uint32_t>(count);
    uint32_t images = 0;
    for (uint32_t i = 0; i < count && r.Ok(); i++) {
        uint32_t entry = r.ListOffset(r.Start(), i);
        if (entry == 0)
            continue;
        DataFileTexturePage& page = pages[i];
        page.flags = r.U32(entry + kTXTR_Flags);
        page.mip = withMip ? r.U32(entry + kTXTR_Mip) : 0;
        uint32_t image = r.Offset(entry + (withMip ? kTXTR_ImageWithMip : kTXTR_ImageWithoutMip));
        if (image != 0) {
            page.image = r.Image() + image;
            starts[images++] = image;
        }
    }
    if (!r.Ok())
        return false;
    // An image ends where the next one starts, or at the end of the chunk: never beyond it.
    std::sort(starts, starts + images);
    for (uint32_t i = 0; i < count; i++) {
        if (!pages[i].image)
            continue;
        uint32_t image = uint32_t(pages[i].image - r.Image());
        const uint32_t* next = std::upper_bound(starts, starts + images, image);
        pages[i].imageLength = (next != starts + images ? *next : r.End()) - image;
    }
    return true;
}

bool Form_ParseCodeList(CChunkReader& r, DataFileCodeList& out)
{
    out.count = r.Count(r.Start(), 4);
    out.codes = Form_AllocArray<int32_t>(out.count);
    for (uint32_t i = 0; i < out.count && r.Ok(); i++)
        out.codes[i] = r.I32(r.Start() + 4 + uint64_t(i) * 4);
    return r.Ok();
}

bool Form_ParseDataFiles(CChunkReader& r, uint32_t& count)
{
    count = r.Count(r.Start(), kList_EntrySize);
    for (uint32_t i = 0; i < count && r.Ok(); i++)
        r.ListOffset(r.Start(), i);
    if (!r.Ok())
        count = 0;
    return r.Ok();
}
