// Records of the sounds (SOND), the audio data (AUDO) and the audio groups (AGRP).
#include "engine/Runner/Runner_FormLayout.h"
#include "engine/Runner/Runner_FormReader.h"
#include "engine/Runner/Runner_FormRecords.h"

bool Form_ParseSounds(CChunkReader& r, DataFileSound*& sounds, uint32_t& count)
{
    count = r.Count(r.Start(), kList_EntrySize);
    sounds = Form_AllocArray<DataFileSound>(count);
    for (uint32_t i = 0; i < count && r.Ok(); i++) {
        uint32_t at = r.ListOffset(r.Start(), i);
        if (at == 0 || !r.Bytes(at, kSOND_EntrySize))
            continue;
        DataFileSound& s = sounds[i];
        s.present = true;
        s.name = r.String(at + kSOND_Name);
        s.kind = r.I32(at + kSOND_Kind);
        s.extra = r.String(at + kSOND_Extra);
        s.fileName = r.String(at + kSOND_FileName);
        s.effects = r.U32(at + kSOND_Effects);
        s.volume = r.F32(at + kSOND_Volume);
        s.pan = r.F32(at + kSOND_Pan);
        s.group = r.I32(at + kSOND_Group);
        // Checked against the AUDO entries by the sound module: an index may name an entry of an
        // audio group file rather than of this file.
        s.audioIndex = r.I32(at + kSOND_AudioIndex);
    }
    return r.Ok();
}

bool Form_ReadAudioEntry(CChunkReader& r, uint32_t i, DataFileAudio& out)
{
    out = DataFileAudio{};
    uint32_t at = r.ListOffset(r.Start(), i);
    if (at == 0)
        return r.Ok();
    uint32_t length = r.U32(at + kAUDO_Length);
    if (!r.Ok())
        return false;
    if (!r.Holds(uint64_t(at) + kAUDO_Data, length))
        return r.Fail("length %u at offset %u runs past the chunk", length, at);
    out = DataFileAudio{r.Image() + at, r.Image() + at + kAUDO_Data, length};
    return true;
}

bool Form_ParseAudio(CChunkReader& r, DataFileAudio*& audio, uint32_t& count)
{
    count = r.Count(r.Start(), kList_EntrySize);
    audio = Form_AllocArray<DataFileAudio>(count);
    for (uint32_t i = 0; i < count && r.Ok(); i++)
        if (!Form_ReadAudioEntry(r, i, audio[i]))
            break;
    return r.Ok();
}

bool Form_ParseAudioGroups(CChunkReader& r, const char**& names, uint32_t& count)
{
    count = r.Count(r.Start(), kList_EntrySize);
    names = Form_AllocArray<const char*>(count);
    for (uint32_t i = 0; i < count && r.Ok(); i++) {
        uint32_t at = r.ListOffset(r.Start(), i);
        if (at != 0)
            names[i] = r.String(at + kAGRP_Name);
    }
    return r.Ok();
}
