// The sound engine: sound and voice records, the engine state, voices, plays, queries and the tick.
#pragma once

#include "engine/Buffer/Buffer_Table.h"
#include "engine/Sound/Sound_Mixer.h"
#include "engine/Support/Support_Console.h"

#include <cstdint>

struct DataFileSound;
struct DataFileAudio;
class SoundHardware;
struct CAudioEmitter;
struct CAudioListener;
struct CAudioVoice;

// Sound ids: one number space for everything that can be played.
constexpr int32_t AUDIO_BUFFER_SOUND_BASE = 100000;
constexpr int32_t AUDIO_QUEUE_BASE = 200000;
constexpr int32_t AUDIO_STREAM_BASE = 300000;
constexpr int32_t AUDIO_VOICE_BASE = 400000;     // every id at or above it names a voice

// A soft-stopped voice is the first one stolen.
constexpr float AUDIO_STOPPING_PRIORITY = -1000000000.0f;

// One sound: a data-file sound, a buffer sound, a play queue or a stream.
struct CAudioSound {
    char* fileName = nullptr;               // owned
    float gain = 1.0f;
    float pitch = 1.0f;
    const uint8_t* data = nullptr;          // the AUDO entry's bytes, once attached
    uint32_t dataLength = 0;
    int32_t bufferIndex = -1;               // the binary buffer of a buffer sound
    BufferHandle bufferHandle{-1, 0};       // and its handle, held while the sound exists
    int32_t audioIndex = -1;                // AUDO entry, -1 for none
    int32_t mixerBuffer = -1;               // -1 or 0: none
    float fadeStartGain = 0.0f;
    float fadeTargetGain = 0.0f;
    int64_t fadeStartTime = 0;              // microseconds of the engine clock
    int64_t fadeEndTime = 0;                // 0: no fade
    uint8_t streamed = 0;                   // an Ogg file of the bundle
    uint8_t compressed = 0;                 // Ogg data in memory
    uint8_t decompressOnLoad = 0;
    uint8_t freed = 0;                      // streams: destroyed, deleted once no channel plays it
    const uint8_t* compressedData = nullptr;
    int32_t compressedLength = 0;
    char* streamPath = nullptr;             // owned, resolved on first use
    float length = 0.0f;                    // seconds; unknown while <= 0
    int32_t sampleRate = 0;
    int32_t channels = 1;
    int64_t totalSamples = 0;
    float trackStart = 0.0f;                // seconds into the sound where the next play starts
    int32_t group = 0;
    int32_t queueDataType = 0;
    int32_t queueChannels = 0;
    CAudioVoice* queueVoice = nullptr;
    uint8_t singleVoice = 0;                // play queues: never more than one voice

    bool IsStreamPlayed() const { return streamed || compressed; }
};

// One playing instance of a sound on one mixer source.
struct CAudioVoice {
    uint8_t loop = 0;
    uint8_t active = 0;
    int32_t stopCountdown = 0;              // 1..3 while a soft stop runs
    uint8_t streamPlayed = 0;
    uint8_t ended = 0;                      // hard-stopped; a stream-played voice waits for its reset
    int32_t sourceIndex = -1;
    int32_t id = 0;
    int32_t soundId = 0;
    float priority = 1.0f;
    float pitch = 1.0f;
    float gain = 1.0f;
    int32_t syncGroup = -1;
    uint32_t listenerMask = 1;
    float fadeStartGain = 0.0f;
    float fadeTargetGain = 0.0f;
    int64_t fadeStartTime = 0;
    int64_t fadeEndTime = 0;
    CAudioEmitter* emitter = nullptr;
    uint8_t interrupted = 0;                // paused by an audio-session interruption
};

// A growable table of records; the slot index is what game code holds.
template <typename T>
struct CAudioTable {
    T** items = nullptr;
    int32_t count = 0;

    T* At(int64_t index) const { return index >= 0 && index < count ? items[index] : nullptr; }
    // Grows by `step` slots (new ones null) and answers the first of them.
    int32_t Grow(int32_t step);
    // The first null slot, else a new one at the end (grown by `step`).
    int32_t FreeSlot(int32_t step);
    void Release();                         // frees the slot array (not the records)
};

// The engine state. One instance.
struct CAudioEngine {
    uint8_t newAudio = 0;                   // from the data file's options
    uint8_t audioOff = 0;                   // "-noaudio"
    uint8_t suspended = 0;
    VIZedeVU::ALuint* sources = nullptr;
    int32_t channelCount = 0;
    int32_t maxVoices = 127;
    CAudioVoice** voices = nullptr;
    int32_t voiceCount = 0;
    int32_t voiceCapacity = 0;
    int32_t nextVoiceId = AUDIO_VOICE_BASE + 1;
    uint32_t defaultListenerMask = 1;
    int32_t falloffModel = 0;
    CAudioListener* listener = nullptr;
    CAudioSound** sounds = nullptr;         // data-file sounds; a null slot is no sound
    char** names = nullptr;
    int32_t soundCount = 0;
    CAudioTable<CAudioSound> bufferSounds;
    CAudioTable<CAudioSound> queues;
    CAudioTable<CAudioSound> streams;
    SoundHardware* legacy = nullptr;
};

extern CAudioEngine g_Audio;

// The developer views (the debug overlay draws them while its audio flags are on): the mixer's
// sources and buffer queues, and the sync group chosen with audio_sync_group_debug.
void Audio_DrawDebugOverlay();
void Audio_StreamDebugInfo();

// ---- Records ----

CAudioSound* Audio_NewSound();
void Audio_FreeSound(CAudioSound* sound);   // file name, stream path and mixer buffer go with it
// The engine clock (microseconds): the mixer's, so tests drive both with one clock.
int64_t Audio_Now();
// Whether the sound engine runs: the new audio system is in use and audio is on.
bool Audio_InUse();

// ---- Errors ----

// Reads the mixer's error; when set, logs "OpenAL error: %d (%s)\n" with the tag (on `log`: a
// background thread passes its own). True on error.
bool Audio_CheckError(const char* tag, CConsole& log = g_DebugConsole);
// The same with a text of its own, given the error code as its argument.
bool Audio_CheckErrorText(const char* text);

// ---- Asynchronous events ----

// Posts other event n with a new map of the values (a text when `text` is set, else the real) to the
// asynchronous event queue; with a binary buffer, the queue releases it once the event has run.
struct AudioEventValue {
    const char* key;
    double real;
    const char* text;
};
void Audio_PostEvent(int32_t event, const AudioEventValue* values, int32_t count, int32_t buffer = -1);
// The last step of game preparation: event 75 telling the game that audio is available.
void Audio_PostSystemStatus();

// ---- Start-up, shut-down, channels ----

void Audio_SetNewAudioSystem(bool on);
void Audio_Init(SoundHardware* legacy);
void Audio_CreateSources(int32_t count);
void Audio_SetChannelCount(int32_t count);
void Audio_Quit();
// Returns every table and setting to its state at program start (end of a game, tests).
void Audio_Free();
void Audio_Suspend();
void Audio_Resume();
void Audio_PauseAll();
void Audio_ResumeAll();
void Audio_LegacyPauseAll();
void Audio_LegacyResumeAll();
// Audio-session interruption: pauses what plays; the end resumes only what the interruption paused.
void Audio_InterruptionBegin();
void Audio_InterruptionEnd();

// ---- Lookups ----

bool Audio_IsVoiceId(int32_t id);
// The sound an id names: data-file, buffer, queue or stream table; null for nothing.
CAudioSound* Audio_GetSound(int32_t id);
bool Audio_IsQueueId(int32_t id);
// The first active voice with no stop countdown that carries the id.
CAudioVoice* Audio_FindVoice(int32_t id);
// The mixer source of a voice, 0 for none.
VIZedeVU::ALuint Audio_VoiceSource(const CAudioVoice* voice);
// The source state of a voice's source (AL_INITIAL when it has none).
VIZedeVU::ALint Audio_VoiceSourceState(const CAudioVoice* voice);

// ---- Voices ----

CAudioVoice* Audio_AllocVoice(int32_t soundId, float priority);
int32_t Audio_StartVoice(CAudioSound* sound, CAudioVoice* voice);
void Audio_StopVoice(CAudioVoice* voice, bool hard);
void Audio_ResetVoice(CAudioVoice* voice);
bool Audio_VoiceIsPlaying(const CAudioVoice* voice);
void Audio_PauseVoice(CAudioVoice* voice);
void Audio_ResumeVoice(CAudioVoice* voice);
// The common first steps of every play: fills a freshly allocated voice.
void Audio_SetUpVoice(CAudioVoice* voice, int32_t soundId, bool loop, float priority);
// The "%s: Audio Group %d is not loaded\n" check; true when the sound may play.
bool Audio_GroupReady(int32_t soundId, const CAudioSound* sound);
// The sound a play names; null, with "Error: no sound exists for soundid %d\n" logged, for none.
CAudioSound* Audio_SoundToPlay(int32_t id);
// A voice heard where the listener is: the default listener mask, and its source placed on the
// listener, relative to it and still, with the sound's gain and pitch.
void Audio_PlaceAtListener(CAudioVoice* voice, const CAudioSound* sound);

// ---- Plays, stops, pauses by id ----

int32_t Audio_PlaySoundSimple(int32_t id, int32_t loop, float priority);
void Audio_StopSound(int32_t id);
void Audio_StopAll(bool hard);
void Audio_PauseSound(int32_t id);
void Audio_ResumeSound(int32_t id);

void Audio_Tick();

// ---- Sound data from the game data file ----

bool Audio_Load(const DataFileSound* entries, uint32_t count);
bool AudioGroup_Load(const char* const* names, uint32_t count);
// Attaches AUDO entries to the sounds of a group (0: the data file's own chunk).
bool Audio_WAVs(const DataFileAudio* entries, uint32_t count, int32_t groupId);
void Audio_Prepare();
// Makes one sound playable; its lines go to `log` (the loader thread of a group passes its own).
void Audio_PrepareSound(CAudioSound* sound, int32_t groupId, CConsole& log = g_DebugConsole);
int32_t Audio_FindByName(const char* name);
int32_t Audio_GetSoundCount();
const char* Audio_GetSoundNameAt(int32_t index);

// ---- Gain, pitch, position and queries ----

bool Audio_SoundExists(int32_t id);
bool Audio_IsPlaying(int32_t id);
bool Audio_IsPaused(int32_t id);
int32_t Audio_GetType(int32_t id);
const char* Audio_GetName(int32_t id);
void Audio_SoundGain(int32_t id, float gain, int32_t milliseconds);
float Audio_GetSoundGain(int32_t id);
void Audio_UpdateVoiceGain(CAudioVoice* voice);
void Audio_UpdateSoundGain(int32_t soundId);
void Audio_SoundPitch(int32_t id, float pitch);
float Audio_GetSoundPitch(int32_t id);
float Audio_SoundLength(int32_t id);
void Audio_SetTrackPos(int32_t id, float seconds);
float Audio_GetTrackPos(int32_t id);
// Moves a fade on to `now`: the gain reached, and the fade ended once past its end.
void Audio_AdvanceFade(float& gain, float startGain, float targetGain, int64_t startTime, int64_t& endTime, int64_t now);
