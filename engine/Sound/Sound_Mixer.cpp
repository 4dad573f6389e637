// The mixer's programming interface: context, listener, buffers, sources, errors, set-up and WAVE images.
#include "engine/Sound/Sound_Mixer.h"

#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_Timing.h"
#include "engine/Sound/Sound_Device.h"
#include "engine/Sound/Sound_MixLoop.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Convert.h"

#include <cstring>
#include <limits>
#include <new>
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

MixerSource* FindSource(ALCcontext* context, ALuint name)
{
    for (MixerSource* s = context->sourcesFirst; s; s = s->next)
        if (s->name == name)
            return s;
    return nullptr;
}

MixerBuffer* FindBuffer(ALCcontext* context, ALuint name)
{
    if (name == 0)
        return nullptr;
    for (MixerBuffer* b = context->buffersFirst; b; b = b->next)
        if (b->name == name)
            return b;
    return nullptr;
}

template <typename T>
T* NewRecord()
{
    return new (MEM_ALLOC(sizeof(T))) T();
}

template <typename T>
void FreeRecord(T* record)
{
    record->~T();
    MEM_FREE(record);
}

void FreeBuffer(MixerBuffer* buffer)
{
    if (buffer->flags & kBufferOwnsData)
        MEM_FREE(buffer->data);
    if (buffer->flags & kBufferOwnsName)
        MEM_FREE(buffer->debugName);
    FreeRecord(buffer);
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
    ALCcontext* context = NewRecord<ALCcontext>();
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
        FreeRecord(s);
        s = next;
    }
    for (MixerSource* s = context->freeSources; s;) {
        MixerSource* next = s->next;
        FreeRecord(s);
        s = next;
    }
    for (MixerBuffer* b = context->buffersFirst; b;) {
        MixerBuffer* next = b->next;
        FreeBuffer(b);
        b = next;
    }
    FreeRecord(context);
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
        MixerBuffer* buffer = NewRecord<MixerBuffer>();
        buffer->name = context->nextBufferName++;
        buffer->previous = context->buffersLast;
        if (context->buffersLast)
            context->buffersLast->next = buffer;
        else
            context->buffersFirst = buffer;
        context->buffersLast = buffer;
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
        if (buffer->previous)
            buffer->previous->next = buffer->next;
        else
            context->buffersFirst = buffer->next;
        if (buffer->next)
            buffer->next->previous = buffer->previous;
        else
            context->buffersLast = buffer->previous;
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
    char* copy = nullptr;
    if (text) {
        size_t length = std::strlen(text);
        copy = static_cast<char*>(MEM_ALLOC_UNCLEARED(length + 1));
        std::memcpy(copy, text, length + 1);
    }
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
            source = NewRecord<MixerSource>();
            source->name = context->nextSourceName++;
        }
        source->next = nullptr;
        source->previous = context->sourcesLast;
        if (context->sourcesLast)
            context->sourcesLast->next = source;
        else
            context->sourcesFirst = source;
        context->sourcesLast = source;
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
        if (source->previous)
            source->previous->next = source->next;
        else
            context->sourcesFirst = source->next;
        if (source->next)
            source->next->previous = source->previous;
        else
            context->sourcesLast = source->previous;
        ReleaseQueue(source);
        source->previous = nullptr;
        source->next = context->freeSources;
        context->freeSources = source;
    }
}

void alSourcePlay(ALuint name)
{
    CMixerLock lock;
    if (!lock.context)
        return;
    MixerSource* source = FindSource(lock.context, name);
    if (!source) {
        SetError(lock.context, AL_INVALID_NAME);
        return;
    }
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
    CMixerLock lock;
    if (!lock.context)
        return;
    if (MixerSource* source = FindSource(lock.context, name))
        source->state = AL_PAUSED;
    else
        SetError(lock.context, AL_INVALID_NAME);
}

void alSourceStop(ALuint name)
{
    CMixerLock lock;
    if (!lock.context)
        return;
    MixerSource* source = FindSource(lock.context, name);
    if (!source) {
        SetError(lock.context, AL_INVALID_NAME);
        return;
    }
    source->state = AL_STOPPED;
    source->buffersProcessed = source->buffersQueued;
}

void alSourcef(ALuint name, ALenum parameter, ALfloat value)
{
    CMixerLock lock;
    ALCcontext* context = lock.context;
    if (!context)
        return;
    MixerSource* source = FindSource(context, name);
    if (!source)
        return;
    float low = 0.0f, high = std::numeric_limits<float>::infinity();
    switch (parameter) {
    case AL_CONE_INNER_ANGLE: case AL_CONE_OUTER_ANGLE: high = 360.0f; break;
    case AL_MIN_GAIN: case AL_MAX_GAIN: case AL_CONE_OUTER_GAIN: case AL_DOPPLER_FACTOR: high = 1.0f; break;
    case AL_PITCH: case AL_GAIN: case AL_REFERENCE_DISTANCE: case AL_ROLLOFF_FACTOR: case AL_MAX_DISTANCE:
    case AL_SEC_OFFSET: case AL_SAMPLE_OFFSET: case AL_BYTE_OFFSET:
        break;
    default:
        SetError(context, AL_INVALID_ENUM);
        return;
    }
    if (!(value >= low && value <= high)) {   // NaN is outside every range
        SetError(context, AL_INVALID_VALUE);
        return;
    }
    switch (parameter) {
    case AL_CONE_INNER_ANGLE: source->coneInnerAngle = value; break;
    case AL_CONE_OUTER_ANGLE: source->coneOuterAngle = value; break;
    case AL_PITCH: source->pitch = value > 0.001f ? value : 0.001f; break;
    case AL_GAIN: source->gain = value; break;
    case AL_MIN_GAIN: source->minGain = value; break;
    case AL_MAX_GAIN: source->maxGain = value; break;
    case AL_REFERENCE_DISTANCE: source->referenceDistance = value; break;
    case AL_ROLLOFF_FACTOR: source->rolloffFactor = value; break;
    case AL_CONE_OUTER_GAIN: source->coneOuterGain = value; break;
    case AL_MAX_DISTANCE: source->maxDistance = value; break;
    case AL_SEC_OFFSET:
        if (source->buffer)
            source->offset = Real_ToUInt32(static_cast<float>(source->buffer->frequency) * value);
        break;
    case AL_SAMPLE_OFFSET: source->offset = Real_ToUInt32(value); break;
    case AL_DOPPLER_FACTOR: source->dopplerFactor = value; break;
    default: break;   // AL_BYTE_OFFSET: accepted, no effect
    }
}

void alSourcei(ALuint name, ALenum parameter, ALint value)
{
    CMixerLock lock;
    ALCcontext* context = lock.context;
    if (!context)
        return;
    MixerSource* source = FindSource(context, name);
    if (!source)
        return;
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
    CMixerLock lock;
    if (!lock.context)
        return;
    MixerSource* source = FindSource(lock.context, name);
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

namespace {

// Source looked up for a query: null (with the error recorded) when out is null or the name unknown.
MixerSource* QuerySource(ALCcontext* context, ALuint name, const void* out)
{
    if (!out) {
        SetError(context, AL_INVALID_VALUE);
        return nullptr;
    }
    MixerSource* source = FindSource(context, name);
    if (!source)
        SetError(context, AL_INVALID_NAME);
    return source;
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

void alGetSourcei(ALuint name, ALenum parameter, ALint* out)
{
    CMixerLock lock;
    if (!lock.context)
        return;
    MixerSource* source = QuerySource(lock.context, name, out);
    if (!source)
        return;
    switch (parameter) {
    case AL_SOURCE_RELATIVE: *out = source->relative; break;
    case AL_LOOPING: *out = source->looping; break;
    case AL_CONE_INNER_ANGLE: *out = Real_ToInt32(source->coneInnerAngle); break;
    case AL_CONE_OUTER_ANGLE: *out = Real_ToInt32(source->coneOuterAngle); break;
    case AL_REFERENCE_DISTANCE: *out = Real_ToInt32(source->referenceDistance); break;
    case AL_ROLLOFF_FACTOR: *out = Real_ToInt32(source->rolloffFactor); break;
    case AL_MAX_DISTANCE: *out = Real_ToInt32(source->maxDistance); break;
    case AL_DOPPLER_FACTOR: *out = Real_ToInt32(source->dopplerFactor); break;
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
    CMixerLock lock;
    if (!lock.context)
        return;
    MixerSource* source = QuerySource(lock.context, name, out);
    if (!source)
        return;
    switch (parameter) {
    case AL_CONE_INNER_ANGLE: *out = source->coneInnerAngle; break;
    case AL_CONE_OUTER_ANGLE: *out = source->coneOuterAngle; break;
    case AL_PITCH: *out = source->pitch; break;
    case AL_GAIN: *out = source->currentGain; break;
    case AL_MIN_GAIN: *out = source->minGain; break;
    case AL_MAX_GAIN: *out = source->maxGain; break;
    case AL_REFERENCE_DISTANCE: *out = source->referenceDistance; break;
    case AL_ROLLOFF_FACTOR: *out = source->rolloffFactor; break;
    case AL_CONE_OUTER_GAIN: *out = source->coneOuterGain; break;
    case AL_MAX_DISTANCE: *out = source->maxDistance; break;
    case AL_SEC_OFFSET: {
        int32_t frequency = OffsetFrequency(source);
        *out = IsRunning(source) && frequency > 0
                   ? static_cast<float>(static_cast<double>(source->offset) / static_cast<double>(frequency))
                   : 0.0f;
        break;
    }
    case AL_SAMPLE_OFFSET: *out = IsRunning(source) ? static_cast<float>(source->offset) : 0.0f; break;
    case AL_BYTE_OFFSET: *out = 0.0f; break;
    case AL_DOPPLER_FACTOR: *out = source->dopplerFactor; break;
    default: SetError(lock.context, AL_INVALID_ENUM);
    }
}

void alSourceQueueBuffers(ALuint name, ALsizei n, const ALuint* names)
{
    CMixerLock lock;
    ALCcontext* context = lock.context;
    if (!context)
        return;
    MixerSource* source = FindSource(context, name);
    if (!source) {
        SetError(context, AL_INVALID_NAME);
        return;
    }
    for (ALsizei i = 0; names && i < n; i++) {
        MixerBuffer* buffer = FindBuffer(context, names[i]);
        if (!buffer || buffer->queueOwner)
            continue;
        buffer->queueOwner = source;
        buffer->queuePrevious = source->queueLast;
        buffer->queueNext = nullptr;
        if (source->queueLast)
            source->queueLast->queueNext = buffer;
        else
            source->queueFirst = buffer;
        source->queueLast = buffer;
        source->buffersQueued++;
        buffer->inUse++;
    }
    if (!source->buffer)
        source->buffer = source->queueFirst;
}

void alSourceUnqueueBuffers(ALuint name, ALsizei n, ALuint* names)
{
    CMixerLock lock;
    ALCcontext* context = lock.context;
    if (!context)
        return;
    MixerSource* source = FindSource(context, name);
    if (!source) {
        SetError(context, AL_INVALID_NAME);
        return;
    }
    if (n > 0 && static_cast<uint32_t>(n) > source->buffersProcessed) {
        SetError(context, AL_INVALID_VALUE);
        return;
    }
    for (ALsizei i = 0; i < n && source->queueFirst; i++) {
        MixerBuffer* buffer = source->queueFirst;
        source->queueFirst = buffer->queueNext;
        if (source->queueFirst)
            source->queueFirst->queuePrevious = nullptr;
        else
            source->queueLast = nullptr;
        buffer->queueNext = buffer->queuePrevious = nullptr;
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
    CMixerLock lock;
    if (!lock.context)
        return;
    if (MixerSource* source = FindSource(lock.context, name))
        source->listenerMask = mask;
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
            ALuint name = 0;
            alGenBuffers(1, &name);
            if (alGetError() != AL_NO_ERROR)
                return 0;
            ALenum format = bits == 8 && channels == 1    ? AL_FORMAT_MONO8
                            : bits == 16 && channels == 1 ? AL_FORMAT_MONO16
                            : bits == 8 && channels == 2  ? AL_FORMAT_STEREO8
                            : bits == 16 && channels == 2 ? AL_FORMAT_STEREO16
                                                          : 0;
            if (format == 0)
                return 0;
            alBufferDataStatic(name, format, body, static_cast<ALsizei>(length),
                               static_cast<ALsizei>(rate > 0x7FFFFFFF ? 0 : rate));
            return alGetError() == AL_NO_ERROR ? name : 0;
        }
        // The pad byte of an odd length may be missing at the very end of the image.
        offset += length;
        if ((length & 1) && offset < total)
            offset++;
    }
    return 0;
}
