// Sound records from the game data file (SOND, AGRP, AUDO) and the preparing of their data.
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Runner/Runner_FormLayout.h"
#include "engine/Runner/Runner_FormRecords.h"
#include "engine/Sound/Sound_Audio.h"
#include "engine/Sound/Sound_Group.h"
#include "engine/Sound/Sound_Memory.h"
#include "engine/Sound/Sound_Ogg.h"
#include "engine/Support/Support_Console.h"

#include <cstring>

using namespace VIZedeVU;

namespace {

void FreeTables()
{
    for (int32_t i = 0; i < g_Audio.soundCount; i++) {
        Audio_FreeSound(g_Audio.sounds[i]);
        MEM_FREE(g_Audio.names[i]);
    }
    MEM_FREE(g_Audio.sounds);
    MEM_FREE(g_Audio.names);
    g_Audio.sounds = nullptr;
    g_Audio.names = nullptr;
    g_Audio.soundCount = 0;
}

void SetKindFlags(CAudioSound* s, int32_t kind)
{
    s->streamed = s->compressed = s->decompressOnLoad = 0;
    if (kind < kSoundKind_Streamed) {
        s->streamed = s->compressed = kind > 0 ? 1 : 0;
    } else if (kind == kSoundKind_Streamed) {
        s->streamed = s->compressed = 1;
    } else if (kind == kSoundKind_Compressed) {
        s->compressed = 1;
    } else if (kind == kSoundKind_DecodeOnLoad) {
        s->decompressOnLoad = 1;
    }
}

} // namespace

bool Audio_Load(const DataFileSound* entries, uint32_t count)
{
    DebugOutput("Audio_Load()\n");
    FreeTables();
    // The count was checked against the chunk by the data file's reader.
    g_Audio.sounds = static_cast<CAudioSound**>(MEM_ALLOC(sizeof(CAudioSound*) * (count ? count : 1)));
    g_Audio.names = static_cast<char**>(MEM_ALLOC(sizeof(char*) * (count ? count : 1)));
    g_Audio.soundCount = static_cast<int32_t>(count);
    for (uint32_t i = 0; i < count; i++) {
        const DataFileSound& e = entries[i];
        if (!e.present)
            continue;
        CAudioSound* s = Audio_NewSound();
        s->fileName = Audio_CopyText(e.fileName);
        s->gain = e.volume;
        s->pitch = 1.0f;
        s->audioIndex = e.audioIndex;
        s->mixerBuffer = 0;
        s->length = -1.0f;
        s->group = e.group;
        SetKindFlags(s, e.kind);
        g_Audio.sounds[i] = s;
        g_Audio.names[i] = Audio_CopyText(e.name);
    }
    return true;
}

bool AudioGroup_Load(const char* const* names, uint32_t count)
{
    DebugOutput("AudioGroup_Load()\n");
    AudioGroup_FreeAll();
    if (count == 0)
        return true;
    g_AudioGroups = static_cast<CAudioGroup**>(MEM_ALLOC(sizeof(CAudioGroup*) * count));
    g_AudioGroupCount = static_cast<int32_t>(count);
    for (uint32_t i = 0; i < count; i++) {
        CAudioGroup* g = Audio_NewRecord<CAudioGroup>();
        g->id = static_cast<int32_t>(i);
        g->name = Audio_CopyText(names[i]);
        g_AudioGroups[i] = g;
    }
    return true;
}

bool Audio_WAVs(const DataFileAudio* entries, uint32_t count, int32_t groupId)
{
    DebugOutput("Audio_WAVs()\n");
    for (int32_t i = 0; i < g_Audio.soundCount; i++) {
        CAudioSound* s = g_Audio.sounds[i];
        if (!s)
            continue;
        bool taken;
        if (g_AudioGroupCount == 0) {
            s->group = 0;
            taken = groupId == 0;
        } else {
            taken = s->group == groupId;
        }
        if (!taken || s->audioIndex < 0)
            continue;
        // The index comes from the data file: one beyond the AUDO list, or a hole, names no data.
        const uint32_t index = static_cast<uint32_t>(s->audioIndex);
        const bool valid = entries && index < count && entries[index].entry;
        s->data = valid ? entries[index].data : nullptr;
        s->dataLength = valid ? entries[index].length : 0;
    }
    return true;
}

void Audio_Prepare()
{
    if (!Audio_InUse())
        return;
    AudioGroup_AssignSounds();
    for (int32_t i = 0; i < g_Audio.soundCount; i++)
        Audio_PrepareSound(g_Audio.sounds[i], 0);
}

void Audio_PrepareSound(CAudioSound* sound, int32_t groupId, CConsole& log)
{
    if (g_Audio.audioOff || !sound || !sound->data)
        return;
    if (g_AudioGroupCount == 0)
        sound->group = 0;
    else if (sound->group != groupId)
        return;
    if (sound->dataLength > INT32_MAX)
        return;
    const int32_t length = static_cast<int32_t>(sound->dataLength);
    if (sound->streamed) {
        MEM_FREE(sound->streamPath);
        sound->streamPath = nullptr;
    } else if (sound->decompressOnLoad) {
        sound->compressedData = sound->data;
        sound->compressedLength = length;
        sound->mixerBuffer = static_cast<int32_t>(DecompressOgg(sound, log));
    } else if (sound->compressed) {
        sound->compressedData = sound->data;
        sound->compressedLength = length;
    } else {
        ALuint buffer = Mixer_BufferFromWaveImage(sound->data, length);
        if (buffer != 0 && alGetError() == AL_NO_ERROR)
            sound->mixerBuffer = static_cast<int32_t>(buffer);
    }
}

int32_t Audio_FindByName(const char* name)
{
    if (!name)
        return -1;
    for (int32_t i = g_Audio.soundCount - 1; i >= 0; i--)
        if (g_Audio.names[i] && std::strcmp(g_Audio.names[i], name) == 0)
            return i;
    return -1;
}

int32_t Audio_GetSoundCount()
{
    return g_Audio.soundCount;
}

const char* Audio_GetSoundNameAt(int32_t index)
{
    return index >= 0 && index < g_Audio.soundCount ? g_Audio.names[index] : nullptr;
}
