// The legacy sound layer: sound resources, the hardware layer over the mixer with its music player,
// and the steps that bring the mixer up and down for either sound system.
#pragma once

#include "engine/Sound/Sound_Mixer.h"

#include <cstdint>

class CStream;
struct DataFileSound;
struct DataFileAudio;

// One loaded sound: a mixer buffer played round robin on four sources of its own.
struct HardwareSound {
    VIZedeVU::ALuint buffer = 0;
    VIZedeVU::ALuint sources[4] = {0, 0, 0, 0};
    int32_t nextSource = 0;
    float volume = 1.0f;
    float fadeStep = 0.0f;
    int32_t fadeCount = 0;
};

struct SoundSlot {
    uint16_t used = 0;
    int32_t kind = 0;
    HardwareSound* sound = nullptr;
};

// The music player. This host has no system player: the null back end keeps the player's state (file,
// loops, volume, playing) and makes no sound, so music plays silently with the same control flow.
struct CMusicPlayer {
    char* url = nullptr;                    // the file it was made for; null when forgotten
    int32_t loops = 0;                      // -1: forever
    float volume = 1.0f;
    bool playing = false;
    double time = 0.0;

    // Opens a file; false (with the reason in `error`) when it cannot be opened.
    bool Open(const char* path, const char** error);
    void Play() { playing = true; }
    void Pause() { playing = false; }
    void Stop() { playing = false; }
    void Release();
};

class SoundHardware {
public:
    void Init();
    void Quit();
    HardwareSound* Load(const void* image, int32_t size);
    void Play(HardwareSound* sound, bool loop);
    void Stop(HardwareSound* sound);
    bool Playing(HardwareSound* sound);
    void SetMasterVolume(float value) { masterVolume = value; }
    // A fade of a sound's volume (or, with a null sound, the music's) over `milliseconds`.
    void SetVolume(HardwareSound* sound, int32_t milliseconds, float volume);
    void Tick();
    void PlayMP3(const char* name, bool loop);
    void PlayMIDI(const char* name, bool loop);
    void StopMusic();
    void PauseMusic();
    void ResumeMusic();
    bool PlayingMP3();
    void PlayFile(const char* name, bool loop);

    float masterVolume = 1.0f;
};

// A legacy sound resource.
class CSound {
public:
    ~CSound();
    void Clear();
    bool LoadFromFile(const char* file, int32_t kind, int32_t preload);
    void InitFromChunk(const DataFileSound& entry);
    void Prepare();
    int32_t Load();
    int32_t GetSoundId();
    void Discard() { hardwareId = -1; }

    int32_t kind = -1;
    char* extension = nullptr;
    char* fileName = nullptr;
    CStream* stream = nullptr;
    int32_t preload = 1;
    int32_t effects = 0;
    double volume = 1.0;
    double pan = 0.0;
    int32_t hardwareId = -1;
    uint8_t* decodedData = nullptr;
    const uint8_t* wavData = nullptr;       // an AUDO entry of the data file
    uint32_t wavLength = 0;
    int32_t audioIndex = -1;
};

extern SoundHardware* g_SoundHardware;
extern CMusicPlayer g_MusicPlayer;

// How many frames a second the game runs at, for volume fades; the runner installs its own query.
typedef double (*SoundFrameRateQuery)();
void Sound_SetFrameRateQuery(SoundFrameRateQuery query);

// Sound table.
int32_t Sound_Init(const DataFileSound* entries, uint32_t count);
int32_t Wave_Init(const DataFileAudio* entries, uint32_t count);
void Sound_ClearTable();
void Sound_FreeAll();
int32_t Sound_PrepareAll();
int32_t Sound_Count();
bool Sound_Exists(int32_t index);
const char* Sound_GetName(int32_t index);
int32_t Sound_FindByName(const char* name);
CSound* Sound_Get(int32_t index);
int32_t Sound_Add(const char* file, int32_t kind, int32_t preload);
int32_t Sound_Replace(int32_t index, const char* file, int32_t kind, int32_t preload);
int32_t Sound_Delete(int32_t index);

// Hardware layer and the wrappers behind the legacy built-ins.
int32_t Sound_Prepare();
int32_t Sound_Quit();
void SoundTick();
void Sound_Play(const char* fileName, int32_t slot, bool loop);
void Sound_Stop(const char* fileName, int32_t slot);
bool Sound_IsPlaying(const char* fileName, int32_t slot);
void Sound_StopAll();
void Sound_SetVolume(int32_t slot, int32_t milliseconds, float volume);
int32_t Sound_AddSlot(int32_t kind);
int32_t Sound_AddFromMemory(const uint8_t* data, uint32_t length, int32_t kind);
int32_t Sound_AddFromStream(CStream* stream, int32_t kind);
// The slot table, for inspection.
SoundSlot* Sound_GetSlot(int32_t slot);
int32_t Sound_SlotCount();
// The music file Sound_Play sent to the player last, or null.
const char* Sound_CurrentMusicFile();
const char* Sound_MusicName();
