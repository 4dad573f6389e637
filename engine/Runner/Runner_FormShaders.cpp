// Records of the shaders (SHDR).
#include "engine/Runner/Runner_FormLayout.h"
#include "engine/Runner/Runner_FormReader.h"
#include "engine/Runner/Runner_FormRecords.h"

namespace {

// A blob of another target: the bytes may lie anywhere in the file, and must lie inside it.
bool Blob(CChunkReader& r, uint32_t offset, uint32_t length, uint32_t fileLength, DataFileBlob& out)
{
    out = DataFileBlob{nullptr, 0};
    if (offset == 0 || !r.Ok())
        return r.Ok();
    if (offset < kForm_HeaderSize || offset >= fileLength || length > fileLength - offset)
        return r.Fail("offset %u lies outside the file", offset);
    out = DataFileBlob{r.Image() + offset, length};
    return true;
}

bool ParseShader(CChunkReader& r, uint32_t at, uint32_t fileLength, DataFileShader& s)
{
    s.name = r.String(at + kSHDR_Name);
    const uint32_t type = r.U32(at + kSHDR_Type);
    s.type = type & ~kSHDR_ExtensionFlag;
    s.extended = (type & kSHDR_ExtensionFlag) != 0;
    const char** texts[kSHDR_TextSources] = {&s.glslesVertex, &s.glslesFragment, &s.glslVertex,
                                             &s.glslFragment, &s.hlsl9Vertex,    &s.hlsl9Fragment};
    for (uint32_t i = 0; i < kSHDR_TextSources; i++)
        *texts[i] = r.String(at + kSHDR_Sources + uint64_t(i) * 4);
    DataFileBlob blob;
    const uint64_t blobs = uint64_t(at) + kSHDR_Sources + kSHDR_TextSources * 4;
    Blob(r, r.U32(blobs), 0, fileLength, blob);
    s.hlsl11Vertex = blob.data;
    Blob(r, r.U32(blobs + 4), 0, fileLength, blob);
    s.hlsl11Fragment = blob.data;

    const uint32_t count = r.Count(at + kSHDR_AttributeCount, kList_EntrySize);
    if (!r.Spend(count))
        return false;
    s.attributeCount = count;
    s.attributes = Form_AllocArray<const char*>(count);
    for (uint32_t i = 0; i < count && r.Ok(); i++)
        s.attributes[i] = r.String(at + kSHDR_Attributes + uint64_t(i) * 4);
    if (!s.extended)
        return r.Ok();

    uint64_t p = uint64_t(at) + kSHDR_Attributes + uint64_t(count) * 4;
    s.extensionVersion = r.U32(p);
    p += 4;
    if (s.extensionVersion >= 1)
        s.blobCount = kSHDR_PairsSinceVersion1;
    if (s.extensionVersion >= 2)
        s.blobCount += kSHDR_PairsSinceVersion2;
    for (uint32_t i = 0; i < s.blobCount && r.Ok(); i++, p += kSHDR_PairSize) {
        // The lengths of the last two pairs are not read.
        const uint32_t length = i < kSHDR_PairsSinceVersion1 ? r.U32(p + 4) : 0;
        Blob(r, r.U32(p), length, fileLength, s.blobs[i]);
    }
    return r.Ok();
}

} // namespace

bool Form_ParseShaders(CChunkReader& r, uint32_t fileLength, DataFileShader*& shaders, uint32_t& count)
{
    count = r.Count(r.Start(), kList_EntrySize);
    shaders = Form_AllocArray<DataFileShader>(count);
    for (uint32_t i = 0; i < count && r.Ok(); i++) {
        const uint32_t at = r.ListOffset(r.Start(), i);
        if (at != 0 && ParseShader(r, at, fileLength, shaders[i]))
            shaders[i].present = true;
    }
    return r.Ok();
}
