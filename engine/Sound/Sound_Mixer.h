// The engine's software mixer: its OpenAL-shaped interface to the context, listener, sources and buffers.
#pragma once

#include "engine/Platform/Platform_Thread.h"

#include <atomic>
#include <cstdint>

class CAudioBackend;

// The mixer's names follow the published OpenAL ones; they live here so that nothing can mistake them
// for a system OpenAL (which is never linked).
namespace VIZedeVU {

typedef char ALboolean;
typedef char ALchar;
typedef int32_t ALint;
typedef uint32_t ALuint;
typedef int32_t ALsizei;
typedef int32_t ALenum;
typedef float ALfloat;
typedef char ALCboolean;
typedef char ALCchar;
typedef int32_t ALCint;
typedef int32_t ALCsizei;
typedef int32_t ALCenum;
typedef CAudioBackend ALCdevice;

// Buffer and device formats.
constexpr ALenum AL_FORMAT_MONO8 = 0x1100;
constexpr ALenum AL_FORMAT_MONO16 = 0x1101;
constexpr ALenum AL_FORMAT_STEREO8 = 0x1102;
constexpr ALenum AL_FORMAT_STEREO16 = 0x1103;
constexpr ALenum AL_FORMAT_MONO_FLOAT32 = 0x10010;
constexpr ALenum AL_FORMAT_STEREO_FLOAT32 = 0x10011;
constexpr ALenum AL_FORMAT_MONO_DOUBLE_EXT = 0x10012;
constexpr ALenum AL_FORMAT_STEREO_DOUBLE_EXT = 0x10013;
constexpr ALenum AL_FORMAT_QUAD8_LOKI = 0x10004;
constexpr ALenum AL_FORMAT_QUAD16_LOKI = 0x10005;
constexpr ALenum AL_FORMAT_QUAD8 = 0x1204;
constexpr ALenum AL_FORMAT_QUAD16 = 0x1205;
constexpr ALenum AL_FORMAT_QUAD32 = 0x1206;
constexpr ALenum AL_FORMAT_51CHN8 = 0x120A;
constexpr ALenum AL_FORMAT_51CHN16 = 0x120B;
constexpr ALenum AL_FORMAT_51CHN32 = 0x120C;
constexpr ALenum AL_FORMAT_61CHN8 = 0x120D;
constexpr ALenum AL_FORMAT_61CHN16 = 0x120E;
constexpr ALenum AL_FORMAT_61CHN32 = 0x120F;
constexpr ALenum AL_FORMAT_71CHN8 = 0x1210;
constexpr ALenum AL_FORMAT_71CHN16 = 0x1211;
constexpr ALenum AL_FORMAT_71CHN32 = 0x1212;

// Source states and type.
constexpr ALenum AL_INITIAL = 0x1011;
constexpr ALenum AL_PLAYING = 0x1012;
constexpr ALenum AL_PAUSED = 0x1013;
constexpr ALenum AL_STOPPED = 0x1014;
constexpr ALenum AL_UNDETERMINED = 0x1030;

// Errors.
constexpr ALenum AL_NO_ERROR = 0;
constexpr ALenum AL_INVALID_NAME = 0xA001;
constexpr ALenum AL_INVALID_ENUM = 0xA002;
constexpr ALenum AL_INVALID_VALUE = 0xA003;

// Distance models.
constexpr ALenum AL_NONE = 0;
constexpr ALenum AL_INVERSE_DISTANCE = 0xD001;
constexpr ALenum AL_INVERSE_DISTANCE_CLAMPED = 0xD002;
constexpr ALenum AL_LINEAR_DISTANCE = 0xD003;
constexpr ALenum AL_LINEAR_DISTANCE_CLAMPED = 0xD004;
constexpr ALenum AL_EXPONENT_DISTANCE = 0xD005;
constexpr ALenum AL_EXPONENT_DISTANCE_CLAMPED = 0xD006;

// Source, listener and buffer parameters.
constexpr ALenum AL_SOURCE_RELATIVE = 0x202;
constexpr ALenum AL_CONE_INNER_ANGLE = 0x1001;
constexpr ALenum AL_CONE_OUTER_ANGLE = 0x1002;
constexpr ALenum AL_PITCH = 0x1003;
constexpr ALenum AL_POSITION = 0x1004;
constexpr ALenum AL_DIRECTION = 0x1005;
constexpr ALenum AL_VELOCITY = 0x1006;
constexpr ALenum AL_LOOPING = 0x1007;
constexpr ALenum AL_BUFFER = 0x1009;
constexpr ALenum AL_GAIN = 0x100A;
constexpr ALenum AL_MIN_GAIN = 0x100D;
constexpr ALenum AL_MAX_GAIN = 0x100E;
constexpr ALenum AL_ORIENTATION = 0x100F;
constexpr ALenum AL_SOURCE_STATE = 0x1010;
constexpr ALenum AL_BUFFERS_QUEUED = 0x1015;
constexpr ALenum AL_BUFFERS_PROCESSED = 0x1016;
constexpr ALenum AL_REFERENCE_DISTANCE = 0x1020;
constexpr ALenum AL_ROLLOFF_FACTOR = 0x1021;
constexpr ALenum AL_CONE_OUTER_GAIN = 0x1022;
constexpr ALenum AL_MAX_DISTANCE = 0x1023;
constexpr ALenum AL_SEC_OFFSET = 0x1024;
constexpr ALenum AL_SAMPLE_OFFSET = 0x1025;
constexpr ALenum AL_BYTE_OFFSET = 0x1026;
constexpr ALenum AL_SOURCE_TYPE = 0x1027;
constexpr ALenum AL_FREQUENCY = 0x2001;
constexpr ALenum AL_BITS = 0x2002;
constexpr ALenum AL_CHANNELS = 0x2003;
constexpr ALenum AL_SIZE = 0x2004;
constexpr ALenum AL_DOPPLER_FACTOR = 0xC000;
constexpr ALenum AL_DISTANCE_MODEL = 0xD000;
constexpr ALenum AL_SOURCE_FLAT = 0xE000;   // ours: no panning, no doppler

// Device queries.
constexpr ALCenum ALC_CAPTURE_DEVICE_SPECIFIER = 0x310;
constexpr ALCenum ALC_CAPTURE_SAMPLES = 0x312;
constexpr ALCenum ALC_DEVICE_SPECIFIER = 0x1005;

// Channel identifiers: indices of every per-channel array of 9.
enum MixerChannel {
    kFrontLeft = 0, kFrontRight, kFrontCentre, kLFE, kBackLeft, kBackRight, kBackCentre, kSideLeft,
    kSideRight, kMaxChannels
};

struct MixerSource;

// Sample data a source plays from.
struct MixerBuffer {
    MixerBuffer* next = nullptr;            // context's buffer list, creation order
    MixerBuffer* previous = nullptr;
    MixerBuffer* queueNext = nullptr;       // queue of the one source that queued it
    MixerBuffer* queuePrevious = nullptr;
    MixerSource* queueOwner = nullptr;      // that source, or none
    const uint8_t* data = nullptr;
    int32_t size = 0;                       // bytes
    ALenum format = 0;
    int32_t frequency = 0;                  // frames per second
    ALenum givenFormat = 0;
    int32_t givenSize = 0;
    int32_t frameSize = 0;                  // bytes per frame
    uint32_t loopStart = 0;                 // frame a loop or queued continuation starts at
    uint32_t loopEnd = 0;                   // frames in the buffer
    int32_t inUse = 0;                      // sources holding it (queued, or set with AL_BUFFER)
    uint32_t flags = 0;                     // kBufferOwnsData
    ALuint name = 0;
    const char* debugName = "test";         // a literal, or an owned copy when kBufferOwnsName
};

constexpr uint32_t kBufferOwnsData = 1;     // data is a memory-manager block freed with the buffer
constexpr uint32_t kBufferOwnsName = 2;

// One voice of the mixer.
struct MixerSource {
    MixerSource* next = nullptr;            // active list (also links the free list)
    MixerSource* previous = nullptr;
    MixerBuffer* queueFirst = nullptr;
    MixerBuffer* queueLast = nullptr;
    uint32_t buffersQueued = 0;
    uint32_t buffersProcessed = 0;
    uint32_t listenerMask = 1;              // mixed only while it shares a bit with the device mask
    ALuint name = 0;
    ALenum state = AL_INITIAL;
    uint8_t justStarted = 0;
    uint8_t flat = 0;
    float previousGains[kMaxChannels + 1] = {};  // gains at the end of the last block, then its pitch factor
    int64_t playTime = 0;                   // tick time stamped by alSourcePlay, microseconds
    int32_t delayedFrames = 0;              // frames played in a block the source started inside
    float pitch = 1.0f;
    float currentGain = 1.0f;               // the gain of the last mixed block
    float gain = 1.0f;
    float coneOuterGain = 0.0f;
    float minGain = 0.0f;
    float maxGain = 1.0f;
    float coneInnerAngle = 360.0f;
    float coneOuterAngle = 360.0f;
    float referenceDistance = 1.0f;
    float maxDistance = 3.4028235e38f;
    float rolloffFactor = 1.0f;
    float position[3] = {};
    float velocity[3] = {};
    float direction[3] = {};
    uint8_t relative = 0;
    uint8_t looping = 0;
    uint32_t distanceModel = AL_INVERSE_DISTANCE_CLAMPED;
    uint32_t offset = 0;                    // play position in frames
    uint32_t fraction = 0;                  // and its fraction in 1/16384 frame
    float dopplerFactor = 1.0f;
    MixerBuffer* buffer = nullptr;          // current buffer
    MixerBuffer* attached = nullptr;        // the buffer set with AL_BUFFER, which the source holds
    ALenum sourceType = AL_UNDETERMINED;
    float blockPitchFactor = 1.0f;          // doppler pitch factor of the last mixed block
};

// The one mixing context.
struct ALCcontext {
    ALenum error = AL_NO_ERROR;
    ALint distanceModel = AL_INVERSE_DISTANCE_CLAMPED;
    float listenerPosition[3] = {0.0f, 0.0f, 0.0f};
    float listenerVelocity[3] = {0.0f, 0.0f, 0.0f};
    float listenerUp[3] = {0.0f, 1.0f, 0.0f};
    float listenerAt[3] = {0.0f, 0.0f, -1.0f};
    float listenerGain = 1.0f;
    float dopplerFactor = 1.0f;
    float dopplerVelocity = 1.0f;
    float speedOfSound = 343.3f;
    uint32_t playListenerMask = 1;          // copied into a source by alSourcePlay
    CMutex lock{"ALC"};
    MixerSource* sourcesFirst = nullptr;    // active sources, creation order
    MixerSource* sourcesLast = nullptr;
    ALuint nextSourceName = 1;
    MixerSource* freeSources = nullptr;     // deleted sources, handed back by alGenSources
    MixerBuffer* buffersFirst = nullptr;
    MixerBuffer* buffersLast = nullptr;
    ALuint nextBufferName = 1;
    ALCdevice* device = nullptr;
};

// Context and device.
ALCcontext* alcCreateContext(ALCdevice* device, const ALCint* attributes);
ALCboolean alcMakeContextCurrent(ALCcontext* context);
ALCcontext* alcGetCurrentContext();
void alcDestroyContext(ALCcontext* context);
ALCdevice* alcGetContextsDevice(ALCcontext* context);
ALCenum alcGetError(ALCdevice* device);
const ALCchar* alcGetString(ALCdevice* device, ALCenum parameter);
void alcGetIntegerv(ALCdevice* device, ALCenum parameter, ALCsizei size, ALCint* out);

// Listener.
void alListenerf(ALenum parameter, ALfloat value);
void alListener3f(ALenum parameter, ALfloat x, ALfloat y, ALfloat z);
void alListenerfv(ALenum parameter, const ALfloat* values);
void alDistanceModel(ALenum model);

// Buffers.
void alGenBuffers(ALsizei n, ALuint* names);
void alDeleteBuffers(ALsizei n, const ALuint* names);
ALboolean alIsBuffer(ALuint name);
// Copies the samples: the caller may change or free its memory at once.
void alBufferData(ALuint name, ALenum format, const void* data, ALsizei size, ALsizei frequency);
// Refers to the caller's samples without a copy: for memory that stays valid and unchanged while the
// buffer can be played (sounds inside the game data, or blocks handed over with alBufferOwnData).
void alBufferDataStatic(ALuint name, ALenum format, const void* data, ALsizei size, ALsizei frequency);
void alGetBufferi(ALuint name, ALenum parameter, ALint* out);
void alBufferOwnData(ALuint name);
void alBufferName(ALuint name, const char* text);

// Sources.
void alGenSources(ALsizei n, ALuint* names);
void alDeleteSources(ALsizei n, const ALuint* names);
void alSourcePlay(ALuint name);
void alSourcePause(ALuint name);
void alSourceStop(ALuint name);
void alSourcef(ALuint name, ALenum parameter, ALfloat value);
void alSourcei(ALuint name, ALenum parameter, ALint value);
void alSource3f(ALuint name, ALenum parameter, ALfloat x, ALfloat y, ALfloat z);
void alGetSourcei(ALuint name, ALenum parameter, ALint* out);
void alGetSourcef(ALuint name, ALenum parameter, ALfloat* out);
void alSourceQueueBuffers(ALuint name, ALsizei n, const ALuint* names);
void alSourceUnqueueBuffers(ALuint name, ALsizei n, ALuint* names);
void alSetPlayListenerMask(ALuint mask);
void alSourceListenerMask(ALuint name, ALuint mask);
ALenum alGetError();

} // namespace VIZedeVU

// Holds the current context's lock for its scope; context is null (and nothing is locked) when none is
// current. Every mixer operation and every mixed block runs inside one.
class CMixerLock {
public:
    CMixerLock();
    ~CMixerLock();
    CMixerLock(const CMixerLock&) = delete;
    CMixerLock& operator=(const CMixerLock&) = delete;

    VIZedeVU::ALCcontext* context;
};

// Times shared with the sound engine, microseconds of the engine clock. The sound engine writes the tick
// time at the start of each tick; the mixer stamps it into sources it starts, and writes the first-tick
// time at the end of every mixed block as the time of its last block.
extern std::atomic<int64_t> g_AudioTickTime;
extern std::atomic<int64_t> g_AudioFirstTickTime;

// The clock the mixer and its devices read; tests put their own in place so output is reproducible.
typedef int64_t (*MixerClock)();
void Mixer_SetClock(MixerClock clock);   // null restores the engine clock
int64_t Mixer_Now();

// Set-up and shut-down of the device and the one context.
bool Mixer_Init(int* argumentCount, char** argumentList);
bool Mixer_Exit();
// A buffer over a RIFF WAVE image in memory (no copy): its name, or 0 when the image is not usable.
VIZedeVU::ALuint Mixer_BufferFromWaveImage(const void* memory, int size);
