// Audio groups: the group table, loading a group file on the loader thread, unloading, progress.
#include "engine/Sound/Sound_Group.h"

#include "engine/Code/Code_Error.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Runner/Runner_FormLayout.h"
#include "engine/Runner/Runner_FormReader.h"
#include "engine/Runner/Runner_FormRecords.h"
#include "engine/Sound/Sound_Memory.h"
#include "engine/Support/Support_Console.h"

#include <cstdio>
#include <cstring>

using namespace VIZedeVU;

CAudioGroup** g_AudioGroups = nullptr;
int32_t g_AudioGroupCount = 0;

namespace {

constexpr uint32_t kGroupHeaderSize = 16;   // "FORM", size, "AUDO", body size

CAudioGroup* GetGroup(int32_t id)
{
    return id >= 0 && id < g_AudioGroupCount ? g_AudioGroups[id] : nullptr;
}

void LogState(int32_t id, const char* state)
{
    DebugOutput("Audio group %d -> %s\n", id, state);
}

void FreeFile(CAudioGroup* g)
{
    // The records must not point into the file once it is gone.
    for (int32_t i = 0; i < g->listedCount; i++) {
        CAudioSound* s = g->sounds[i];
        if (s && s->data >= g->fileData && s->data < g->fileData + g->fileLength) {
            s->data = nullptr;
            s->dataLength = 0;
            s->compressedData = nullptr;
            s->compressedLength = 0;
        }
    }
    MEM_FREE(g->fileData);
    MEM_FREE(g->entries);
    g->fileData = nullptr;
    g->fileLength = 0;
    g->entries = nullptr;
    g->entryCount = 0;
}

// Reads the AUDO list of a group file with the data file's checked reader. A corrupt file is
// refused (false) rather than ending the game: the reader's refusal is only probed here.
bool ReadEntries(CAudioGroup* g, uint32_t bodySize)
{
    const bool probe = g_ErrorProbe, occurred = g_ErrorOccurred;
    g_ErrorProbe = true;
    CChunkReader r(g->fileData, kGroupHeaderSize, bodySize, kTag_AUDO, 0, 0);
    const uint32_t count = r.Count(r.Start(), kList_EntrySize);
    DataFileAudio* entries = count ? static_cast<DataFileAudio*>(MEM_ALLOC(sizeof(DataFileAudio) * count)) : nullptr;
    for (uint32_t i = 0; i < count && r.Ok(); i++)
        Form_ReadAudioEntry(r, i, entries[i]);
    const bool ok = r.Ok();
    g_ErrorProbe = probe;
    g_ErrorOccurred = occurred;
    if (!ok) {
        MEM_FREE(entries);
        return false;
    }
    g->entries = entries;
    g->entryCount = count;
    return true;
}

void LoaderBody(CThread* thread)
{
    CAudioGroup* g = static_cast<CAudioGroup*>(thread->userData);
    for (int32_t i = 0; i < g_Audio.soundCount; i++) {
        CAudioSound* s = g_Audio.sounds[i];
        if (!s || s->group != g->id)
            continue;
        Audio_PrepareSound(s, g->id, *g->loaderLog);
        CMutexLock lock(*thread->mutex);
        g->loadedCount++;
        g->progress = g->soundCount ? g->loadedCount * 100 / g->soundCount : 0;
    }
    g->loaderDone = true;
}

} // namespace

bool AudioGroup_IsLoaded(int32_t id)
{
    if (id == 0)
        return true;
    CAudioGroup* g = GetGroup(id);
    return g && g->state == AUDIOGROUP_LOADED;
}

bool AudioGroup_LoadAsync(int32_t id)
{
    CAudioGroup* g = GetGroup(id);
    if (id <= 0 || !g || g->soundCount == 0 || g->state != AUDIOGROUP_UNLOADED)
        return false;
    char name[128];
    std::snprintf(name, sizeof name, "audiogroup%d.dat", id);
    uint32_t length = 0;
    uint8_t* bytes = static_cast<uint8_t*>(LoadSave_ReadBundleFile(name, &length));
    if (!bytes) {
        DebugOutput("Failed to load %s\n", name);
        return false;
    }
    uint32_t bodySize = 0;
    if (length >= kGroupHeaderSize)
        std::memcpy(&bodySize, bytes + 12, 4);
    g->fileData = bytes;
    g->fileLength = length;
    if (length < kGroupHeaderSize || std::memcmp(bytes + 8, "AUDO", 4) != 0 || bodySize == 0 ||
        bodySize > length - kGroupHeaderSize || !ReadEntries(g, bodySize)) {
        DebugOutput("Format error loading %s\n", name);
        FreeFile(g);
        return false;
    }
    if (g->state != AUDIOGROUP_LOADING) {
        g->state = AUDIOGROUP_LOADING;
        LogState(id, "Loading...");
    }
    g->loadedCount = 0;
    g->progress = 0;
    Audio_WAVs(g->entries, g->entryCount, id);
    if (!g->loader) {
        g->loader = Audio_NewRecord<CThread>();
        g->loader->mutex = Audio_NewRecord<CMutex>("TermMutex");
        g->loaderLog = Audio_NewRecord<CAudioThreadLog>(*g->loader->mutex);
    }
    g->loaderDone = false;
    g->loaderJoinable = g->loader->Start(LoaderBody, g, "Audio group load thread", 0);
    if (!g->loaderJoinable)
        g->loaderDone = true;
    return true;
}

bool AudioGroup_Unload(int32_t id)
{
    CAudioGroup* g = GetGroup(id);
    if (id == 0 || !g || g->state != AUDIOGROUP_LOADED)
        return false;
    g->state = AUDIOGROUP_UNLOADING;
    LogState(id, "Unloading...");
    Audio_GroupStopAll(id);
    return true;
}

double AudioGroup_Progress(int32_t id)
{
    if (id == 0)
        return 100.0;
    CAudioGroup* g = GetGroup(id);
    if (!g)
        return 0.0;
    if (g->state == AUDIOGROUP_LOADED)
        return 100.0;
    if (g->state == AUDIOGROUP_LOADING && g->loader) {
        CMutexLock lock(*g->loader->mutex);
        return g->progress;
    }
    return 0.0;
}

const char* AudioGroup_GetName(int32_t id)
{
    CAudioGroup* g = GetGroup(id);
    return g && g->name ? g->name : "<undefined>";
}

void Audio_GroupStopAll(int32_t id)
{
    for (int32_t i = 0; i < g_Audio.voiceCount; i++) {
        CAudioVoice* v = g_Audio.voices[i];
        if (!v->active || v->stopCountdown != 0)
            continue;
        CAudioSound* s = Audio_GetSound(v->soundId);
        if (s && s->group == id)
            Audio_StopVoice(v, false);
    }
}

void Audio_GroupSetGain(int32_t id, int32_t milliseconds, float gain)
{
    for (int32_t i = 0; i < g_Audio.soundCount; i++)
        if (g_Audio.sounds[i] && g_Audio.sounds[i]->group == id)
            Audio_SoundGain(i, gain, milliseconds);
}

bool AudioGroup_AllStopped(int32_t id)
{
    for (int32_t i = 0; i < g_Audio.voiceCount; i++) {
        CAudioVoice* v = g_Audio.voices[i];
        if (!v->active)
            continue;
        CAudioSound* s = Audio_GetSound(v->soundId);
        if (s && s->group == id)
            return false;
    }
    return true;
}

void AudioGroup_AssignSounds()
{
    if (g_AudioGroupCount == 0)
        return;
    for (int32_t i = 0; i < g_AudioGroupCount; i++)
        if (g_AudioGroups[i])
            g_AudioGroups[i]->soundCount = g_AudioGroups[i]->listedCount = 0;
    for (int32_t i = 0; i < g_Audio.soundCount; i++)
        if (CAudioSound* s = g_Audio.sounds[i])
            if (CAudioGroup* g = GetGroup(s->group))
                g->soundCount++;
    for (int32_t i = 0; i < g_Audio.soundCount; i++) {
        CAudioSound* s = g_Audio.sounds[i];
        CAudioGroup* g = s ? GetGroup(s->group) : nullptr;
        if (!g)
            continue;
        if (!g->sounds)
            g->sounds = static_cast<CAudioSound**>(MEM_ALLOC(sizeof(CAudioSound*) * static_cast<size_t>(g->soundCount)));
        if (g->listedCount < g->soundCount)
            g->sounds[g->listedCount++] = s;
    }
}

void AudioGroup_Update()
{
    for (int32_t id = 1; id < g_AudioGroupCount; id++) {
        CAudioGroup* g = g_AudioGroups[id];
        if (!g)
            continue;
        if (g->loaderLog)
            g->loaderLog->Flush(id);
        // The thread tells the end of its body through its own flag, read here on the main thread.
        if (g->state == AUDIOGROUP_LOADING && g->loader && g->loaderDone) {
            if (g->loaderJoinable)
                g->loader->Join();
            g->loaderJoinable = false;
            g->state = AUDIOGROUP_LOADED;
            LogState(id, "Loaded");
            const AudioEventValue values[] = {{"type", 0.0, "audiogroup_load"}, {"group_id", double(id), nullptr}};
            Audio_PostEvent(72, values, 2);
        } else if (g->state == AUDIOGROUP_UNLOADING && AudioGroup_AllStopped(id)) {
            // The buffers go first: they refer to samples inside the file.
            for (int32_t i = 0; i < g->listedCount; i++) {
                CAudioSound* s = g->sounds[i];
                if (!s)
                    continue;
                if (s->mixerBuffer > 0) {
                    ALuint name = static_cast<ALuint>(s->mixerBuffer);
                    if (alIsBuffer(name))
                        alDeleteBuffers(1, &name);
                }
                s->mixerBuffer = -1;
            }
            FreeFile(g);
            if (g->state != AUDIOGROUP_UNLOADED) {
                g->state = AUDIOGROUP_UNLOADED;
                LogState(id, "Unloaded");
            }
        }
    }
}

void AudioGroup_FreeAll()
{
    for (int32_t i = 0; i < g_AudioGroupCount; i++) {
        CAudioGroup* g = g_AudioGroups[i];
        if (!g)
            continue;
        if (g->loader) {
            // A load still running prepares sounds of the table being freed: it ends first.
            if (g->loaderJoinable)
                g->loader->Join();
            g->loaderLog->Flush(i);
            Audio_FreeRecord(g->loaderLog);
            Audio_FreeRecord(g->loader->mutex);
            Audio_FreeRecord(g->loader);
        }
        MEM_FREE(g->sounds);
        MEM_FREE(g->fileData);
        MEM_FREE(g->entries);
        MEM_FREE(g->name);
        Audio_FreeRecord(g);
    }
    MEM_FREE(g_AudioGroups);
    g_AudioGroups = nullptr;
    g_AudioGroupCount = 0;
}
