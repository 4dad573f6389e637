// Ogg Vorbis playback: the stream threads and their channels, sync groups, stream headers and whole
// decoding into one mixer buffer.
#pragma once

#include "engine/Platform/Platform_Thread.h"
#include "engine/Sound/Sound_Audio.h"
#include "engine/Sound/Sound_ThreadLog.h"

#include <tremor/ivorbisfile.h>

#include <atomic>
#include <cstdint>

// Bytes of 16-bit samples per stream buffer (half of a channel's decode memory).
constexpr int32_t OGG_HALF_BYTES = 16384;
// Slots the sync group table grows by.
constexpr int32_t OGG_SYNC_GROWTH = 8;

// Channel states.
enum : int32_t { OGG_IDLE = 0, OGG_PLAYING = 1, OGG_LOOPING = 2, OGG_DRAINING = 3 };
// Command bits: play, loop, pause-on-start mark, seek; 8 alone is stop.
enum : uint8_t { OGG_CMD_PLAY = 1, OGG_CMD_LOOP = 2, OGG_CMD_PAUSED = 4, OGG_CMD_STOP = 8, OGG_CMD_SEEK = 0x10 };
enum { OGG_PASS_QUIT = 0, OGG_PASS_SLEEP = 1, OGG_PASS_AGAIN = 2 };

// Something that owns Ogg channels and a thread: a log for the main thread to print, a lock and the
// one-pass loop. With manual passes set no thread is created: the owner's caller runs Pass itself.
class COggWorker {
public:
    COggWorker();
    virtual ~COggWorker() = default;
    COggWorker(const COggWorker&) = delete;
    COggWorker& operator=(const COggWorker&) = delete;

    // Appends a line (at most 255 characters) to the log text.
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Prints and empties the log with "(%d): " and the index in front; answers whether it printed.
    bool FlushLog(int32_t index);
    // One pass of the thread's loop: OGG_PASS_SLEEP, OGG_PASS_AGAIN (no sleep), or OGG_PASS_QUIT once
    // the thread has quit and cleaned up.
    virtual int Pass() = 0;
    bool ThreadRunning() const { return m_thread.running; }

    CMutex lock{"OggMutex"};
    std::atomic<bool> suspended{false};
    bool started = false;
    bool quitRequest = false;              // under the lock

protected:
    bool StartThread(const char* name, int priority);
    // Requests the quit under the lock and waits for the thread (without one, runs its passes here).
    void QuitThread();
    // The opening of every pass: true while the engine is suspended and no quit is asked for, when
    // the pass does nothing.
    bool SuspendedPass();
    // Stops a mixer source and takes every buffer off its queue.
    static void StopSource(VIZedeVU::ALuint source);

    CAudioThreadLog m_log{lock};
    CThread m_thread;
    CMutex m_termMutex{"TermMutex"};

private:
    static void Run(CThread* thread);
    bool m_hasThread = false;
};

// Ogg data in memory read through the decoder's callbacks.
struct OggMemory {
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    uint32_t position = 0;
};
extern const ov_callbacks g_OggMemoryCallbacks;

// One Ogg stream on one mixer source (or, as a sync group member, on none).
struct SOggChannel {
    OggVorbis_File decoder;
    bool decoderOpen = false;
    vorbis_info* format = nullptr;
    uint8_t* decodeMemory = nullptr;         // two halves of OGG_HALF_BYTES
    int32_t half = 0;
    VIZedeVU::ALuint buffers[2] = {0, 0};
    bool buffersMade = false;
    VIZedeVU::ALuint source = 0;
    int32_t sourceIndex = -1;
    CAudioSound* sound = nullptr;
    CAudioSound* pendingSound = nullptr;     // under the owner's lock
    OggMemory memory;                        // the read position of an in-memory stream
    int32_t state = OGG_IDLE;
    uint8_t busy = 0;                        // under the owner's lock
    uint8_t command = 0;                     // under the owner's lock
    uint32_t listenerMask = 1;
    std::atomic<int32_t> finishedBuffers{0}; // read by the main thread's track position
    std::atomic<int32_t> startPosition{0};   // milliseconds
    float pendingStart = 0.0f;               // under the owner's lock
    float previousGain = 1.0f;
    int64_t streamLength = INT64_MAX;

    void Init(VIZedeVU::ALuint sourceName);
    void Close();
    // A play command for the owner's thread, given under the owner's lock.
    void RequestPlay(CAudioSound* playSound, bool loop, uint32_t mask, float startSeconds);
    // The thread's side, under the owner's lock: the command given since the last pass (then cleared),
    // with the sound and start position it names.
    uint8_t TakeCommand();
    // Whether the channel is busy with the stream, or about to be (under the owner's lock).
    bool Holds(const CAudioSound* stream) const { return busy && (sound == stream || pendingSound == stream); }
    // Opens the sound's stream (bundle file or memory); false, logged, on failure.
    bool Open(CAudioSound* openSound, COggWorker& log);
    void CloseDecoder();
    // Decodes up to one half into the current half; the bytes decoded, 0 at the end or on an error.
    int32_t Decode(bool looping, COggWorker& log);
    // Decodes one half into a mixer buffer; the bytes given to it. The half flips every time.
    int32_t FillBuffer(VIZedeVU::ALuint buffer, bool looping, COggWorker& log);
    uint8_t* CurrentHalf() { return decodeMemory + half * OGG_HALF_BYTES; }
};

// A thread serving the sources t, t + stride, t + 2 stride ...
class COggThread : public COggWorker {
public:
    ~COggThread() override;
    bool Start(int32_t firstSource, int32_t stride, int32_t count);
    void Play(int32_t channel, CAudioSound* sound, bool loop, uint32_t listenerMask, float startSeconds);
    void Stop(int32_t channel);
    void Seek(int32_t channel, float seconds);
    void SetPaused(int32_t channel, bool on);
    void Quit();
    int Pass() override;

    SOggChannel* channels = nullptr;
    int32_t channelCount = 0;
    int32_t firstSourceIndex = 0;

private:
    void StopChannel(SOggChannel& c);
    void ClearBusy(SOggChannel& c);
    // Stops the channel and lets it go, so that its voice is returned.
    void ReleaseChannel(SOggChannel& c);
    // Fills both buffers from the decoder's position and queues them; false when nothing decoded.
    bool Prime(SOggChannel& c, bool looping);
    void FreeChannels();

    uint8_t* m_commands = nullptr;
};

// Several Ogg sounds decoded, summed and played in lock-step on one source of the group's own.
class COggSyncGroup : public COggWorker {
public:
    ~COggSyncGroup() override;
    bool Start(int32_t index, int32_t threadCount, int32_t capacity);
    int32_t AddSound(CAudioSound* sound, bool loop, uint32_t listenerMask, float startSeconds);
    void Play();
    void Stop();
    void Pause();
    void Resume();
    void Quit();
    void Release();
    int Pass() override;
    bool IsFinished();

    SOggChannel* members = nullptr;
    int32_t memberCapacity = 0;
    int32_t memberCount = 0;
    int32_t groupIndex = 0;
    int64_t writtenPosition = 0;             // sample frames
    std::atomic<int64_t> nextPosition{0};    // read by the main thread's group position
    int32_t restarts = 0;
    bool counting = true;
    bool looping = false;
    std::atomic<bool> playing{false};
    VIZedeVU::ALuint groupBuffers[2] = {0, 0};
    VIZedeVU::ALuint groupSource = 0;
    int32_t currentHalf = 0;
    int32_t mixCount = 0;                    // members mixed since the last play request

    // Requests, under the lock.
    bool stopRequest = false, playRequest = false, pauseRequest = false, resumeRequest = false;
    bool finished = false;

private:
    void AfterLoop();
    void MixMembers(int32_t count, bool loop);
    int32_t DecodeAndMix(SOggChannel& member, bool loop);
    void CloseMember(SOggChannel& member);
    int16_t* Half(int32_t which) { return reinterpret_cast<int16_t*>(m_halves + which * OGG_HALF_BYTES); }
    int32_t FramesPerHalf() const;

    uint8_t* m_mixMemory = nullptr;
    uint8_t* m_halves = nullptr;
    uint8_t* m_commands = nullptr;
    VIZedeVU::ALenum m_format = 0;
    int32_t m_rate = 0;
    int32_t m_channels = 1;
};

class COggAudio {
public:
    void Init(int32_t threads, int32_t sourceCount);
    int32_t PlaySound(int32_t sourceIndex, CAudioSound* sound, bool loop, uint32_t listenerMask, int32_t syncGroup,
                      float startSeconds);
    void StopSound(int32_t sourceIndex);
    void SetTrackPosition(int32_t sourceIndex, float seconds);
    void PauseSound(int32_t sourceIndex);
    void ResumeSound(int32_t sourceIndex);
    SOggChannel* FindChannel(int32_t sourceIndex, int32_t syncGroup);
    void ReadStreamInfo(CAudioSound* sound);
    void Tick(CAudioVoice** voices, int32_t voiceCount);
    void Suspend();
    void Resume();
    void Quit();

    int32_t CreateSyncGroup(bool loop);
    void DestroySyncGroup(int32_t index);
    void PlaySyncGroup(int32_t index);
    void StopSyncGroup(int32_t index);
    void PauseSyncGroup(int32_t index);
    void ResumeSyncGroup(int32_t index);
    bool SyncGroupIsPlaying(int32_t index);
    double SyncGroupPosition(int32_t index);
    void SetDebugGroup(int32_t index) { debugGroup = index; }
    // The sync debug view of the selected group, in screen space with the debug font.
    void DrawSyncDebug();
    COggSyncGroup* GetSyncGroup(int32_t index);

    // The thread and local channel of a source index; false when it has none.
    bool Locate(int32_t sourceIndex, COggThread*& thread, int32_t& channel, bool start);

    COggThread* threads = nullptr;
    int32_t threadCount = 0;
    int32_t channelCount = 0;
    COggSyncGroup** syncGroups = nullptr;
    int32_t syncCapacity = 0;
    int32_t syncUsed = 0;
    int32_t debugGroup = -1;
};

extern COggAudio g_OggAudio;
// Set while the engine is suspended: every stream and sync thread pass does nothing.
extern std::atomic<bool> g_OggSuspended;
// Tests run the threads' passes by hand: no thread is created while this is set.
extern bool g_OggManualPasses;

// Decodes a sound's whole Ogg data into a new mixer buffer that owns the samples; 0 on failure. Its
// lines go to `log`.
VIZedeVU::ALuint DecompressOgg(CAudioSound* sound, CConsole& log = g_DebugConsole);
// Resolves a streamed sound's bundle path once; false when its file is not in the bundle.
bool Audio_ResolveStreamPath(CAudioSound* sound);
