// The mixer's programming interface: context, listener, buffers, sources, errors, set-up and WAVE images.
#include "engine/Sound/Sound_Mixer.h"

#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_Timing.h"
#include "engine/Sound/Sound_Device.h"
#include "engine/Sound/Sound_Memory.h"
#include "engine/Sound/Sound_MixLoop.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Convert.h"

#include <cstring>
#include <limits>
#include <thread>

using namespace VIZedeVU;

std::atomic<int64_t> g_AudioTickTime{0};
std::atomic<int64_t> g_AudioFirstTickTime{0};

namespace {

std::atomic<ALCcontext*> g_CurrentContext{nullptr};
// Threads inside an operation or a block: a context is only freed once none is left holding it.
std::atomic<int> g_ContextUsers{0};
// Each thread sees the errors of its own calls.
thread_local ALenum t_LastError = AL_NO_ERROR;
std::atomic<MixerClock> g_Clock{nullptr};
bool g_MixerInitialised = false;
ALCcontext* g_MixerContext = nullptr;

void SetError(ALCcontext* context, ALenum error)
{
    context->error = error;
    t_LastError = error;
}

template <typename T>
T* FindNamed(T* first, ALuint name)
{
    for (T* record = first; record; record = record->next)
        if (record->name == name)
            return record;
    return nullptr;
}

MixerSource* FindSource(ALCcontext* context, ALuint name)
{
    return FindNamed(context->sourcesFirst, name);
}

MixerBuffer* FindBuffer(ALCcontext* context, ALuint name)
{
    return name == 0 ? nullptr : FindNamed(context->buffersFirst, name);
}

// A doubly linked list through one pair of link members: the context's sources, its buffers, and the
// queue of buffers of each source.
template <typename T, T* T::*Next, T* T::*Previous>
struct CLinks {
    static void Append(T*& first, T*& last, T* record)
    {
        record->*Next = nullptr;
        record->*Previous = last;
        if (last)
            last->*Next = record;
        else
            first = record;
        last = record;
    }

    // Takes the record out of the list and clears its links.
    static void Unlink(T*& first, T*& last, T* record)
    {
        if (record->*Previous)
            (record->*Previous)->*Next = record->*Next;
        else
            first = record->*Next;
        if (record->*Next)
            (record->*Next)->*Previous = record->*Previous;
        else
            last = record->*Previous;
        record->*Next = record->*Previous = nullptr;
    }
};

using SourceList = CLinks<MixerSource, &MixerSource::next, &MixerSource::previous>;
using BufferList = CLinks<MixerBuffer, &MixerBuffer::next, &MixerBuffer::previous>;
using QueueList = CLinks<MixerBuffer, &MixerBuffer::queueNext, &MixerBuffer::queuePrevious>;

void FreeBuffer(MixerBuffer* buffer)
{
    if (buffer->flags & kBufferOwnsData)
        MEM_FREE(buffer->data);
    if (buffer->flags & kBufferOwnsName)
        MEM_FREE(buffer->debugName);
    Audio_FreeRecord(buffer);
}

// Takes every buffer off the source's queue. A source that is deleted lets go of what it queued, so
// the buffers can be deleted and queued elsewhere.
void ReleaseQueue(MixerSource* source)
{
    if (source->buffer && source->buffer->queueOwner == source)
        source->buffer = nullptr;
    for (MixerBuffer* b = source->queueFirst; b;) {
        MixerBuffer* next = b->queueNext;
        b->queueNext = b->queuePrevious = nullptr;
        b->queueOwner = nullptr;
        b->inUse--;
        b = next;
    }
    source->queueFirst = source->queueLast = nullptr;
    source->buffersQueued = source->buffersProcessed = 0;
}

bool IsAcceptedFormat(ALenum format)
{
    switch (format) {
    case AL_FORMAT_MONO8: case AL_FORMAT_MONO16: case AL_FORMAT_STEREO8: case AL_FORMAT_STEREO16:
    case AL_FORMAT_MONO_FLOAT32: case AL_FORMAT_STEREO_FLOAT32:
    case AL_FORMAT_MONO_DOUBLE_EXT: case AL_FORMAT_STEREO_DOUBLE_EXT:
        return true;
    default:
        return false;
    }
}

// Gives a buffer its data; answers the block to free afterwards (the one replaced, or the copy refused).
const void* StoreBufferData(ALuint name, ALenum format, const void* data, ALsizei size, ALsizei frequency,
                            void* copied, bool copy)
{
    CMixerLock lock;
    ALCcontext* context = lock.context;
    if (!context)
        return copied;
    MixerBuffer* buffer = FindBuffer(context, name);
    if (!buffer) {
        SetError(context, AL_INVALID_NAME);
        return copied;
    }
    if (size < 1 || buffer->inUse > 0) {
        SetError(context, AL_INVALID_VALUE);
        return copied;
    }
    if (!IsAcceptedFormat(format)) {
        SetError(context, AL_INVALID_ENUM);
        return copied;
    }
    int32_t frameSize = Mixer_FormatChannels(format) * Mixer_FormatBytes(format);
    // A rate below 1 would stall or reverse the play position; no data is nothing to play from.
    if (size % frameSize != 0 || !data || frequency < 1) {
        SetError(context, AL_INVALID_VALUE);
        return copied;
    }
    const void* replaced = (buffer->flags & kBufferOwnsData) ? buffer->data : nullptr;
    buffer->data = static_cast<const uint8_t*>(copy ? copied : data);
    buffer->flags = copy ? (buffer->flags | kBufferOwnsData) : (buffer->flags & ~kBufferOwnsData);
    buffer->size = size;
    buffer->format = format;
    buffer->frequency = frequency;
    buffer->givenFormat = format;
    buffer->givenSize = size;
    buffer->frameSize = frameSize;
    buffer->loopStart = 0;
    buffer->loopEnd = static_cast<uint32_t>(size / frameSize);
    return replaced;
}

void BufferData(ALuint name, ALenum format, const void* data, ALsizei size, ALsizei frequency, bool copy)
{
    // Copy before taking the lock, which the mixing thread waits on; free after releasing it.
    void* copied = nullptr;
    if (copy && data && size >= 1) {
        copied = MEM_ALLOC_UNCLEARED(static_cast<size_t>(size));
        std::memcpy(copied, data, static_cast<size_t>(size));
    }
    MEM_FREE(StoreBufferData(name, format, data, size, frequency, copied, copy));
}

} // namespace

CMixerLock::CMixerLock()
{
    g_ContextUsers.fetch_add(1);
    context = g_CurrentContext.load();
    if (context)
        context->lock.Lock();
}

CMixerLock::~CMixerLock()
{
    if (context)
        context->lock.Unlock();
    g_ContextUsers.fetch_sub(1);
}

void Mixer_SetClock(MixerClock clock)
{
    g_Clock.store(clock);
}

int64_t Mixer_Now()
{
    MixerClock clock = g_Clock.load();
    return clock ? clock() : Timing_Time();
}

namespace VIZedeVU {

// ---- Context and device ----

ALCcontext* alcCreateContext(ALCdevice* device, const ALCint*)
{
    ALCcontext* context = Audio_NewRecord<ALCcontext>();
    context->device = device;
    return context;
}

ALCboolean alcMakeContextCurrent(ALCcontext* context)
{
    g_CurrentContext.store(context);
    return 1;
}

ALCcontext* alcGetCurrentContext()
{
    return g_CurrentContext.load();
}

void alcDestroyContext(ALCcontext* context)
{
    if (!context)
        return;
    ALCcontext* expected = context;
    g_CurrentContext.compare_exchange_strong(expected, nullptr);
    // A mixing thread may have picked the context up just before it stopped being current.
    while (g_ContextUsers.load() != 0)
        std::this_thread::yield();
    // Sources and buffers go with the context: nothing can reach them without it.
    for (MixerSource* s = context->sourcesFirst; s;) {
        MixerSource* next = s->next;
        Audio_FreeRecord(s);
        s = next;
    }
    for (MixerSource* s = context->freeSources; s;) {
        MixerSource* next = s->next;
        Audio_FreeRecord(s);
        s = next;
    }
    for (MixerBuffer* b = context->buffersFirst; b;) {
        MixerBuffer* next = b->next;
        FreeBuffer(b);
        b = next;
    }
    Audio_FreeRecord(context);
}

ALCdevice* alcGetContextsDevice(ALCcontext* context)
{
    return context ? context->device : nullptr;
}

ALCenum alcGetError(ALCdevice* device)
{
    return device ? device->error : 0;
}

const ALCchar* alcGetString(ALCdevice* device, ALCenum parameter)
{
    switch (parameter) {
    case ALC_DEVICE_SPECIFIER:
        return device ? "VIZedeVU Device" : nullptr;
    case ALC_CAPTURE_DEVICE_SPECIFIER:
        // A list of names, each ended by a zero, closed by an empty name.
        if (!device)
            return "default\0";
        DebugOutput("VIZedeVu alcGetString currently does not support getting the name of a device\n");
        return nullptr;
    default:
        DebugOutput("VIZedeVu alcGetString currently does not support parameter %d\n", parameter);
        return nullptr;
    }
}

void alcGetIntegerv(ALCdevice* device, ALCenum parameter, ALCsizei size, ALCint* out)
{
    if (parameter != ALC_CAPTURE_SAMPLES) {
        DebugOutput("VIZedeVu alcGetIntegerv currently does not support parameter %d\n", parameter);
        return;
    }
    if (size >= 1 && out && device)
        *out = device->availableSamples();
}

// ---- Listener ----

void alListenerf(ALenum parameter, ALfloat value)
{
    CMixerLock lock;
    if (!lock.context)
        return;
    if (parameter != AL_GAIN)
        SetError(lock.context, AL_INVALID_ENUM);
    else if (!(value >= 0.0f))
        SetError(lock.context, AL_INVALID_VALUE);
    else
        lock.context->listenerGain = value;
}

void alListener3f(ALenum parameter, ALfloat x, ALfloat y, ALfloat z)
{
    CMixerLock lock;
    if (!lock.context)
        return;
    float* target = parameter == AL_POSITION   ? lock.context->listenerPosition
                    : parameter == AL_VELOCITY ? lock.context->listenerVelocity
                                               : nullptr;
    if (!target) {
        SetError(lock.context, AL_INVALID_ENUM);
        return;
    }
    target[0] = x;
    target[1] = y;
    target[2] = z;
}

void alListenerfv(ALenum parameter, const ALfloat* values)
{
    CMixerLock lock;
    ALCcontext* context = lock.context;
    if (!context)
        return;
    switch (parameter) {
    case AL_POSITION:
    case AL_VELOCITY:
        if (values)
            alListener3f(parameter, values[0], values[1], values[2]);
        else
            SetError(context, AL_INVALID_VALUE);
        break;
    case AL_GAIN:
        if (values)
            alListenerf(AL_GAIN, values[0]);
        else
            SetError(context, AL_INVALID_VALUE);
        break;
    case AL_ORIENTATION:
        if (!values) {
            SetError(context, AL_INVALID_VALUE);
            break;
        }
        for (int i = 0; i < 3; i++) {
            context->listenerAt[i] = values[i];
            context->listenerUp[i] = values[3 + i];
        }
        break;
    default:
        SetError(context, AL_INVALID_ENUM);
    }
}

void alDistanceModel(ALenum model)
{
    CMixerLock lock;
    if (!lock.context)
        return;
    if (model == AL_NONE || (model >= AL_INVERSE_DISTANCE && model <= AL_EXPONENT_DISTANCE_CLAMPED))
        lock.context->distanceModel = model;
    else
        SetError(lock.context, AL_INVALID_VALUE);
}

// ---- Buffers ----

void alGenBuffers(ALsizei n, ALuint* names)
{
    CMixerLock lock;
    ALCcontext* context = lock.context;
    if (!context || !names)
        return;
    for (ALsizei i = 0; i < n; i++) {
        MixerBuffer* buffer = Audio_NewRecord<MixerBuffer>();
        buffer->name = context->nextBufferName++;
        BufferList::Append(context->buffersFirst, context->buffersLast, buffer);
        names[i] = buffer->name;
    }
}

void alDeleteBuffers(ALsizei n, const ALuint* names)
{
    CMixerLock lock;
    ALCcontext* context = lock.context;
    if (!context || !names)
        return;
    for (ALsizei i = 0; i < n; i++) {
        MixerBuffer* buffer = FindBuffer(context, names[i]);
        // A buffer a source still holds stays, so its data stays valid while it can be read.
        if (!buffer || buffer->inUse > 0)
            continue;
        BufferList::Unlink(context->buffersFirst, context->buffersLast, buffer);
        FreeBuffer(buffer);
    }
}

ALboolean alIsBuffer(ALuint name)
{
    CMixerLock lock;
    return lock.context && FindBuffer(lock.context, name) ? 1 : 0;
}

void alBufferData(ALuint name, ALenum format, const void* data, ALsizei size, ALsizei frequency)
{
    BufferData(name, format, data, size, frequency, true);
}

void alBufferDataStatic(ALuint name, ALenum format, const void* data, ALsizei size, ALsizei frequency)
{
    BufferData(name, format, data, size, frequency, false);
}

void alGetBufferi(ALuint name, ALenum parameter, ALint* out)
{
    CMixerLock lock;
    ALCcontext* context = lock.context;
    if (!context)
        return;
    if (!out) {
        SetError(context, AL_INVALID_VALUE);
        return;
    }
    MixerBuffer* buffer = FindBuffer(context, name);
    if (!buffer) {
        SetError(context, AL_INVALID_NAME);
        return;
    }
    switch (parameter) {
    case AL_FREQUENCY: *out = buffer->frequency; break;
    case AL_BITS: *out = Mixer_FormatBytes(buffer->format) * 8; break;
    case AL_CHANNELS: *out = Mixer_FormatChannels(buffer->format); break;
    case AL_SIZE: *out = buffer->size; break;
    default: SetError(context, AL_INVALID_ENUM);
    }
}

void alBufferOwnData(ALuint name)
{
    CMixerLock lock;
    if (!lock.context)
        return;
    if (MixerBuffer* buffer = FindBuffer(lock.context, name))
        buffer->flags |= kBufferOwnsData;
}

void alBufferName(ALuint name, const char* text)
{
    CMixerLock lock;
    if (!lock.context)
        return;
    MixerBuffer* buffer = FindBuffer(lock.context, name);
    if (!buffer)
        return;
    char* copy = Audio_CopyText(text);
    if (buffer->flags & kBufferOwnsName)
        MEM_FREE(buffer->debugName);
    buffer->debugName = copy;
    buffer->flags |= kBufferOwnsName;
}

// ---- Sources ----

void alGenSources(ALsizei n, ALuint* names)
{
    CMixerLock lock;
    ALCcontext* context = lock.context;
    if (!context || !names)
        return;
    for (ALsizei i = 0; i < n; i++) {
        // A deleted source comes back as it was, name and settings included.
        MixerSource* source = context->freeSources;
        if (source) {
            context->freeSources = source->next;
        } else {
            source = Audio_NewRecord<MixerSource>();
            source->name = context->nextSourceName++;
        }
        SourceList::Append(context->sourcesFirst, context->sourcesLast, source);
        names[i] = source->name;
    }
}

void alDeleteSources(ALsizei n, const ALuint* names)
{
    CMixerLock lock;
    ALCcontext* context = lock.context;
    if (!context || !names)
        return;
    for (ALsizei i = 0; i < n; i++) {
        MixerSource* source = FindSource(context, names[i]);
        if (!source)
            continue;
        SourceList::Unlink(context->sourcesFirst, context->sourcesLast, source);
        ReleaseQueue(source);
        source->next = context->freeSources;
        context->freeSources = source;
    }
}

namespace {

// The source an operation names, under the current context's lock; source is null when no context is
// current or the name is unknown.
class CSourceLock : public CMixerLock {
public:
    // An unknown name records `missing`; the setters pass none, for they pass over names they do not know.
    explicit CSourceLock(ALuint name, ALenum missing = AL_NO_ERROR)
    {
        if (!context)
            return;
        source = FindSource(context, name);
        if (!source && missing != AL_NO_ERROR)
            SetError(context, missing);
    }

    // A query: a null out records AL_INVALID_VALUE before the name is looked at, an unknown name
    // AL_INVALID_NAME.
    CSourceLock(ALuint name, const void* out)
    {
        if (!context)
            return;
        if (!out) {
            SetError(context, AL_INVALID_VALUE);
            return;
        }
        source = FindSource(context, name);
        if (!source)
            SetError(context, AL_INVALID_NAME);
    }

    MixerSource* source = nullptr;
};

// The float parameters of a source, one row each for alSourcef, alGetSourcef and alGetSourcei: the
// values accepted (0 to high; NaN is outside every range), the member written and the member read
// (none where the value is worked out), and whether alGetSourcei answers it too, truncated.
struct FloatParameter {
    ALenum parameter;
    float high;
    float MixerSource::*written;
    float MixerSource::*read;
    bool integer;
};

constexpr float kNoLimit = std::numeric_limits<float>::infinity();

const FloatParameter kFloatParameters[] = {
    {AL_CONE_INNER_ANGLE, 360.0f, &MixerSource::coneInnerAngle, &MixerSource::coneInnerAngle, true},
    {AL_CONE_OUTER_ANGLE, 360.0f, &MixerSource::coneOuterAngle, &MixerSource::coneOuterAngle, true},
    {AL_PITCH, kNoLimit, nullptr, &MixerSource::pitch, false},
    // The gain read back is the one the last mixed block used.
    {AL_GAIN, kNoLimit, &MixerSource::gain, &MixerSource::currentGain, false},
    {AL_MIN_GAIN, 1.0f, &MixerSource::minGain, &MixerSource::minGain, false},
    {AL_MAX_GAIN, 1.0f, &MixerSource::maxGain, &MixerSource::maxGain, false},
    {AL_REFERENCE_DISTANCE, kNoLimit, &MixerSource::referenceDistance, &MixerSource::referenceDistance, true},
    {AL_ROLLOFF_FACTOR, kNoLimit, &MixerSource::rolloffFactor, &MixerSource::rolloffFactor, true},
    {AL_CONE_OUTER_GAIN, 1.0f, &MixerSource::coneOuterGain, &MixerSource::coneOuterGain, false},
    {AL_MAX_DISTANCE, kNoLimit, &MixerSource::maxDistance, &MixerSource::maxDistance, true},
    {AL_SEC_OFFSET, kNoLimit, nullptr, nullptr, false},
    {AL_SAMPLE_OFFSET, kNoLimit, nullptr, nullptr, false},
    {AL_BYTE_OFFSET, kNoLimit, nullptr, nullptr, false},
    {AL_DOPPLER_FACTOR, 1.0f, &MixerSource::dopplerFactor, &MixerSource::dopplerFactor, true},
};

const FloatParameter* FindFloatParameter(ALenum parameter)
{
    for (const FloatParameter& p : kFloatParameters)
        if (p.parameter == parameter)
            return &p;
    return nullptr;
}

bool IsRunning(const MixerSource* source)
{
    return source->state == AL_PLAYING || source->state == AL_PAUSED;
}

// The frequency an offset in seconds is measured with; 0 when a running source has run out of buffers.
int32_t OffsetFrequency(const MixerSource* source)
{
    return source->buffer ? source->buffer->frequency : 0;
}

} // namespace

void alSourcePlay(ALuint name)
{
    CSourceLock lock(name, AL_INVALID_NAME);
    MixerSource* source = lock.source;
    if (!source)
        return;
    ALenum previous = source->state;
    source->state = AL_PLAYING;
    source->listenerMask = lock.context->playListenerMask;
    source->playTime = g_AudioTickTime.load();
    source->justStarted = 1;
    source->delayedFrames = 0;
    if (previous != AL_PAUSED) {
        source->offset = 0;
        source->fraction = 0;
    }
}

void alSourcePause(ALuint name)
{
    CSourceLock lock(name, AL_INVALID_NAME);
    if (lock.source)
        lock.source->state = AL_PAUSED;
}

void alSourceStop(ALuint name)
{
    CSourceLock lock(name, AL_INVALID_NAME);
    MixerSource* source = lock.source;
    if (!source)
        return;
    source->state = AL_STOPPED;
    source->buffersProcessed = source->buffersQueued;
}

void alSourcef(ALuint name, ALenum parameter, ALfloat value)
{
    CSourceLock lock(name);
    MixerSource* source = lock.source;
    if (!source)
        return;
    const FloatParameter* p = FindFloatParameter(parameter);
    if (!p) {
        SetError(lock.context, AL_INVALID_ENUM);
        return;
    }
    if (!(value >= 0.0f && value <= p->high)) {
        SetError(lock.context, AL_INVALID_VALUE);
        return;
    }
    if (p->written) {
        source->*p->written = value;
        return;
    }
    switch (parameter) {
    case AL_PITCH: source->pitch = value > 0.001f ? value : 0.001f; break;
    case AL_SEC_OFFSET:
        if (source->buffer)
            source->offset = Real_ToUInt32(static_cast<float>(source->buffer->frequency) * value);
        break;
    case AL_SAMPLE_OFFSET: source->offset = Real_ToUInt32(value); break;
    default: break;   // AL_BYTE_OFFSET: accepted, no effect
    }
}

void alSourcei(ALuint name, ALenum parameter, ALint value)
{
    CSourceLock lock(name);
    MixerSource* source = lock.source;
    if (!source)
        return;
    ALCcontext* context = lock.context;
    switch (parameter) {
    case AL_SOURCE_RELATIVE:
    case AL_LOOPING:
        if (value != 0 && value != 1) {
            SetError(context, AL_INVALID_VALUE);
            return;
        }
        (parameter == AL_LOOPING ? source->looping : source->relative) = static_cast<uint8_t>(value);
        break;
    case AL_BUFFER: {
        if (source->state != AL_INITIAL && source->state != AL_STOPPED) {
            SetError(context, AL_INVALID_VALUE);
            return;
        }
        MixerBuffer* buffer = FindBuffer(context, static_cast<ALuint>(value));
        // The source holds the buffer it is given, so the buffer cannot be deleted under it.
        if (source->attached)
            source->attached->inUse--;
        source->attached = buffer;
        if (buffer) {
            buffer->inUse++;
            source->buffer = buffer;
            source->offset = buffer->loopStart;
        } else {
            source->buffer = nullptr;
            source->buffersProcessed = 0;
            source->offset = 0;
        }
        break;
    }
    case AL_DISTANCE_MODEL: source->distanceModel = static_cast<uint32_t>(value); break;
    case AL_SOURCE_FLAT: source->flat = value != 0; break;
    default: SetError(context, AL_INVALID_ENUM);
    }
}

void alSource3f(ALuint name, ALenum parameter, ALfloat x, ALfloat y, ALfloat z)
{
    CSourceLock lock(name);
    MixerSource* source = lock.source;
    if (!source)
        return;
    float* target = parameter == AL_POSITION    ? source->position
                    : parameter == AL_DIRECTION ? source->direction
                    : parameter == AL_VELOCITY  ? source->velocity
                                                : nullptr;
    if (!target) {
        SetError(lock.context, AL_INVALID_ENUM);
        return;
    }
    target[0] = x;
    target[1] = y;
    target[2] = z;
}

void alGetSourcei(ALuint name, ALenum parameter, ALint* out)
{
    CSourceLock lock(name, out);
    MixerSource* source = lock.source;
    if (!source)
        return;
    const FloatParameter* p = FindFloatParameter(parameter);
    if (p && p->integer) {
        *out = Real_ToInt32(source->*p->read);
        return;
    }
    switch (parameter) {
    case AL_SOURCE_RELATIVE: *out = source->relative; break;
    case AL_LOOPING: *out = source->looping; break;
    case AL_BUFFER: *out = source->buffer ? 1 : 0; break;
    case AL_SOURCE_STATE: *out = source->state; break;
    case AL_BUFFERS_QUEUED: *out = static_cast<ALint>(source->buffersQueued); break;
    case AL_BUFFERS_PROCESSED: *out = static_cast<ALint>(source->buffersProcessed); break;
    case AL_SEC_OFFSET: {
        int32_t frequency = OffsetFrequency(source);
        *out = IsRunning(source) && frequency > 0 ? static_cast<ALint>(source->offset / static_cast<uint32_t>(frequency)) : 0;
        break;
    }
    case AL_SAMPLE_OFFSET: *out = IsRunning(source) ? static_cast<ALint>(source->offset) : 0; break;
    case AL_BYTE_OFFSET: *out = 0; break;
    case AL_SOURCE_TYPE: *out = source->sourceType; break;
    case AL_DISTANCE_MODEL: *out = static_cast<ALint>(source->distanceModel); break;
    default: SetError(lock.context, AL_INVALID_ENUM);
    }
}

void alGetSourcef(ALuint name, ALenum parameter, ALfloat* out)
{
    CSourceLock lock(name, out);
    MixerSource* source = lock.source;
    if (!source)
        return;
    const FloatParameter* p = FindFloatParameter(parameter);
    if (!p) {
        SetError(lock.context, AL_INVALID_ENUM);
        return;
    }
    if (p->read) {
        *out = source->*p->read;
        return;
    }
    switch (parameter) {
    case AL_SEC_OFFSET: {
        int32_t frequency = OffsetFrequency(source);
        *out = IsRunning(source) && frequency > 0
                   ? static_cast<float>(static_cast<double>(source->offset) / static_cast<double>(frequency))
                   : 0.0f;
        break;
    }
    case AL_SAMPLE_OFFSET: *out = IsRunning(source) ? static_cast<float>(source->offset) : 0.0f; break;
    default: *out = 0.0f; break;   // AL_BYTE_OFFSET
    }
}

void alSourceQueueBuffers(ALuint name, ALsizei n, const ALuint* names)
{
    CSourceLock lock(name, AL_INVALID_NAME);
    MixerSource* source = lock.source;
    if (!source)
        return;
    for (ALsizei i = 0; names && i < n; i++) {
        MixerBuffer* buffer = FindBuffer(lock.context, names[i]);
        if (!buffer || buffer->queueOwner)
            continue;
        buffer->queueOwner = source;
        QueueList::Append(source->queueFirst, source->queueLast, buffer);
        source->buffersQueued++;
        buffer->inUse++;
    }
    if (!source->buffer)
        source->buffer = source->queueFirst;
}

void alSourceUnqueueBuffers(ALuint name, ALsizei n, ALuint* names)
{
    CSourceLock lock(name, AL_INVALID_NAME);
    MixerSource* source = lock.source;
    if (!source)
        return;
    if (n > 0 && static_cast<uint32_t>(n) > source->buffersProcessed) {
        SetError(lock.context, AL_INVALID_VALUE);
        return;
    }
    for (ALsizei i = 0; i < n && source->queueFirst; i++) {
        MixerBuffer* buffer = source->queueFirst;
        QueueList::Unlink(source->queueFirst, source->queueLast, buffer);
        buffer->queueOwner = nullptr;
        if (names)
            names[i] = buffer->name;
        if (source->buffer == buffer)
            source->buffer = nullptr;
        source->buffersQueued--;
        source->buffersProcessed--;
        buffer->inUse--;
    }
}

void alSetPlayListenerMask(ALuint mask)
{
    CMixerLock lock;
    if (lock.context)
        lock.context->playListenerMask = mask;
}

void alSourceListenerMask(ALuint name, ALuint mask)
{
    CSourceLock lock(name);
    if (lock.source)
        lock.source->listenerMask = mask;
}

ALenum alGetError()
{
    ALenum error = t_LastError;
    t_LastError = AL_NO_ERROR;
    return error;
}

} // namespace VIZedeVU

// ---- Set-up ----

bool Mixer_Init(int* argumentCount, char** argumentList)
{
    if (g_MixerInitialised || (argumentCount == nullptr) != (argumentList == nullptr))
        return false;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device)
        return false;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!alcMakeContextCurrent(context)) {
        alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    g_MixerContext = context;
    g_MixerInitialised = true;
    return true;
}

bool Mixer_Exit()
{
    if (!g_MixerInitialised)
        return false;
    alcMakeContextCurrent(nullptr);
    ALCdevice* device = alcGetContextsDevice(g_MixerContext);
    alcDestroyContext(g_MixerContext);
    g_MixerContext = nullptr;
    if (alcGetError(device) != 0)
        return false;
    alcCloseDevice(device);
    Mixer_FreeCaptureDevice();
    Mixer_FreeBuffers();
    g_MixerInitialised = false;
    return true;
}

// ---- RIFF WAVE images ----

namespace {

uint32_t ReadU32(const uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t ReadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

ALuint Mixer_BufferFromWaveImage(const void* memory, int size)
{
    const uint8_t* image = static_cast<const uint8_t*>(memory);
    if (!image || size < 12 || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0)
        return 0;
    bool haveFormat = false;
    uint16_t channels = 0, bits = 0;
    uint32_t rate = 0;
    uint32_t offset = 12;
    const uint32_t total = static_cast<uint32_t>(size);
    while (total - offset >= 8) {
        const uint8_t* chunk = image + offset;
        uint32_t length = ReadU32(chunk + 4);
        offset += 8;
        if (length > total - offset)
            return 0;
        const uint8_t* body = image + offset;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16 || ReadU16(body) != 1)
                return 0;
            channels = ReadU16(body + 2);
            rate = ReadU32(body + 4);
            bits = ReadU16(body + 14);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return 0;
            const ALenum format = bits == 8 && channels == 1    ? AL_FORMAT_MONO8
                                  : bits == 16 && channels == 1 ? AL_FORMAT_MONO16
                                  : bits == 8 && channels == 2  ? AL_FORMAT_STEREO8
                                  : bits == 16 && channels == 2 ? AL_FORMAT_STEREO16
                                                                : 0;
            if (format == 0)
                return 0;
            ALuint name = 0;
            alGenBuffers(1, &name);
            if (alGetError() != AL_NO_ERROR)
                return 0;
            alBufferDataStatic(name, format, body, static_cast<ALsizei>(length),
                               static_cast<ALsizei>(rate > 0x7FFFFFFF ? 0 : rate));
            if (alGetError() == AL_NO_ERROR)
                return name;
            // The data was refused: the buffer made for it goes too.
            alDeleteBuffers(1, &name);
            alGetError();
            return 0;
        }
        // The pad byte of an odd length may be missing at the very end of the image.
        offset += length;
        if ((length & 1) && offset < total)
            offset++;
    }
    return 0;
}
