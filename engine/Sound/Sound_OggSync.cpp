// Ogg sync groups: members decoded, summed with their gains and played in lock-step on one source.
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Sound/Sound_Memory.h"
#include "engine/Sound/Sound_Ogg.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Convert.h"

#include <cstring>

using namespace VIZedeVU;

namespace {

constexpr size_t kMixMemoryBytes = 2 * OGG_HALF_BYTES + 127;   // two halves on a 128-byte boundary

} // namespace

// ---- The group ----

COggSyncGroup::~COggSyncGroup()
{
    Quit();
    Release();
}

bool COggSyncGroup::Start(int32_t index, int32_t threadCount, int32_t capacity)
{
    (void)threadCount;
    memberCapacity = capacity > 0 ? capacity : 0;
    members = Audio_NewRecords<SOggChannel>(memberCapacity);
    for (int32_t k = 0; k < memberCapacity; k++)
        members[k].Init(0);
    writtenPosition = 0;
    groupIndex = index;
    m_mixMemory = static_cast<uint8_t*>(MEM_ALLOC(kMixMemoryBytes));
    m_halves = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(m_mixMemory) + 127) & ~uintptr_t(127));
    alGenSources(1, &groupSource);
    alSourcef(groupSource, AL_GAIN, 0.0f);
    alSourcei(groupSource, AL_DISTANCE_MODEL, 0);
    alSourcei(groupSource, AL_SOURCE_FLAT, 1);
    alGenBuffers(2, groupBuffers);
    currentHalf = 0;
    m_commands = static_cast<uint8_t*>(MEM_ALLOC(static_cast<size_t>(memberCapacity ? memberCapacity : 1)));
    quitRequest = false;
    if (!StartThread("Ogg Sync Thread", 0)) {
        DebugOutput("Error %d creating ogg thread\n", m_thread.creationError);
        Release();
        started = false;
        return false;
    }
    started = true;
    return true;
}

int32_t COggSyncGroup::AddSound(CAudioSound* sound, bool loop, uint32_t listenerMask, float startSeconds)
{
    const int32_t slot = memberCount;
    if (slot >= memberCapacity) {
        // Not counted: the member count never names a member that does not exist.
        DebugOutput("Too many sounds added to sync group, not adding this one.\n");
        return slot;
    }
    memberCount++;
    CMutexLock hold(lock);
    members[slot].RequestPlay(sound, loop, listenerMask, startSeconds);
    return slot;
}

void COggSyncGroup::Play()
{
    CMutexLock hold(lock);
    if (memberCount > 0) {
        playRequest = true;
        playing = true;
    }
}

void COggSyncGroup::Stop()
{
    CMutexLock hold(lock);
    stopRequest = true;
    playing = false;
}

void COggSyncGroup::Pause()
{
    CMutexLock hold(lock);
    pauseRequest = true;
}

void COggSyncGroup::Resume()
{
    CMutexLock hold(lock);
    resumeRequest = true;
}

bool COggSyncGroup::IsFinished()
{
    CMutexLock hold(lock);
    return finished;
}

void COggSyncGroup::Quit()
{
    if (!started)
        return;
    QuitThread();
    FlushLog(groupIndex);
    Release();
}

void COggSyncGroup::Release()
{
    if (m_mixMemory) {
        // The source goes first: it lets go of the buffers it has queued.
        alDeleteSources(1, &groupSource);
        alDeleteBuffers(2, groupBuffers);
    }
    for (int32_t k = 0; k < memberCapacity; k++)
        members[k].Close();
    Audio_FreeRecords(members, memberCapacity);
    MEM_FREE(m_commands);
    MEM_FREE(m_mixMemory);
    members = nullptr;
    m_commands = nullptr;
    m_mixMemory = m_halves = nullptr;
    memberCapacity = 0;
    started = false;
}

int32_t COggSyncGroup::FramesPerHalf() const
{
    return OGG_HALF_BYTES / (2 * (m_channels > 0 ? m_channels : 1));
}

void COggSyncGroup::CloseMember(SOggChannel& m)
{
    m.CloseDecoder();
    m.state = OGG_IDLE;
    m.finishedBuffers = 0;
    CMutexLock hold(lock);
    m.busy = 0;
}

int32_t COggSyncGroup::DecodeAndMix(SOggChannel& m, bool loop)
{
    const int32_t bytes = m.Decode(loop, *this);
    const float to = m.sound ? m.sound->gain : 0.0f;
    const int32_t n = bytes / 2;
    if (n >= 1) {
        const float from = m.previousGain;
        const float step = (to - from) / static_cast<float>(n);
        int16_t* sum = Half(currentHalf);
        const int16_t* samples = reinterpret_cast<const int16_t*>(m.CurrentHalf());
        for (int32_t i = 0; i < n; i++) {
            const float value = static_cast<float>(sum[i]) + static_cast<float>(samples[i]) * (from + step * static_cast<float>(i));
            int32_t x = Real_ToInt32(value);
            sum[i] = static_cast<int16_t>(x > 32767 ? 32767 : x < -32767 ? -32767 : x);
        }
    }
    m.previousGain = to;
    m.half ^= 1;
    return bytes;
}

void COggSyncGroup::MixMembers(int32_t count, bool loop)
{
    for (int32_t k = 0; k < count && k < memberCapacity; k++) {
        SOggChannel& m = members[k];
        bool busy;
        {
            CMutexLock hold(lock);
            busy = m.busy != 0;
        }
        const float gain = m.sound ? m.sound->gain : 0.0f;
        // Quiet members are not decoded at all; a seek puts them back in step once they are heard.
        if (!busy || !m.decoderOpen || !(m.previousGain >= 0.01f || gain >= 0.01f))
            continue;
        // A group that does not loop plays each member once: past its length the member has ended.
        if (!loop && m.streamLength > 0 && writtenPosition >= m.streamLength) {
            CloseMember(m);
            continue;
        }
        m.finishedBuffers++;
        const int64_t target = m.streamLength == 0  ? writtenPosition
                               : m.streamLength < 0 ? 0
                                                    : writtenPosition % m.streamLength;
        if (ov_pcm_tell(&m.decoder) != target)
            ov_pcm_seek(&m.decoder, target);
        if (DecodeAndMix(m, loop) == 0)
            CloseMember(m);
    }
}

void COggSyncGroup::AfterLoop()
{
    StopSource(groupSource);
    for (int32_t k = 0; k < memberCapacity; k++) {
        SOggChannel& m = members[k];
        if (m.state != OGG_IDLE) {
            m.CloseDecoder();
            m.state = OGG_IDLE;
        }
        m.finishedBuffers = 0;
        CMutexLock hold(lock);
        m.busy = 0;
    }
}

int COggSyncGroup::Pass()
{
    if (SuspendedPass())
        return OGG_PASS_SLEEP;

    bool stopR, playR, pauseR, resumeR, quit;
    int32_t count = 0;
    {
        CMutexLock hold(lock);
        stopR = stopRequest;
        playR = playRequest;
        pauseR = pauseRequest;
        resumeR = resumeRequest;
        stopRequest = playRequest = pauseRequest = resumeRequest = false;
        quit = quitRequest || finished;
        for (int32_t k = 0; k < memberCapacity; k++) {
            m_commands[k] = members[k].TakeCommand();
            if (members[k].pendingSound)
                count = k + 1;
        }
    }
    if (quit) {
        AfterLoop();
        return OGG_PASS_QUIT;
    }

    ALint state = AL_INITIAL;
    alGetSourcei(groupSource, AL_SOURCE_STATE, &state);

    if (playR) {
        if (state == AL_PLAYING) {
            Log("OggSyncThread already playing, ignoring new play request\n");
            return OGG_PASS_AGAIN;
        }
        std::memset(m_halves, 0, 2 * OGG_HALF_BYTES);
        writtenPosition = 0;
        currentHalf = 0;
        bool failed = false;
        for (int32_t k = 0; k < count; k++) {
            SOggChannel& m = members[k];
            m.previousGain = m.sound ? m.sound->gain : 0.0f;
            m.half = 0;
            if (!m.Open(m.sound, *this)) {
                failed = true;
                break;
            }
            if (k == 0) {
                m_channels = m.format->channels;
                m_rate = static_cast<int32_t>(m.format->rate);
                m_format = m_channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
            }
            m.state = OGG_LOOPING;
            m.finishedBuffers = 0;
            m.streamLength = ov_pcm_total(&m.decoder, -1);
            if (m.sound->gain >= 0.01f && DecodeAndMix(m, true) == 0)
                CloseMember(m);
        }
        if (failed) {
            Log("failed to open stream file!");
            CMutexLock hold(lock);
            finished = true;
            return OGG_PASS_AGAIN;
        }
        mixCount = count;
        alBufferData(groupBuffers[0], m_format, Half(0), OGG_HALF_BYTES, m_rate);
        writtenPosition += FramesPerHalf();
        nextPosition = writtenPosition;
        currentHalf = 1;
        MixMembers(count, looping);
        alBufferData(groupBuffers[1], m_format, Half(1), OGG_HALF_BYTES, m_rate);
        writtenPosition += FramesPerHalf();
        alSourceQueueBuffers(groupSource, 2, groupBuffers);
        nextPosition = writtenPosition;
        alSourcePlay(groupSource);
        alSourcef(groupSource, AL_GAIN, 1.0f);
        currentHalf = 0;
        state = AL_PLAYING;
    }

    if (stopR) {
        StopSource(groupSource);
        mixCount = 0;
    }

    if (state == AL_PLAYING || (state == AL_STOPPED && mixCount > 0)) {
        ALint processed = 0;
        alGetSourcei(groupSource, AL_BUFFERS_PROCESSED, &processed);
        for (ALint i = 0; i < processed; i++) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(groupSource, 1, &buffer);
            const int64_t next = writtenPosition + FramesPerHalf();
            std::memset(Half(currentHalf), 0, OGG_HALF_BYTES);
            MixMembers(mixCount, looping);
            alBufferData(buffer, m_format, Half(currentHalf), OGG_HALF_BYTES, m_rate);
            currentHalf ^= 1;
            writtenPosition = next;
            nextPosition = next;
            alSourceQueueBuffers(groupSource, 1, &buffer);
        }
        if (state == AL_STOPPED) {
            alSourcePlay(groupSource);
            restarts++;
        }
    }

    if (pauseR && state == AL_PLAYING)
        alSourcePause(groupSource);
    if (resumeR && state == AL_PAUSED)
        alSourcePlay(groupSource);
    return OGG_PASS_SLEEP;
}

// ---- The group table of the stream player ----

COggSyncGroup* COggAudio::GetSyncGroup(int32_t index)
{
    return index >= 0 && index < syncUsed ? syncGroups[index] : nullptr;
}

int32_t COggAudio::CreateSyncGroup(bool loop)
{
    int32_t slot = 0;
    while (slot < syncUsed && syncGroups[slot])
        slot++;
    if (slot == syncUsed) {
        if (syncUsed == syncCapacity) {
            syncCapacity += OGG_SYNC_GROWTH;
            MEM_GROW(syncGroups, sizeof(COggSyncGroup*) * static_cast<size_t>(syncCapacity));
        }
        syncUsed++;
    }
    COggSyncGroup* group = Audio_NewRecord<COggSyncGroup>();
    group->counting = true;
    group->looping = loop;
    syncGroups[slot] = group;
    group->Start(slot, threadCount, threadCount > 0 ? channelCount / threadCount : 0);
    return slot;
}

void COggAudio::DestroySyncGroup(int32_t index)
{
    COggSyncGroup* group = GetSyncGroup(index);
    if (!group)
        return;
    group->Quit();
    Audio_FreeRecord(group);
    syncGroups[index] = nullptr;
    if (debugGroup == index)
        debugGroup = -1;
}

void COggAudio::PlaySyncGroup(int32_t index)
{
    if (COggSyncGroup* group = GetSyncGroup(index))
        group->Play();
}

void COggAudio::StopSyncGroup(int32_t index)
{
    if (COggSyncGroup* group = GetSyncGroup(index))
        group->Stop();
}

void COggAudio::PauseSyncGroup(int32_t index)
{
    if (COggSyncGroup* group = GetSyncGroup(index))
        group->Pause();
}

void COggAudio::ResumeSyncGroup(int32_t index)
{
    if (COggSyncGroup* group = GetSyncGroup(index))
        group->Resume();
}

bool COggAudio::SyncGroupIsPlaying(int32_t index)
{
    COggSyncGroup* group = GetSyncGroup(index);
    return group && group->playing.load();
}

double COggAudio::SyncGroupPosition(int32_t index)
{
    COggSyncGroup* group = GetSyncGroup(index);
    if (!group)
        return -1.0;
    ALint offset = 0, queued = 0, processed = 0;
    alGetSourcei(group->groupSource, AL_SAMPLE_OFFSET, &offset);
    alGetSourcei(group->groupSource, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(group->groupSource, AL_BUFFERS_PROCESSED, &processed);
    CAudioSound* first = nullptr;
    if (group->memberCapacity > 0) {
        CMutexLock hold(group->lock);
        first = group->members[0].pendingSound;
    }
    int32_t rate = 44100, channels = 2;
    if (first) {
        if (first->sampleRate <= 0)
            ReadStreamInfo(first);
        if (first->sampleRate > 0)
            rate = first->sampleRate;
        channels = first->channels > 0 ? first->channels : 1;
    }
    // The next position is the end of everything queued: the frames not played yet come off it.
    const int64_t framesPerHalf = OGG_HALF_BYTES / (2 * channels);
    const int64_t playing = group->nextPosition.load() - (queued - processed) * framesPerHalf + offset;
    return static_cast<double>(playing) / rate;
}
