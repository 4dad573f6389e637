// The legacy sound layer: sound table, hardware layer, null music player and the sound steps of the
// runner (prepare, tick, quit) that bring the mixer up and down.
#include "engine/Sound/Sound_Legacy.h"

#include "engine/Debug/Debug_Profiler.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_System.h"
#include "engine/Runner/Runner_FormRecords.h"
#include "engine/Sound/Sound_Audio.h"
#include "engine/Sound/Sound_Memory.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Convert.h"
#include "engine/Support/Support_FilePath.h"
#include "engine/Support/Support_Stream.h"
#include "platform/host/Host_Paths.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

using namespace VIZedeVU;

SoundHardware* g_SoundHardware = nullptr;
CMusicPlayer g_MusicPlayer;

namespace {

// Hardware-layer state.
bool g_Initialised = false;
char g_MusicName[256] = {};
char* g_CurrentMusicFile = nullptr;     // owned copy of the name Sound_Play sent to the player
float g_MusicVolume = 1.0f;
float g_MusicFadeVolume = 1.0f;
float g_MusicFadeStep = 0.0f;
int32_t g_MusicFadeCount = 0;
const float kMusicMaster = 1.0f;
SoundSlot* g_Slots = nullptr;
int32_t g_SlotCount = 0;
const char* g_CurrentSoundName = nullptr;   // names the buffers SoundHardware::Load makes

// Sound table.
CSound** g_Sounds = nullptr;
char** g_SoundNames = nullptr;
int32_t g_SoundCount = 0;

SoundFrameRateQuery g_FrameRateQuery = nullptr;

void SetCurrentMusicFile(const char* name)
{
    MEM_FREE(g_CurrentMusicFile);
    g_CurrentMusicFile = Audio_CopyText(name);
}

bool EndsWith(const char* text, const char* ending)
{
    size_t n = std::strlen(text), m = std::strlen(ending);
    return n >= m && std::memcmp(text + n - m, ending, m) == 0;
}

bool IsMusicFile(const char* name)
{
    return name && g_CurrentMusicFile && std::strcmp(name, g_CurrentMusicFile) == 0;
}

void CheckLegacyError()
{
    ALenum error = alGetError();
    if (error != AL_NO_ERROR)
        DebugOutput("AL Error : %08x(%d)\n", error, error);
}

void FreeSlots()
{
    for (int32_t i = 0; i < g_SlotCount; i++)
        Audio_FreeRecord(g_Slots[i].sound);
    MEM_FREE(g_Slots);
    g_Slots = nullptr;
    g_SlotCount = 0;
}

SoundSlot* ValidSlot(int32_t slot)
{
    return slot >= 0 && slot < g_SlotCount && g_Slots[slot].used ? &g_Slots[slot] : nullptr;
}

void GrowTable(int32_t count)
{
    MEM_GROW(g_Sounds, sizeof(CSound*) * static_cast<size_t>(count));
    MEM_GROW(g_SoundNames, sizeof(char*) * static_cast<size_t>(count));
}

} // namespace

void Sound_SetFrameRateQuery(SoundFrameRateQuery query)
{
    g_FrameRateQuery = query;
}

// ---- The null music player ----

bool CMusicPlayer::Open(const char* path, const char** error)
{
    Release();
    if (!path || !Host_IsReadableFile(path)) {
        if (error)
            *error = "The file could not be opened.";
        return false;
    }
    url = Audio_CopyText(path);
    time = 0.0;
    return true;
}

void CMusicPlayer::Release()
{
    MEM_FREE(url);
    url = nullptr;
    playing = false;
}

// ---- Hardware layer ----

void SoundHardware::Init()
{
    g_MusicPlayer.Release();
    g_Initialised = true;
    g_MusicName[0] = '\0';
    int count = 0;
    char* noArguments[1] = {nullptr};
    Mixer_Init(&count, noArguments);
    CheckLegacyError();
}

void SoundHardware::Quit()
{
    if (!g_Initialised)
        return;
    Audio_Quit();
    Mixer_Exit();
    g_Initialised = false;
}

HardwareSound* SoundHardware::Load(const void* image, int32_t size)
{
    ALuint buffer = Mixer_BufferFromWaveImage(image, size);
    if (buffer == 0) {
        DebugOutput("error on loading sfx\n");
        return nullptr;
    }
    ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        DebugOutput("AL error on load %08x(%d)\n", error, error);
        return nullptr;
    }
    HardwareSound* sound = Audio_NewRecord<HardwareSound>();
    sound->buffer = buffer;
    alGenSources(4, sound->sources);
    CheckLegacyError();
    for (ALuint source : sound->sources) {
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        CheckLegacyError();
    }
    alBufferName(buffer, g_CurrentSoundName);
    CheckLegacyError();
    return sound;
}

void SoundHardware::Play(HardwareSound* sound, bool loop)
{
    if (!sound)
        return;
    ALuint source = sound->sources[sound->nextSource];
    sound->nextSource = (sound->nextSource + 1) % 4;
    alSourcef(source, AL_GAIN, masterVolume * sound->volume);
    alSourcei(source, AL_LOOPING, loop ? 1 : 0);
    alSourcePlay(source);
}

void SoundHardware::Stop(HardwareSound* sound)
{
    if (!sound)
        return;
    for (ALuint source : sound->sources)
        alSourceStop(source);
}

bool SoundHardware::Playing(HardwareSound* sound)
{
    if (!sound)
        return false;
    for (ALuint source : sound->sources) {
        ALint state = AL_INITIAL;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING)
            return true;
    }
    return false;
}

void SoundHardware::SetVolume(HardwareSound* sound, int32_t milliseconds, float volume)
{
    double fps = g_FrameRateQuery ? g_FrameRateQuery() : 30.0;
    int32_t frameMs = fps > 0.0 ? Real_ToInt32(1000.0 / fps) : 0;
    int32_t steps = milliseconds / (frameMs > 1 ? frameMs : 1);
    if (steps < 1)
        steps = 1;
    if (!sound) {
        g_MusicFadeStep = (volume - g_MusicFadeVolume) / static_cast<float>(steps);
        g_MusicFadeCount = steps;
    } else {
        sound->fadeStep = (volume - sound->volume) / static_cast<float>(steps);
        sound->fadeCount = steps;
    }
}

void SoundHardware::Tick()
{
    if (g_Audio.suspended)
        return;
    Audio_CheckError("SoundHardware::Tick");
    for (int32_t i = 0; i < g_SlotCount; i++) {
        HardwareSound* h = g_Slots[i].used ? g_Slots[i].sound : nullptr;
        if (!h || h->fadeCount <= 0)
            continue;
        float v = h->volume + h->fadeStep;
        h->volume = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
        h->fadeCount--;
        for (ALuint source : h->sources) {
            ALint state = AL_INITIAL;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING)
                alSourcef(source, AL_GAIN, masterVolume * h->volume);
        }
    }
    if (g_MusicFadeCount >= 1) {
        g_MusicFadeVolume += g_MusicFadeStep;
        g_MusicFadeCount--;
        g_MusicVolume = g_MusicFadeVolume;
        g_MusicPlayer.volume = kMusicMaster * g_MusicVolume;
    }
}

void SoundHardware::PlayMP3(const char* name, bool loop)
{
    if (g_MusicName[0])
        StopMusic();
    std::snprintf(g_MusicName, sizeof g_MusicName, "%s", name ? name : "");
    PlayFile(g_MusicName, loop);
}

void SoundHardware::PlayMIDI(const char* name, bool loop)
{
    if (g_MusicName[0])
        StopMusic();
    std::snprintf(g_MusicName, sizeof g_MusicName, "%s", name ? name : "");
    // The music exists only as an mp3 file of the same name.
    size_t length = std::strlen(g_MusicName);
    if (length >= 3)
        std::memcpy(g_MusicName + length - 3, "mp3", 3);
    PlayFile(g_MusicName, loop);
}

void SoundHardware::StopMusic()
{
    g_MusicName[0] = '\0';
    MEM_FREE(g_MusicPlayer.url);
    g_MusicPlayer.url = nullptr;
    g_MusicPlayer.time = 0.0;
    g_MusicPlayer.Stop();
}

void SoundHardware::PauseMusic()
{
    g_MusicPlayer.Pause();
}

void SoundHardware::ResumeMusic()
{
    if (g_MusicPlayer.url)
        g_MusicPlayer.Play();
}

bool SoundHardware::PlayingMP3()
{
    return g_MusicPlayer.playing;
}

void SoundHardware::PlayFile(const char* name, bool loop)
{
    std::string lower = name ? name : "";
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The games folder of the bundle first, then the folder of the game data file (the bundle root).
    char path[1024];
    if (LoadSave_BundlePath(path, sizeof path, ("games/" + lower).c_str()) != 0 || !Host_IsReadableFile(path))
        LoadSave_BundlePath(path, sizeof path, lower.c_str());
    if (g_MusicPlayer.url && std::strcmp(g_MusicPlayer.url, path) == 0) {
        g_MusicPlayer.loops = loop ? -1 : 0;
        g_MusicPlayer.volume = g_MusicVolume;
        g_MusicPlayer.time = 0.0;
        return;
    }
    const char* error = nullptr;
    if (!g_MusicPlayer.Open(path, &error)) {
        DebugOutput("%s\n", error);
        g_MusicPlayer.Release();
        return;
    }
    g_MusicPlayer.loops = loop ? -1 : 0;
    g_MusicPlayer.volume = g_MusicVolume;
    g_MusicPlayer.Play();
}

// ---- CSound ----

CSound::~CSound()
{
    Clear();
}

void CSound::Clear()
{
    kind = -1;
    MEM_FREE(extension);
    MEM_FREE(fileName);
    extension = fileName = nullptr;
    if (stream)
        stream->Delete();
    stream = nullptr;
    MEM_FREE(decodedData);
    decodedData = nullptr;
    effects = 0;
    volume = 1.0;
    pan = 0.0;
    preload = 1;
    hardwareId = -1;
}

bool CSound::LoadFromFile(const char* file, int32_t newKind, int32_t newPreload)
{
    Clear();
    if (!file || !File_Exists(file))
        return false;
    extension = FilePath_GetExtension(file);
    fileName = FilePath_GetFileName(file);
    stream = new CStream(0);
    stream->LoadFromFile(file);
    kind = newKind;
    preload = newPreload;
    if (preload)
        Load();
    return true;
}

void CSound::InitFromChunk(const DataFileSound& entry)
{
    Clear();
    kind = entry.kind;
    extension = Audio_CopyText(entry.extra);
    fileName = Audio_CopyText(entry.fileName);
    effects = static_cast<int32_t>(entry.effects);
    volume = entry.volume;
    pan = entry.pan;
    preload = entry.group != 0 ? 1 : 0;
    audioIndex = entry.audioIndex;
}

void CSound::Prepare()
{
    if (preload)
        Load();
}

int32_t CSound::Load()
{
    g_CurrentSoundName = fileName;
    if (kind != 0 && extension && std::strncmp(extension, ".mp3", 4) == 0) {
        hardwareId = Sound_AddFromMemory(nullptr, 0, kind);
        return hardwareId;
    }
    if (kind >= 0 && kind <= 2) {
        if (!stream && !wavData)
            return hardwareId;
        hardwareId = stream && !wavData ? Sound_AddFromStream(stream, kind) : Sound_AddFromMemory(wavData, wavLength, kind);
    } else if (kind == 3) {
        hardwareId = Sound_AddSlot(3);
    }
    if (hardwareId >= 0)
        Sound_SetVolume(hardwareId, 0, static_cast<float>(volume));
    return hardwareId;
}

int32_t CSound::GetSoundId()
{
    if (hardwareId < 0)
        Load();
    return hardwareId;
}

// ---- Sound table ----

int32_t Sound_Init(const DataFileSound* entries, uint32_t count)
{
    DebugOutput("Sound_Init()\n");
    Sound_ClearTable();
    GrowTable(static_cast<int32_t>(count));
    g_SoundCount = static_cast<int32_t>(count);
    for (uint32_t i = 0; i < count; i++) {
        if (!entries[i].present)
            continue;
        g_Sounds[i] = Audio_NewRecord<CSound>();
        g_Sounds[i]->InitFromChunk(entries[i]);
        g_SoundNames[i] = Audio_CopyText(entries[i].name);
    }
    return 1;
}

int32_t Wave_Init(const DataFileAudio* entries, uint32_t count)
{
    DebugOutput("Wave_Init()\n");
    for (int32_t i = 0; i < g_SoundCount; i++) {
        CSound* s = g_Sounds[i];
        if (!s)
            continue;
        // The index comes from the data file: one outside the AUDO list names no data.
        const int32_t index = s->audioIndex;
        const bool valid = index >= 0 && static_cast<uint32_t>(index) < count && entries[index].entry;
        s->wavData = valid ? entries[index].data : nullptr;
        s->wavLength = valid ? entries[index].length : 0;
    }
    return 1;
}

void Sound_ClearTable()
{
    for (int32_t i = 0; i < g_SoundCount; i++) {
        Audio_FreeRecord(g_Sounds[i]);
        MEM_FREE(g_SoundNames[i]);
    }
    MEM_FREE(g_Sounds);
    MEM_FREE(g_SoundNames);
    g_Sounds = nullptr;
    g_SoundNames = nullptr;
    g_SoundCount = 0;
}

void Sound_FreeAll()
{
    Sound_ClearTable();
}

int32_t Sound_PrepareAll()
{
    for (int32_t i = 0; i < g_SoundCount; i++)
        if (g_Sounds[i])
            g_Sounds[i]->Prepare();
    return 1;
}

int32_t Sound_Count()
{
    return g_SoundCount;
}

bool Sound_Exists(int32_t index)
{
    return index >= 0 && index < g_SoundCount && g_Sounds[index];
}

const char* Sound_GetName(int32_t index)
{
    return Sound_Exists(index) ? g_SoundNames[index] : "<undefined>";
}

int32_t Sound_FindByName(const char* name)
{
    if (!name)
        return -1;
    for (int32_t i = 0; i < g_SoundCount; i++)
        if (g_Sounds[i] && g_SoundNames[i] && std::strcmp(g_SoundNames[i], name) == 0)
            return i;
    return -1;
}

CSound* Sound_Get(int32_t index)
{
    return index >= 0 && index < g_SoundCount ? g_Sounds[index] : nullptr;
}

int32_t Sound_Add(const char* file, int32_t kind, int32_t preload)
{
    const int32_t index = g_SoundCount;
    GrowTable(index + 1);
    g_SoundCount = index + 1;
    g_SoundNames[index] = Audio_CopyText(file);
    g_Sounds[index] = Audio_NewRecord<CSound>();
    if (!g_Sounds[index]->LoadFromFile(file, kind, preload))
        return -1;
    return index;
}

int32_t Sound_Replace(int32_t index, const char* file, int32_t kind, int32_t preload)
{
    if (index < 0 || index >= g_SoundCount)
        return 0;
    Audio_FreeRecord(g_Sounds[index]);
    g_Sounds[index] = Audio_NewRecord<CSound>();
    return g_Sounds[index]->LoadFromFile(file, kind, preload) ? 1 : 0;
}

int32_t Sound_Delete(int32_t index)
{
    if (!Sound_Exists(index))
        return 0;
    Audio_FreeRecord(g_Sounds[index]);
    MEM_FREE(g_SoundNames[index]);
    g_Sounds[index] = nullptr;
    g_SoundNames[index] = nullptr;
    return 1;
}

// ---- Runner steps and wrappers ----

int32_t Sound_Prepare()
{
    if (g_Audio.audioOff) {
        Audio_Init(nullptr);   // only clears the new-audio flag
        return 0;
    }
    if (!g_SoundHardware)
        g_SoundHardware = Audio_NewRecord<SoundHardware>();
    g_SoundHardware->Init();
    FreeSlots();
    Audio_Init(g_SoundHardware);
    return 0;
}

int32_t Sound_Quit()
{
    if (!g_SoundHardware)
        return 1;
    g_SoundHardware->Quit();
    // The mixer is closed: its buffers and sources went with its context.
    FreeSlots();
    g_MusicPlayer.Release();
    SetCurrentMusicFile(nullptr);
    g_MusicName[0] = '\0';
    g_MusicVolume = g_MusicFadeVolume = 1.0f;
    g_MusicFadeCount = 0;
    Audio_FreeRecord(g_SoundHardware);
    g_SoundHardware = nullptr;
    return 1;
}

void SoundTick()
{
    ProfileScope profile(PROFILE_SoundTick);
    if (g_Audio.audioOff)
        return;
    if (g_SoundHardware)
        g_SoundHardware->Tick();
    Audio_Tick();
}

void Sound_Play(const char* fileName, int32_t slot, bool loop)
{
    if (g_Audio.audioOff || !g_SoundHardware)
        return;
    if (fileName && EndsWith(fileName, ".mp3")) {
        SetCurrentMusicFile(fileName);
        g_SoundHardware->PlayMP3(fileName, loop);
    } else if (fileName && (EndsWith(fileName, ".mid") || EndsWith(fileName, ".midi"))) {
        SetCurrentMusicFile(fileName);
        g_SoundHardware->PlayMIDI(fileName, loop);
    } else if (SoundSlot* s = ValidSlot(slot)) {
        g_SoundHardware->Play(s->sound, loop);
    }
}

void Sound_Stop(const char* fileName, int32_t slot)
{
    if (g_Audio.audioOff || !g_SoundHardware)
        return;
    if (IsMusicFile(fileName)) {
        g_SoundHardware->StopMusic();
        SetCurrentMusicFile(nullptr);
    } else if (SoundSlot* s = ValidSlot(slot)) {
        g_SoundHardware->Stop(s->sound);
    }
}

bool Sound_IsPlaying(const char* fileName, int32_t slot)
{
    if (g_Audio.audioOff || !g_SoundHardware)
        return false;
    if (IsMusicFile(fileName))
        return g_SoundHardware->PlayingMP3();
    SoundSlot* s = ValidSlot(slot);
    return s && g_SoundHardware->Playing(s->sound);
}

void Sound_StopAll()
{
    if (g_Audio.audioOff || !g_SoundHardware)
        return;
    for (int32_t i = 0; i < g_SlotCount; i++)
        if (g_Slots[i].sound)
            g_SoundHardware->Stop(g_Slots[i].sound);
    g_SoundHardware->StopMusic();
}

void Sound_SetVolume(int32_t slot, int32_t milliseconds, float volume)
{
    if (g_Audio.audioOff || !g_SoundHardware)
        return;
    SoundSlot* s = ValidSlot(slot);
    if (!s)
        return;
    if (s->kind == 1)
        g_SoundHardware->SetVolume(nullptr, milliseconds, volume);
    else if (s->sound)
        g_SoundHardware->SetVolume(s->sound, milliseconds, volume);
}

int32_t Sound_AddSlot(int32_t kind)
{
    int32_t slot = 0;
    while (slot < g_SlotCount && g_Slots[slot].used)
        slot++;
    if (slot == g_SlotCount) {
        MEM_GROW(g_Slots, sizeof(SoundSlot) * static_cast<size_t>(g_SlotCount + 1));
        g_SlotCount++;
    }
    g_Slots[slot].used = 1;
    g_Slots[slot].kind = kind == 3 ? 1 : kind;
    g_Slots[slot].sound = nullptr;
    return slot;
}

int32_t Sound_AddFromMemory(const uint8_t* data, uint32_t length, int32_t kind)
{
    int32_t slot = Sound_AddSlot(kind);
    if (g_Slots[slot].kind != 1 && data && g_SoundHardware && length <= INT32_MAX)
        g_Slots[slot].sound = g_SoundHardware->Load(data, static_cast<int32_t>(length));
    return slot;
}

int32_t Sound_AddFromStream(CStream* stream, int32_t kind)
{
    int32_t slot = Sound_AddSlot(kind);
    if (stream && g_SoundHardware && stream->GetSize() <= INT32_MAX)
        g_Slots[slot].sound = g_SoundHardware->Load(stream->GetMemory(), static_cast<int32_t>(stream->GetSize()));
    return slot;
}

SoundSlot* Sound_GetSlot(int32_t slot)
{
    return slot >= 0 && slot < g_SlotCount ? &g_Slots[slot] : nullptr;
}

int32_t Sound_SlotCount()
{
    return g_SlotCount;
}

const char* Sound_CurrentMusicFile()
{
    return g_CurrentMusicFile;
}

const char* Sound_MusicName()
{
    return g_MusicName;
}
