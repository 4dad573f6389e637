// Ogg Vorbis streaming: the stream threads, their channels and commands, stream headers, whole decoding
// and the per-frame housekeeping.
#include "engine/Sound/Sound_Ogg.h"

#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_Timing.h"
#include "engine/Sound/Sound_Memory.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Convert.h"
#include "platform/host/Host_Paths.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

using namespace VIZedeVU;

COggAudio g_OggAudio;
std::atomic<bool> g_OggSuspended{false};
bool g_OggManualPasses = false;

namespace {

size_t MemoryRead(void* destination, size_t size, size_t count, void* source)
{
    OggMemory* m = static_cast<OggMemory*>(source);
    if (!m->data || m->position >= m->length)
        return 0;
    const uint64_t wanted = static_cast<uint64_t>(size) * count;
    const uint64_t left = m->length - m->position;
    const size_t n = static_cast<size_t>(wanted < left ? wanted : left);
    std::memcpy(destination, m->data + m->position, n);
    m->position += static_cast<uint32_t>(n);
    return n;
}

int MemorySeek(void* source, ogg_int64_t offset, int whence)
{
    OggMemory* m = static_cast<OggMemory*>(source);
    int64_t position;
    switch (whence) {
    case SEEK_SET: position = offset; break;
    case SEEK_CUR: position = static_cast<int64_t>(m->position) + offset; break;
    case SEEK_END: position = static_cast<int64_t>(m->length) + offset; break;
    default: return -1;
    }
    if (position < 0)
        return -1;
    if (position > static_cast<int64_t>(m->length)) {
        m->position = m->length;
        return -1;
    }
    m->position = static_cast<uint32_t>(position);
    return 0;
}

int MemoryClose(void*)
{
    return 0;
}

long MemoryTell(void* source)
{
    return static_cast<long>(static_cast<OggMemory*>(source)->position);
}

// A stream format the mixer can play from 16-bit blocks: mono or stereo at a positive rate.
bool UsableFormat(const vorbis_info* info)
{
    return info && info->channels >= 1 && info->channels <= 2 && info->rate >= 1 && info->rate <= INT32_MAX;
}

ALenum FormatOf(const vorbis_info* info)
{
    return info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

} // namespace

const ov_callbacks g_OggMemoryCallbacks = {MemoryRead, MemorySeek, MemoryClose, MemoryTell};

bool Audio_ResolveStreamPath(CAudioSound* sound)
{
    if (!sound)
        return false;
    if (sound->streamPath)
        return true;
    char path[1024];
    if (!sound->fileName || LoadSave_BundlePath(path, sizeof path, sound->fileName) != 0 || !Host_IsReadableFile(path))
        return false;
    sound->streamPath = Audio_CopyText(path);
    return true;
}

// ---- Workers: log, thread, passes ----

COggWorker::COggWorker()
{
    m_thread.mutex = &m_termMutex;
}

void COggWorker::Log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    m_log.OutputList(format, args);
    va_end(args);
}

bool COggWorker::FlushLog(int32_t index)
{
    return m_log.Flush(index);
}

bool COggWorker::StartThread(const char* name, int priority)
{
    if (g_OggManualPasses) {
        m_hasThread = false;
        return true;
    }
    m_hasThread = m_thread.Start(Run, this, name, priority);
    return m_hasThread;
}

void COggWorker::QuitThread()
{
    {
        CMutexLock hold(lock);
        quitRequest = true;
    }
    if (m_hasThread) {
        m_thread.Join();
        m_hasThread = false;
        return;
    }
    // Without a thread the quit is one more pass, run here.
    while (Pass() != OGG_PASS_QUIT) {
    }
}

bool COggWorker::SuspendedPass()
{
    if (!g_OggSuspended.load()) {
        suspended = false;
        return false;
    }
    suspended = true;
    // A quit still gets through: shut-down during a suspension must not wait forever.
    CMutexLock hold(lock);
    return !quitRequest;
}

void COggWorker::StopSource(ALuint source)
{
    alSourceStop(source);
    ALint queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    for (ALint i = 0; i < queued; i++) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
    }
}

void COggWorker::Run(CThread* thread)
{
    COggWorker* worker = static_cast<COggWorker*>(thread->userData);
    for (;;) {
        const int64_t start = Timing_Time();
        const int result = worker->Pass();
        if (result == OGG_PASS_QUIT)
            break;
        if (result == OGG_PASS_AGAIN)
            continue;
        const int64_t elapsed = (Timing_Time() - start) / 1000;
        if (16 - elapsed > 0)
            Thread_Sleep(static_cast<int>(16 - elapsed));
    }
}

// ---- Channels ----

void SOggChannel::Init(ALuint sourceName)
{
    source = sourceName;
    Audio_CheckError("SOggChannel before alGenBuffers");
    alGenBuffers(2, buffers);
    Audio_CheckError("SOggChannel alGenBuffers");
    buffersMade = true;
    decodeMemory = static_cast<uint8_t*>(MEM_ALLOC(2 * OGG_HALF_BYTES));
}

void SOggChannel::Close()
{
    if (buffersMade) {
        alDeleteBuffers(2, buffers);
        buffersMade = false;
    }
    MEM_FREE(decodeMemory);
    decodeMemory = nullptr;
    CloseDecoder();
}

void SOggChannel::RequestPlay(CAudioSound* playSound, bool loop, uint32_t mask, float startSeconds)
{
    command = loop ? (OGG_CMD_PLAY | OGG_CMD_LOOP) : OGG_CMD_PLAY;
    listenerMask = mask;
    if (startSeconds > 0.0f) {
        pendingStart = startSeconds;
        command |= OGG_CMD_SEEK;
    } else {
        pendingStart = 0.0f;
    }
    pendingSound = playSound;
    busy = 1;
    finishedBuffers = 0;
}

uint8_t SOggChannel::TakeCommand()
{
    const uint8_t taken = command;
    command = 0;
    sound = pendingSound;
    startPosition = Real_ToInt32(static_cast<double>(pendingStart) * 1000.0);
    return taken;
}

void SOggChannel::CloseDecoder()
{
    if (decoderOpen)
        ov_clear(&decoder);
    decoderOpen = false;
    format = nullptr;
}

bool SOggChannel::Open(CAudioSound* openSound, COggWorker& log)
{
    CloseDecoder();
    if (!openSound)
        return false;
    if (openSound->streamed) {
        const char* path = openSound->streamPath;
        FILE* file = path ? std::fopen(path, "rb") : nullptr;
        if (!file) {
            log.Log("Could not open Ogg file %s\n", path ? path : (openSound->fileName ? openSound->fileName : ""));
            return false;
        }
        int result = ov_open(file, &decoder, nullptr, 0);
        if (result < 0) {
            std::fclose(file);
            log.Log("ov_open error %d\n", result);
            return false;
        }
    } else {
        memory = OggMemory{openSound->compressedData, static_cast<uint32_t>(openSound->compressedLength > 0 ? openSound->compressedLength : 0), 0};
        int result = ov_open_callbacks(&memory, &decoder, nullptr, 0, g_OggMemoryCallbacks);
        if (result < 0) {
            log.Log("ov_open_callbacks error %d\n", result);
            return false;
        }
    }
    decoderOpen = true;
    format = ov_info(&decoder, -1);
    if (!UsableFormat(format)) {
        log.Log("Ogg stream of %d channels at %ld Hz not supported\n", format ? format->channels : 0,
                format ? format->rate : 0L);
        CloseDecoder();
        return false;
    }
    return true;
}

int32_t SOggChannel::Decode(bool looping, COggWorker& log)
{
    if (!decoderOpen)
        return 0;
    char* out = reinterpret_cast<char*>(CurrentHalf());
    int32_t got = 0;
    bool rewound = false;
    while (got < OGG_HALF_BYTES) {
        int link = 0;
        long n = ov_read(&decoder, out + got, OGG_HALF_BYTES - got, &link);
        if (n == 0) {
            // A rewind that yields nothing again is an empty stream: stop rather than spin.
            if (!looping || rewound)
                break;
            int error = ov_raw_seek(&decoder, 0);
            if (error != 0) {
                log.Log("ov_raw_seek error %d\n", error);
                break;
            }
            rewound = true;
            continue;
        }
        if (n < 0) {
            log.Log("ov_read error: %d\n", static_cast<int>(n));
            return 0;
        }
        got += static_cast<int32_t>(n);
        rewound = false;
    }
    return got;
}

int32_t SOggChannel::FillBuffer(ALuint buffer, bool looping, COggWorker& log)
{
    const int32_t bytes = Decode(looping, log);
    if (bytes > 0)
        alBufferData(buffer, FormatOf(format), CurrentHalf(), bytes, static_cast<ALsizei>(format->rate));
    half ^= 1;
    return bytes;
}

// ---- Stream threads ----

COggThread::~COggThread()
{
    Quit();
}

bool COggThread::Start(int32_t firstSource, int32_t stride, int32_t count)
{
    if (count < 1 || int64_t(stride) * (count - 1) + firstSource >= g_Audio.channelCount) {
        started = false;
        return false;
    }
    firstSourceIndex = firstSource;
    channelCount = count;
    channels = Audio_NewRecords<SOggChannel>(count);
    for (int32_t k = 0; k < count; k++) {
        channels[k].sourceIndex = firstSource + k * stride;
        channels[k].Init(g_Audio.sources[channels[k].sourceIndex]);
    }
    m_commands = static_cast<uint8_t*>(MEM_ALLOC(static_cast<size_t>(count)));
    quitRequest = false;
    if (!StartThread("OggThread", 2)) {
        DebugOutput("Error %d creating ogg thread\n", m_thread.creationError);
        FreeChannels();
        started = false;
        return false;
    }
    started = true;
    return true;
}

void COggThread::FreeChannels()
{
    for (int32_t k = 0; k < channelCount; k++)
        channels[k].Close();
    Audio_FreeRecords(channels, channelCount);
    MEM_FREE(m_commands);
    channels = nullptr;
    m_commands = nullptr;
    channelCount = 0;
}

void COggThread::Play(int32_t channel, CAudioSound* sound, bool loop, uint32_t listenerMask, float startSeconds)
{
    SOggChannel& c = channels[channel];
    {
        CMutexLock hold(lock);
        c.RequestPlay(sound, loop, listenerMask, startSeconds);
    }
    alBufferName(c.buffers[0], sound->fileName);
    alBufferName(c.buffers[1], sound->fileName);
}

void COggThread::Stop(int32_t channel)
{
    CMutexLock hold(lock);
    channels[channel].command = OGG_CMD_STOP;
}

void COggThread::Seek(int32_t channel, float seconds)
{
    CMutexLock hold(lock);
    channels[channel].command |= OGG_CMD_SEEK;
    channels[channel].pendingStart = seconds;
}

void COggThread::SetPaused(int32_t channel, bool on)
{
    CMutexLock hold(lock);
    uint8_t& command = channels[channel].command;
    if (command & OGG_CMD_PLAY)
        command = on ? (command | OGG_CMD_PAUSED) : (command & ~OGG_CMD_PAUSED);
}

void COggThread::Quit()
{
    if (!started)
        return;
    QuitThread();
    FreeChannels();
    started = false;
}

void COggThread::StopChannel(SOggChannel& c)
{
    StopSource(c.source);
    c.CloseDecoder();
    c.state = OGG_IDLE;
    c.finishedBuffers = 0;
}

void COggThread::ClearBusy(SOggChannel& c)
{
    CMutexLock hold(lock);
    c.busy = 0;
}

void COggThread::ReleaseChannel(SOggChannel& c)
{
    StopChannel(c);
    ClearBusy(c);
}

bool COggThread::Prime(SOggChannel& c, bool looping)
{
    c.half = 0;
    if (c.FillBuffer(c.buffers[0], looping, *this) == 0)
        return false;
    const bool second = c.FillBuffer(c.buffers[1], looping, *this) > 0;
    alSourceQueueBuffers(c.source, second ? 2 : 1, c.buffers);
    return true;
}

int COggThread::Pass()
{
    if (SuspendedPass())
        return OGG_PASS_SLEEP;

    bool quit;
    {
        CMutexLock hold(lock);
        quit = quitRequest;
        for (int32_t k = 0; k < channelCount; k++)
            m_commands[k] = channels[k].TakeCommand();
    }
    if (quit) {
        for (int32_t k = 0; k < channelCount; k++) {
            if (channels[k].state != OGG_IDLE)
                StopChannel(channels[k]);
            ClearBusy(channels[k]);
        }
        return OGG_PASS_QUIT;
    }

    for (int32_t k = 0; k < channelCount; k++) {
        SOggChannel& c = channels[k];
        const uint8_t command = m_commands[k];
        if (command == 0 && c.state == OGG_IDLE)
            continue;
        const bool play = (command & OGG_CMD_PLAY) != 0;
        const bool stop = !play && (command & OGG_CMD_STOP) != 0;
        if ((stop || play) && c.state != OGG_IDLE)
            StopChannel(c);
        if (stop) {
            ClearBusy(c);
            continue;
        }
        if (play) {
            // A stream that cannot be opened lets its channel go, so its voice is returned.
            if (!c.Open(c.sound, *this)) {
                ClearBusy(c);
                continue;
            }
            c.state = (command & OGG_CMD_LOOP) ? OGG_LOOPING : OGG_PLAYING;
            c.finishedBuffers = 0;
            alSourcei(c.source, AL_BUFFER, 0);
            if (ALenum error = alGetError())
                Log("AL Error %x detaching buffer", error);
            alSourcei(c.source, AL_LOOPING, 0);
            if (ALenum error = alGetError())
                Log("AL Error %x set looping to false", error);
            if ((command & OGG_CMD_SEEK) && c.startPosition > 0)
                ov_time_seek(&c.decoder, c.startPosition.load());
            if (!Prime(c, c.state == OGG_LOOPING)) {
                ReleaseChannel(c);
                continue;
            }
            alSetPlayListenerMask(c.listenerMask);
            alSourcePlay(c.source);
        } else if ((command & OGG_CMD_SEEK) && c.state != OGG_IDLE) {
            ALint was = AL_INITIAL;
            alGetSourcei(c.source, AL_SOURCE_STATE, &was);
            StopSource(c.source);
            c.finishedBuffers = 0;
            ov_time_seek(&c.decoder, c.startPosition.load());
            if (!Prime(c, c.state == OGG_LOOPING)) {
                ReleaseChannel(c);
                continue;
            }
            alSourcePlay(c.source);
            alSourcef(c.source, AL_SAMPLE_OFFSET, 0.0f);
            if (was == AL_PAUSED)
                alSourcePause(c.source);
        }
        if (c.state == OGG_IDLE)
            continue;

        ALint processed = 0;
        alGetSourcei(c.source, AL_BUFFERS_PROCESSED, &processed);
        for (ALint i = 0; i < processed; i++) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(c.source, 1, &buffer);
            c.finishedBuffers++;
            if (c.FillBuffer(buffer, c.state == OGG_LOOPING, *this) == 0)
                c.state = OGG_DRAINING;
            else
                alSourceQueueBuffers(c.source, 1, &buffer);
        }
        ALint state = AL_INITIAL;
        alGetSourcei(c.source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            if (c.state == OGG_DRAINING) {
                ReleaseChannel(c);
            } else {
                alSourcePlay(c.source);
            }
        }
    }
    return OGG_PASS_SLEEP;
}

// ---- The stream player ----

void COggAudio::Init(int32_t threads_, int32_t sourceCount)
{
    if (threads)
        Quit();
    threadCount = threads_ > 0 ? threads_ : 1;
    channelCount = threadCount * (sourceCount / threadCount);
    threads = Audio_NewRecords<COggThread>(threadCount);
    syncCapacity = OGG_SYNC_GROWTH;
    syncUsed = 0;
    syncGroups = static_cast<COggSyncGroup**>(MEM_ALLOC(sizeof(COggSyncGroup*) * OGG_SYNC_GROWTH));
    debugGroup = -1;
}

bool COggAudio::Locate(int32_t sourceIndex, COggThread*& thread, int32_t& channel, bool start)
{
    if (!threads || threadCount <= 0 || sourceIndex < 0 || sourceIndex >= channelCount)
        return false;
    const int32_t perThread = channelCount / threadCount;
    thread = &threads[sourceIndex % threadCount];
    channel = sourceIndex / threadCount;
    if (!thread->started) {
        if (!start || !thread->Start(sourceIndex % threadCount, threadCount, perThread))
            return false;
    }
    return channel < thread->channelCount;
}

int32_t COggAudio::PlaySound(int32_t sourceIndex, CAudioSound* sound, bool loop, uint32_t listenerMask, int32_t syncGroup,
                             float startSeconds)
{
    if (!sound)
        return -1;
    if (sound->streamed && !sound->streamPath) {
        DebugOutput("COggAudio::PlaySound- could not find audio file for sound %s\n",
                    sound->fileName ? sound->fileName : "");
        return -1;
    }
    if (syncGroup == -1) {
        COggThread* thread = nullptr;
        int32_t channel = 0;
        if (!Locate(sourceIndex, thread, channel, true))
            return -1;
        thread->Play(channel, sound, loop, listenerMask, startSeconds);
        return channel;
    }
    COggSyncGroup* group = GetSyncGroup(syncGroup);
    return group ? group->AddSound(sound, loop, listenerMask, startSeconds) : 0;
}

void COggAudio::StopSound(int32_t sourceIndex)
{
    COggThread* thread = nullptr;
    int32_t channel = 0;
    if (Locate(sourceIndex, thread, channel, false))
        thread->Stop(channel);
}

void COggAudio::SetTrackPosition(int32_t sourceIndex, float seconds)
{
    COggThread* thread = nullptr;
    int32_t channel = 0;
    if (Locate(sourceIndex, thread, channel, false))
        thread->Seek(channel, seconds);
}

namespace {

// A stream's pause or resume: a source that plays (or is paused) is paused (or played) at once; one
// that has not started yet carries the mark into its play command.
void SetStreamPaused(COggAudio& audio, int32_t sourceIndex, bool on)
{
    COggThread* thread = nullptr;
    int32_t channel = 0;
    if (!audio.Locate(sourceIndex, thread, channel, false))
        return;
    const ALuint source = thread->channels[channel].source;
    const ALint from = on ? AL_PLAYING : AL_PAUSED;
    const ALint to = on ? AL_PAUSED : AL_PLAYING;
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == from)
        (on ? alSourcePause : alSourcePlay)(source);
    else if (state != to)
        thread->SetPaused(channel, on);
}

} // namespace

void COggAudio::PauseSound(int32_t sourceIndex)
{
    SetStreamPaused(*this, sourceIndex, true);
}

void COggAudio::ResumeSound(int32_t sourceIndex)
{
    SetStreamPaused(*this, sourceIndex, false);
}

SOggChannel* COggAudio::FindChannel(int32_t sourceIndex, int32_t syncGroup)
{
    if (syncGroup == -1) {
        COggThread* thread = nullptr;
        int32_t channel = 0;
        return Locate(sourceIndex, thread, channel, false) ? &thread->channels[channel] : nullptr;
    }
    COggSyncGroup* group = GetSyncGroup(syncGroup);
    if (!group)
        return nullptr;
    for (int32_t k = 0; k < group->memberCount && k < group->memberCapacity; k++)
        if (group->members[k].sourceIndex == sourceIndex)
            return &group->members[k];
    return nullptr;
}

void COggAudio::ReadStreamInfo(CAudioSound* sound)
{
    if (!sound)
        return;
    OggVorbis_File decoder;
    OggMemory memory;
    if (sound->streamed) {
        if (!Audio_ResolveStreamPath(sound)) {
            char tried[1024];
            LoadSave_BundlePath(tried, sizeof tried, sound->fileName);
            DebugOutput("can't find file for %s at %s\n", sound->fileName ? sound->fileName : "", tried);
            return;
        }
        FILE* file = std::fopen(sound->streamPath, "rb");
        if (!file)
            return;
        if (ov_open(file, &decoder, nullptr, 0) < 0) {
            std::fclose(file);
            return;
        }
    } else if (sound->compressed || sound->decompressOnLoad) {
        memory = OggMemory{sound->compressedData, static_cast<uint32_t>(sound->compressedLength > 0 ? sound->compressedLength : 0), 0};
        if (ov_open_callbacks(&memory, &decoder, nullptr, 0, g_OggMemoryCallbacks) < 0)
            return;
    } else {
        return;
    }
    const ogg_int64_t total = ov_pcm_total(&decoder, -1);
    const vorbis_info* info = ov_info(&decoder, -1);
    if (info && info->rate > 0 && info->rate <= INT32_MAX) {
        // A stream whose length cannot be told (an error code in place of the total) has length 0.
        sound->length = total < 0 ? 0.0f : static_cast<float>(static_cast<double>(total) / static_cast<double>(info->rate));
        sound->sampleRate = static_cast<int32_t>(info->rate);
        sound->channels = info->channels;
        sound->totalSamples = total;
    }
    ov_clear(&decoder);
}

void COggAudio::Tick(CAudioVoice** voices, int32_t voiceCount)
{
    for (int32_t t = 0; t < threadCount; t++) {
        COggThread& thread = threads[t];
        if (!thread.started)
            continue;
        thread.FlushLog(thread.firstSourceIndex);
        for (int32_t k = 0; k < thread.channelCount; k++) {
            SOggChannel& c = thread.channels[k];
            if (c.sourceIndex >= voiceCount)
                break;
            bool busy;
            {
                CMutexLock hold(thread.lock);
                busy = c.busy != 0;
            }
            CAudioVoice* v = voices[c.sourceIndex];
            if (v->active && v->streamPlayed && !busy)
                Audio_ResetVoice(v);
        }
    }

    for (int32_t slot = g_Audio.streams.count - 1; slot >= 0; slot--) {
        CAudioSound* stream = g_Audio.streams.items[slot];
        if (!stream || !stream->freed)
            continue;
        bool inUse = false;
        for (int32_t t = 0; t < threadCount && !inUse; t++) {
            COggThread& thread = threads[t];
            CMutexLock hold(thread.lock);
            for (int32_t k = 0; k < thread.channelCount && !inUse; k++)
                inUse = thread.channels[k].Holds(stream);
        }
        for (int32_t i = 0; i < syncUsed && !inUse; i++) {
            COggSyncGroup* group = syncGroups[i];
            if (!group)
                continue;
            CMutexLock hold(group->lock);
            for (int32_t k = 0; k < group->memberCapacity && !inUse; k++)
                inUse = group->members[k].Holds(stream);
        }
        if (!inUse) {
            Audio_FreeSound(stream);
            g_Audio.streams.items[slot] = nullptr;
        }
    }

    for (int32_t i = 0; i < syncUsed; i++) {
        COggSyncGroup* group = syncGroups[i];
        if (!group)
            continue;
        group->FlushLog(group->groupIndex);
        if (group->IsFinished())
            DestroySyncGroup(i);
    }
}

void COggAudio::Suspend()
{
    g_OggSuspended = true;
    for (int32_t t = 0; t < threadCount; t++) {
        COggThread& thread = threads[t];
        if (!thread.started)
            continue;
        while (thread.ThreadRunning() && !thread.suspended.load())
            Thread_Sleep(1);
        DebugOutput("Ogg thread %d suspended\n", thread.firstSourceIndex);
    }
}

void COggAudio::Resume()
{
    g_OggSuspended = false;
}

void COggAudio::Quit()
{
    for (int32_t t = 0; t < threadCount; t++)
        threads[t].Quit();
    Audio_FreeRecords(threads, threadCount);
    threads = nullptr;
    for (int32_t i = 0; i < syncUsed; i++)
        DestroySyncGroup(i);
    MEM_FREE(syncGroups);
    syncGroups = nullptr;
    syncCapacity = syncUsed = 0;
    threadCount = channelCount = 0;
    debugGroup = -1;
}

// ---- Whole decoding ----

ALuint DecompressOgg(CAudioSound* sound, CConsole& log)
{
    if (!sound || !sound->compressedData || sound->compressedLength <= 0)
        return 0;
    const char* name = sound->fileName ? sound->fileName : "";
    log.Output("Decoding ogg %s ...\n", name);
    OggMemory memory{sound->compressedData, static_cast<uint32_t>(sound->compressedLength), 0};
    OggVorbis_File decoder;
    int result = ov_open_callbacks(&memory, &decoder, nullptr, 0, g_OggMemoryCallbacks);
    if (result < 0) {
        log.Output("Error %d opening ogg stream for %s\n", result, name);
        return 0;
    }
    const vorbis_info* info = ov_info(&decoder, -1);
    const int64_t total = ov_pcm_total(&decoder, -1);
    // Sizes come from the stream: a negative total, more than 2 channels or a block beyond what a
    // buffer can hold are refused rather than trusted.
    if (!UsableFormat(info) || total <= 0) {
        log.Output("Error %d opening ogg stream for %s\n", OV_EINVAL, name);
        ov_clear(&decoder);
        return 0;
    }
    const int64_t size = (info->channels == 1 ? 2 : 4) * total;
    uint8_t* block = size <= INT32_MAX ? static_cast<uint8_t*>(MEM_ALLOC(static_cast<size_t>(size))) : nullptr;
    if (!block) {
        log.Output("ERROR: failed to allocate buffer of %lld bytes for sound %s\n", static_cast<long long>(size), name);
        ov_clear(&decoder);
        return 0;
    }
    int64_t decoded = 0;
    while (decoded < size) {
        int link = 0;
        long n = ov_read(&decoder, reinterpret_cast<char*>(block + decoded), static_cast<int>(size - decoded), &link);
        if (n == 0)
            break;
        if (n < 0) {
            log.Output("ov_read error: %d\n", static_cast<int>(n));
            break;
        }
        decoded += n;
    }
    if (decoded != size)
        log.Output("Ogg unexpected decompressed size: %d (expected: %d)\n", static_cast<int>(decoded), static_cast<int>(size));
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (decoded > 0)
        alBufferDataStatic(buffer, FormatOf(info), block, static_cast<ALsizei>(decoded), static_cast<ALsizei>(info->rate));
    const bool failed = Audio_CheckError("DecompressOgg: alBufferData", log) || decoded == 0;
    ov_clear(&decoder);
    if (failed) {
        alDeleteBuffers(1, &buffer);
        MEM_FREE(block);
        return 0;
    }
    // The buffer refers to the block without a copy and frees it with itself.
    alBufferOwnData(buffer);
    return buffer;
}
