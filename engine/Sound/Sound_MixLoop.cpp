// The mix loop: panning set-up, spatialisation, the fixed-point resamplers and the per-block mix.
#include "engine/Sound/Sound_MixLoop.h"

#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Sound/Sound_Device.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Convert.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace VIZedeVU;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPanPositions = 512;
constexpr int kFractionBits = 14;
constexpr uint32_t kFractionMask = 0x3FFF;

// Mixer-wide buffers, kept from block to block; they only grow.
float* g_MixBuffer = nullptr;
size_t g_MixBufferBytes = 0;
float* g_ScratchBuffer = nullptr;
size_t g_ScratchBufferBytes = 0;

void GrowBuffer(float*& buffer, size_t& bytes, size_t needed)
{
    if (needed <= bytes)
        return;
    MEM_FREE(buffer);
    buffer = static_cast<float*>(MEM_ALLOC_UNCLEARED(needed));
    bytes = needed;
}

// ---- Panning set-up ----

struct RingSpeaker {
    int32_t channel;
    int32_t degrees;
};

struct SpeakerLayout {
    int outputs;
    int ringCount;
    RingSpeaker ring[7];
    int32_t order[8];
};

const SpeakerLayout kMonoLayout = {1, 1, {{kFrontCentre, 0}}, {kFrontCentre}};
const SpeakerLayout kStereoLayout = {2, 2, {{kFrontLeft, -90}, {kFrontRight, 90}}, {kFrontLeft, kFrontRight}};
const SpeakerLayout kQuadLayout = {
    4, 4, {{kBackLeft, -135}, {kFrontLeft, -45}, {kFrontRight, 45}, {kBackRight, 135}},
    {kFrontLeft, kFrontRight, kBackLeft, kBackRight}};
const SpeakerLayout k51Layout = {
    6, 5, {{kBackLeft, -110}, {kFrontLeft, -30}, {kFrontCentre, 0}, {kFrontRight, 30}, {kBackRight, 110}},
    {kFrontLeft, kFrontRight, kFrontCentre, kLFE, kBackLeft, kBackRight}};
const SpeakerLayout k61Layout = {
    7, 6,
    {{kSideLeft, -90}, {kFrontLeft, -30}, {kFrontCentre, 0}, {kFrontRight, 30}, {kSideRight, 90},
     {kBackCentre, 180}},
    {kFrontLeft, kFrontRight, kFrontCentre, kLFE, kSideLeft, kSideRight, kBackCentre}};
const SpeakerLayout k71Layout = {
    8, 7,
    {{kBackLeft, -150}, {kSideLeft, -90}, {kFrontLeft, -30}, {kFrontCentre, 0}, {kFrontRight, 30},
     {kSideRight, 90}, {kBackRight, 150}},
    {kFrontLeft, kFrontRight, kFrontCentre, kLFE, kSideLeft, kSideRight, kBackLeft, kBackRight}};

const SpeakerLayout& LayoutOf(ALenum format)
{
    switch (format) {
    case AL_FORMAT_MONO8: case AL_FORMAT_MONO16: case AL_FORMAT_MONO_FLOAT32:
        return kMonoLayout;
    case AL_FORMAT_QUAD8: case AL_FORMAT_QUAD16: case AL_FORMAT_QUAD32:
        return kQuadLayout;
    case AL_FORMAT_51CHN8: case AL_FORMAT_51CHN16: case AL_FORMAT_51CHN32:
        return k51Layout;
    case AL_FORMAT_61CHN8: case AL_FORMAT_61CHN16: case AL_FORMAT_61CHN32:
        return k61Layout;
    case AL_FORMAT_71CHN8: case AL_FORMAT_71CHN16: case AL_FORMAT_71CHN32:
        return k71Layout;
    default:
        return kStereoLayout;
    }
}

float DegreesToRadians(long degrees)
{
    return static_cast<float>(static_cast<double>(degrees) * kPi / 180.0);
}

// Direction of a panning-table position: 0 straight ahead, positive to the right, in radians.
double PositionAngle(int p)
{
    if (p < 128)
        return std::atan(p / static_cast<double>(128 - p));
    if (p < 256)
        return kPi / 2 + std::atan((p - 128) / static_cast<double>(256 - p));
    if (p < 384)
        return std::atan((p - 256) / static_cast<double>(384 - p)) - kPi;
    return std::atan((p - 384) / static_cast<double>(512 - p)) - kPi / 2;
}

int32_t SpeakerByName(const char* name)
{
    static const struct {
        const char* shortName;
        const char* longName;
        int32_t channel;
    } kNames[] = {
        {"fl", "front-left", kFrontLeft}, {"fr", "front-right", kFrontRight},
        {"fc", "front-center", kFrontCentre}, {"bl", "back-left", kBackLeft},
        {"br", "back-right", kBackRight}, {"bc", "back-center", kBackCentre},
        {"sl", "side-left", kSideLeft}, {"sr", "side-right", kSideRight},
    };
    for (const auto& entry : kNames)
        if (std::strcmp(name, entry.shortName) == 0 || std::strcmp(name, entry.longName) == 0)
            return entry.channel;
    return -1;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// ---- Resamplers ----

enum class Member { Mono8, Mono16, MonoFloat, Stereo8, Stereo16, StereoFloat };

int16_t ReadS16(const uint8_t* p)
{
    int16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

float ReadF32(const uint8_t* p)
{
    float v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Moves a read position at or past the end of its buffer on: around the loop, or into the next buffer
// of the source's own queue, passing over buffers without data. False when the source has no more data,
// or when the next buffer is in another format than the one being read (the next block picks the
// right reader for it).
bool Settle(const MixerSource* source, const MixerBuffer*& buffer, uint32_t& position)
{
    const ALenum format = buffer->format;
    while (position >= buffer->loopEnd) {
        // An empty loop (a buffer without data) cannot be looped: it would never leave.
        if (source->looping && buffer->loopEnd > buffer->loopStart) {
            position = buffer->loopStart + (position - buffer->loopEnd) % (buffer->loopEnd - buffer->loopStart);
            return true;
        }
        const MixerBuffer* next = buffer->queueOwner == source ? buffer->queueNext : nullptr;
        if (!next || (next->format != format && next->loopEnd > 0))
            return false;
        position = position - buffer->loopEnd + next->loopStart;
        buffer = next;
    }
    return true;
}

template <Member M>
inline void ResampleFrame(float* out, const uint8_t* data, uint32_t at, uint32_t next, uint32_t fraction)
{
    const float f = static_cast<float>(fraction) * (1.0f / 16384.0f);
    if constexpr (M == Member::Mono8) {
        out[0] = static_cast<float>(static_cast<int>(data[at]) - 128) / 128.0f;
    } else if constexpr (M == Member::Mono16) {
        const float s0 = ReadS16(data + at * 2);
        const float s1 = ReadS16(data + next * 2);
        out[0] = (s0 - f * s0 + f * s1) * (1.0f / 32768.0f);
    } else if constexpr (M == Member::MonoFloat) {
        const float s0 = ReadF32(data + at * 4);
        const float s1 = ReadF32(data + next * 4);
        out[0] = s0 - f * s0 + f * s1;
    } else if constexpr (M == Member::Stereo8) {
        for (int c = 0; c < 2; c++) {
            const float s0 = static_cast<float>(static_cast<int>(data[at * 2 + c]) - 128);
            const float s1 = static_cast<float>(static_cast<int>(data[next * 2 + c]) - 128);
            out[c] = ((1.0f - f) * s0 + f * s1) / 128.0f;
        }
    } else if constexpr (M == Member::Stereo16) {
        for (int c = 0; c < 2; c++) {
            const float s0 = ReadS16(data + at * 4 + c * 2);
            const float s1 = ReadS16(data + next * 4 + c * 2);
            out[c] = ((1.0f - f) * s0 + f * s1) / 32768.0f;
        }
    } else {
        for (int c = 0; c < 2; c++) {
            const float s0 = ReadF32(data + at * 8 + c * 4);
            const float s1 = ReadF32(data + next * 8 + c * 4);
            out[c] = (1.0f - f) * s0 + f * s1;
        }
    }
}

// Fills out with frames of the source from its play position; answers the frames produced.
template <Member M>
int Resample(const MixerSource* source, float* out, int frames, int32_t step)
{
    constexpr int kChannels = (M == Member::Mono8 || M == Member::Mono16 || M == Member::MonoFloat) ? 1 : 2;
    const MixerBuffer* buffer = source->buffer;
    uint32_t position = source->offset;
    uint32_t fraction = source->fraction;
    // A position set past the end by an offset is brought back inside before anything is read.
    if (position >= buffer->loopEnd && !Settle(source, buffer, position))
        return 0;
    uint32_t next = position + 1 < buffer->loopEnd ? position + 1 : position;
    for (int i = 0; i < frames; i++) {
        ResampleFrame<M>(out + i * kChannels, buffer->data, position, next, fraction);
        const uint32_t total = fraction + static_cast<uint32_t>(step);
        position += total >> kFractionBits;
        fraction = total & kFractionMask;
        // The frame just written lay inside the buffer: it counts, so the last frame is heard.
        if (position >= buffer->loopEnd && !Settle(source, buffer, position))
            return i + 1;
        // Interpolation never looks into the next queued buffer.
        if (position + 1 < buffer->loopEnd)
            next = position + 1;
        else if (source->looping && buffer->loopEnd > buffer->loopStart)
            next = position + 1 - buffer->loopEnd + buffer->loopStart;
        else
            next = position;
    }
    return frames;
}

typedef int (*Resampler)(const MixerSource* source, float* out, int frames, int32_t step);

Resampler ResamplerFor(int channels, int bytes)
{
    if (channels == 1) {
        if (bytes == 1)
            return Resample<Member::Mono8>;
        if (bytes == 2)
            return Resample<Member::Mono16>;
        if (bytes == 4)
            return Resample<Member::MonoFloat>;
    } else if (channels == 2) {
        if (bytes == 1)
            return Resample<Member::Stereo8>;
        if (bytes == 2)
            return Resample<Member::Stereo16>;
        if (bytes == 4)
            return Resample<Member::StereoFloat>;
    }
    return nullptr;
}

// Fixed-point step per output frame: the source's rate over the device's, times pitch and doppler.
int32_t SourceStep(const MixerSource* source, const ALCdevice* device)
{
    const float ratio = source->pitch * source->blockPitchFactor * static_cast<float>(source->buffer->frequency) /
                        static_cast<float>(device->frequency) * 16384.0f;
    return std::max(Real_ToInt32(ratio), 0);
}

bool IsMixed(const MixerSource* source, const ALCdevice* device)
{
    return source->state == AL_PLAYING && source->buffer && (source->listenerMask & device->deviceMask) != 0;
}

// Weight of source channel i of a stereo source at output position j.
float StereoRoute(int outputChannels, int i, int j)
{
    switch (outputChannels) {
    case 1:
        return 0.5f;
    case 2:
        return i == j ? 1.0f : 0.0f;
    case 4:
        return (j & 1) == i ? 1.0f : 0.0f;
    case 6:
    case 7:   // 6.1 as 5.1, with the side pair in place of the back pair; nothing to back centre
        if (j == 2 || j == 3)
            return 0.5f;
        return (j == i || j == 4 + i) ? 1.0f : 0.0f;
    case 8:
        if (j == 2 || j == 3)
            return 0.5f;
        return (j == i || j == 4 + i || j == 6 + i) ? 1.0f : 0.0f;
    default:
        return 0.0f;
    }
}

// ---- Vectors ----

float Dot(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void Normalise(float* v)
{
    const float length = std::sqrt(Dot(v, v));
    if (length != 0.0f) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
}

// The vector in listener space: right, up and backwards.
void Project(const float* v, const float* right, const float* up, const float* at, float* out)
{
    out[0] = Dot(v, right);
    out[1] = Dot(v, up);
    out[2] = -Dot(v, at);
}

} // namespace

// ---- Formats ----

int Mixer_FormatChannels(ALenum format)
{
    switch (format) {
    case AL_FORMAT_MONO8: case AL_FORMAT_MONO16: case AL_FORMAT_MONO_FLOAT32: case AL_FORMAT_MONO_DOUBLE_EXT:
        return 1;
    case AL_FORMAT_STEREO8: case AL_FORMAT_STEREO16: case AL_FORMAT_STEREO_FLOAT32:
    case AL_FORMAT_STEREO_DOUBLE_EXT:
        return 2;
    case AL_FORMAT_QUAD8_LOKI: case AL_FORMAT_QUAD16_LOKI: case AL_FORMAT_QUAD8: case AL_FORMAT_QUAD16:
    case AL_FORMAT_QUAD32:
        return 4;
    case AL_FORMAT_51CHN8: case AL_FORMAT_51CHN16: case AL_FORMAT_51CHN32:
        return 6;
    case AL_FORMAT_61CHN8: case AL_FORMAT_61CHN16: case AL_FORMAT_61CHN32:
        return 7;
    case AL_FORMAT_71CHN8: case AL_FORMAT_71CHN16: case AL_FORMAT_71CHN32:
        return 8;
    default:
        return 0;
    }
}

int Mixer_FormatBytes(ALenum format)
{
    switch (format) {
    case AL_FORMAT_MONO8: case AL_FORMAT_STEREO8: case AL_FORMAT_QUAD8_LOKI: case AL_FORMAT_QUAD8:
    case AL_FORMAT_51CHN8: case AL_FORMAT_61CHN8: case AL_FORMAT_71CHN8:
        return 1;
    case AL_FORMAT_MONO16: case AL_FORMAT_STEREO16: case AL_FORMAT_QUAD16_LOKI: case AL_FORMAT_QUAD16:
    case AL_FORMAT_51CHN16: case AL_FORMAT_61CHN16: case AL_FORMAT_71CHN16:
        return 2;
    case AL_FORMAT_MONO_FLOAT32: case AL_FORMAT_STEREO_FLOAT32: case AL_FORMAT_QUAD32: case AL_FORMAT_51CHN32:
    case AL_FORMAT_61CHN32: case AL_FORMAT_71CHN32:
        return 4;
    case AL_FORMAT_MONO_DOUBLE_EXT: case AL_FORMAT_STEREO_DOUBLE_EXT:
        return 8;
    default:
        return 0;
    }
}

// ---- Panning set-up ----

const char* Mixer_GetConfigString(const char*, const char*, const char* defaultValue)
{
    return defaultValue;
}

void Mixer_ApplySpeakerLayout(const char* text, const int32_t* channels, float* angles, int count)
{
    char layout[256];
    std::strncpy(layout, text ? text : "", sizeof layout - 1);
    layout[sizeof layout - 1] = '\0';

    char* p = layout;
    while (*p) {
        while (*p == ',' || IsBlank(*p))
            p++;
        if (!*p)
            break;
        char* name = p;
        while (*p && *p != '=' && *p != ',' && !IsBlank(*p))
            p++;
        char* nameEnd = p;
        while (IsBlank(*p))
            p++;
        if (*p != '=') {
            // Not a pair: pass over it to the next comma.
            while (*p && *p != ',')
                p++;
            continue;
        }
        *nameEnd = '\0';
        p++;
        char* number = p;
        long degrees = std::strtol(number, &p, 10);
        bool haveNumber = p != number;
        while (*p && *p != ',')
            p++;
        int32_t channel = SpeakerByName(name);
        if (channel < 0) {
            DebugOutput("Unknown speaker for %s: \"%s\"\n", "layout", name);
            continue;
        }
        if (!haveNumber)
            continue;
        if (degrees < -180 || degrees > 180) {
            DebugOutput("Invalid angle for speaker \"%s\": %ld\n", name, degrees);
            continue;
        }
        for (int i = 0; i < count; i++)
            if (channels[i] == channel)
                angles[i] = DegreesToRadians(degrees);
    }
}

void Mixer_InitPanning(ALCdevice* device)
{
    const SpeakerLayout& layout = LayoutOf(device->format);
    const int count = layout.ringCount;
    int32_t channels[8];
    float angles[8];
    for (int i = 0; i < count; i++) {
        channels[i] = layout.ring[i].channel;
        angles[i] = DegreesToRadians(layout.ring[i].degrees);
    }
    if (count >= 2)
        Mixer_ApplySpeakerLayout(Mixer_GetConfigString(nullptr, "layout", ""), channels, angles, count);

    // Selection sort by angle; of equal angles the earlier stays first.
    for (int i = 0; i < count - 1; i++) {
        int smallest = i;
        for (int j = i + 1; j < count; j++)
            if (angles[j] < angles[smallest])
                smallest = j;
        std::swap(angles[i], angles[smallest]);
        std::swap(channels[i], channels[smallest]);
    }

    for (int p = 0; p < kPanPositions; p++) {
        float* gains = device->panning[p];
        std::fill(gains, gains + kMaxChannels, 0.0f);
        if (count == 1) {
            gains[channels[0]] = 1.0f;
            continue;
        }
        const float theta = static_cast<float>(PositionAngle(p));
        bool placed = false;
        for (int s = 0; s < count - 1; s++) {
            if (angles[s] <= theta && theta < angles[s + 1]) {
                const double alpha = (static_cast<double>(theta) - angles[s]) * (kPi / 2) /
                                     (static_cast<double>(angles[s + 1]) - angles[s]);
                gains[channels[s]] = static_cast<float>(std::cos(alpha));
                gains[channels[s + 1]] = static_cast<float>(std::sin(alpha));
                placed = true;
                break;
            }
        }
        if (!placed) {
            // Between the last speaker and the first, across the back.
            const int last = count - 1;
            const double wrapped = theta < angles[0] ? theta + 2 * kPi : theta;
            const double alpha = (wrapped - angles[last]) * (kPi / 2) /
                                 (static_cast<double>(angles[0]) + 2 * kPi - angles[last]);
            gains[channels[last]] = static_cast<float>(std::cos(alpha));
            gains[channels[0]] = static_cast<float>(std::sin(alpha));
        }
    }

    std::fill(device->speakerMap, device->speakerMap + kMaxChannels, 0);
    for (int i = 0; i < layout.outputs; i++)
        device->speakerMap[i] = layout.order[i];
    device->outputChannels = layout.outputs;
}

// ---- Spatialisation ----

float Mixer_CalcSourceParams(MixerSource* source, ALCcontext* context, ALCdevice* device, float* gains, float gain)
{
    float position[3], direction[3], velocity[3], listenerVelocity[3];
    if (!source->relative) {
        float at[3] = {context->listenerAt[0], context->listenerAt[1], context->listenerAt[2]};
        float up[3] = {context->listenerUp[0], context->listenerUp[1], context->listenerUp[2]};
        Normalise(at);
        Normalise(up);
        float right[3] = {at[1] * up[2] - at[2] * up[1], at[2] * up[0] - at[0] * up[2], at[0] * up[1] - at[1] * up[0]};
        Normalise(right);
        float relative[3];
        for (int i = 0; i < 3; i++)
            relative[i] = source->position[i] - context->listenerPosition[i];
        Project(relative, right, up, at, position);
        Project(source->direction, right, up, at, direction);
        Project(source->velocity, right, up, at, velocity);
        Project(context->listenerVelocity, right, up, at, listenerVelocity);
    } else {
        for (int i = 0; i < 3; i++) {
            position[i] = source->position[i];
            direction[i] = source->direction[i];
            velocity[i] = source->velocity[i];
            listenerVelocity[i] = 0.0f;
        }
    }

    const float distance = std::sqrt(Dot(position, position));
    float toListener[3];
    for (int i = 0; i < 3; i++)
        toListener[i] = distance != 0.0f ? -position[i] / distance : -position[i];

    // Distance attenuation.
    const float reference = source->referenceDistance;
    const float maximum = source->maxDistance;
    const float rolloff = source->rolloffFactor;
    float attenuation = 1.0f;
    float d = distance;
    uint32_t model = source->distanceModel;
    if (model == AL_INVERSE_DISTANCE_CLAMPED || model == AL_LINEAR_DISTANCE_CLAMPED ||
        model == AL_EXPONENT_DISTANCE_CLAMPED) {
        if (reference > maximum)
            model = AL_NONE;
        else
            d = std::min(std::max(d, reference), maximum);
    }
    switch (model) {
    case AL_INVERSE_DISTANCE:
    case AL_INVERSE_DISTANCE_CLAMPED: {
        const float scaled = reference + rolloff * (d - reference);
        attenuation = reference > 0.0f && scaled > 0.0f ? reference / scaled : 1.0f;
        break;
    }
    case AL_LINEAR_DISTANCE:
    case AL_LINEAR_DISTANCE_CLAMPED:
        attenuation = maximum == reference ? 1.0f
                                           : 1.0f - rolloff * (std::min(d, maximum) - reference) / (maximum - reference);
        break;
    case AL_EXPONENT_DISTANCE:
    case AL_EXPONENT_DISTANCE_CLAMPED:
        attenuation = reference > 0.0f && d > 0.0f
                          ? static_cast<float>(std::pow(static_cast<double>(d) / reference, -static_cast<double>(rolloff)))
                          : 1.0f;
        break;
    default:
        break;
    }

    // Cone.
    float facing[3] = {direction[0], direction[1], direction[2]};
    Normalise(facing);
    const float angle = std::acos(Dot(facing, toListener)) * 57.295776f;
    const float inner = source->coneInnerAngle;
    const float outer = source->coneOuterAngle;
    float cone = 1.0f;
    if (inner <= angle && angle <= outer && outer > inner)
        cone = 1.0f + (source->coneOuterGain - 1.0f) * (angle - inner) / (outer - inner);
    else if (angle > outer)
        cone = source->coneOuterGain;

    const float overall =
        std::max(std::min(attenuation * gain * cone, source->maxGain), source->minGain) * context->listenerGain;

    const int outputs = device->outputChannels;
    std::fill(gains, gains + kMaxChannels, 0.0f);
    if (source->flat) {
        gains[kMaxChannels] = 1.0f;
        for (int i = 0; i < outputs && i < kMaxChannels; i++)
            gains[i] = overall;
        return overall;
    }

    // Doppler.
    const float doppler = source->dopplerFactor * context->dopplerFactor;
    float pitchFactor = 1.0f;
    if (doppler != 0.0f) {
        const float sound = context->speedOfSound * context->dopplerVelocity;
        const float limit = sound / doppler;
        float vs = Dot(toListener, velocity);
        float vl = Dot(toListener, listenerVelocity);
        if (vs >= limit)
            vs = limit - 1.0f;
        else if (vs <= -limit)
            vs = 1.0f - limit;
        if (vl >= limit)
            vl = limit - 1.0f;
        else if (vl <= -limit)
            vl = 1.0f - limit;
        pitchFactor = (sound - doppler * vl) / (sound - doppler * vs);
    }
    gains[kMaxChannels] = pitchFactor;

    // Panning.
    float x = position[0];
    float z = position[2];
    const float scale = std::max(distance, reference);
    if (scale > 0.0f) {
        x /= scale;
        z /= scale;
    }
    const float ax = std::fabs(x);
    const float az = std::fabs(z);
    int pos = ax + az == 0.0f ? 0 : Real_ToInt32(128.0f * ax / (ax + az) + 0.5f);
    if (z > 0.0f)
        pos = 256 - pos;
    if (x < 0.0f)
        pos = 512 - pos;
    pos %= kPanPositions;
    if (pos < 0)
        pos += kPanPositions;
    const float directional = std::sqrt(x * x + z * z);
    const float ambient = static_cast<float>((1.0f - directional) / std::sqrt(static_cast<double>(outputs)));
    for (int i = 0; i < outputs && i < kMaxChannels; i++) {
        const int32_t channel = device->speakerMap[i];
        gains[i] = channel == kLFE ? overall : (device->panning[pos][channel] * directional + ambient) * overall;
    }
    return overall;
}

// ---- Channel mixing ----

void Mixer_MixChannels(int sourceChannels, const float* samples, int outputChannels, float* destination,
                       const float* previousGains, const float* newGains, int rampLength, int frames)
{
    const float r = rampLength > 0 ? 1.0f / static_cast<float>(rampLength) : 0.0f;
    for (int i = 0; i < sourceChannels; i++) {
        for (int j = 0; j < outputChannels; j++) {
            const float e = sourceChannels == 1 ? 1.0f : StereoRoute(outputChannels, i, j);
            float d = e * previousGains[j];
            const float g = (e * newGains[j] - d) * r;
            const float* in = samples + i;
            float* out = destination + j;
            int k = 0;
            if (std::fabs(g) > 1.1920929e-7f) {
                const int ramp = std::min(frames, rampLength);
                for (; k < ramp; k++) {
                    out[k * outputChannels] += in[k * sourceChannels] * d;
                    d += g;
                }
            }
            if (std::fabs(d) > 0.001f)
                for (; k < frames; k++)
                    out[k * outputChannels] += in[k * sourceChannels] * d;
        }
    }
}

// ---- Blocks ----

void Mixer_ReserveBuffers(int frames, int outputChannels)
{
    CMixerLock lock;
    GrowBuffer(g_MixBuffer, g_MixBufferBytes, sizeof(float) * frames * outputChannels);
    GrowBuffer(g_ScratchBuffer, g_ScratchBufferBytes, sizeof(float) * frames * 2);
}

void Mixer_FreeBuffers()
{
    CMixerLock lock;
    MEM_FREE(g_MixBuffer);
    MEM_FREE(g_ScratchBuffer);
    g_MixBuffer = g_ScratchBuffer = nullptr;
    g_MixBufferBytes = g_ScratchBufferBytes = 0;
}

void Mixer_MixBlock(ALCdevice* device, void* output, int frames)
{
    CMixerLock lock;
    ALCcontext* context = lock.context;
    if (!context || frames <= 0)
        return;
    const int outputs = std::min(device->outputChannels, static_cast<int32_t>(kMaxChannels));

    int widest = 1;
    for (MixerSource* s = context->sourcesFirst; s; s = s->next)
        if (IsMixed(s, device))
            widest = std::max(widest, Mixer_FormatChannels(s->buffer->format));
    GrowBuffer(g_MixBuffer, g_MixBufferBytes, sizeof(float) * frames * outputs);
    GrowBuffer(g_ScratchBuffer, g_ScratchBufferBytes, sizeof(float) * frames * widest);
    std::memset(g_MixBuffer, 0, sizeof(float) * frames * outputs);

    const int64_t lastMix = g_AudioFirstTickTime.load();
    for (MixerSource* s = context->sourcesFirst; s; s = s->next) {
        if (!IsMixed(s, device))
            continue;
        const MixerBuffer* buffer = s->buffer;

        // A source the game started after the last block begins as far into this one as it started
        // after it, so sounds of one tick keep their spacing.
        int start = 0;
        int count = frames;
        s->delayedFrames = 0;
        if (s->offset == 0 && lastMix >= 1) {
            const __int128 delay = static_cast<__int128>(s->playTime - lastMix) * buffer->frequency / 1000000;
            if (delay > 0 && delay < frames) {
                start = static_cast<int>(delay);
                count = frames - start;
                s->delayedFrames = count;
            }
        }

        const bool justStarted = s->justStarted != 0;
        if (justStarted) {
            // The first block starts at its gains: no ramp from silence.
            s->currentGain = s->gain;
            Mixer_CalcSourceParams(s, context, device, s->previousGains, s->gain);
            s->justStarted = 0;
        }
        float gains[kMaxChannels + 1];
        Mixer_CalcSourceParams(s, context, device, gains, s->gain);

        const int channels = Mixer_FormatChannels(buffer->format);
        const int bytes = Mixer_FormatBytes(buffer->format);
        Resampler resample = ResamplerFor(channels, bytes);
        if (!resample) {
            DebugOutput("no mixing function for %d source channels %d source bytes\n", channels, bytes);
            continue;
        }
        s->blockPitchFactor = gains[kMaxChannels];
        const int produced = resample(s, g_ScratchBuffer, count, SourceStep(s, device));
        Mixer_MixChannels(channels, g_ScratchBuffer, outputs, g_MixBuffer + start * outputs, s->previousGains, gains,
                          justStarted ? 0 : count, std::min(produced, count));
        std::memcpy(s->previousGains, gains, sizeof gains);
        s->currentGain = s->gain;
    }

    const int samples = frames * outputs;
    const int bytes = Mixer_FormatBytes(device->format);
    if (bytes == 4) {
        std::memcpy(output, g_MixBuffer, sizeof(float) * samples);
    } else if (bytes == 2) {
        int16_t* out = static_cast<int16_t*>(output);
        for (int i = 0; i < samples; i++)
            out[i] = Real_ToInt<int16_t>(g_MixBuffer[i] * 32768.0f);
    }
    g_AudioFirstTickTime.store(Mixer_Now());
}

void Mixer_AdvanceSources(ALCdevice* device, int frames)
{
    CMixerLock lock;
    ALCcontext* context = lock.context;
    if (!context)
        return;
    // Masked sources play on silently: only the state and the buffer matter here.
    for (MixerSource* s = context->sourcesFirst; s; s = s->next) {
        if (s->state != AL_PLAYING || !s->buffer)
            continue;
        const uint64_t step = static_cast<uint64_t>(SourceStep(s, device));
        const uint64_t played = static_cast<uint64_t>(s->delayedFrames > 0 ? s->delayedFrames : std::max(frames, 0));
        const uint64_t total = s->fraction + played * step;
        uint64_t position = s->offset + (total >> kFractionBits);
        s->fraction = static_cast<uint32_t>(total & kFractionMask);
        while (s->buffer && position >= s->buffer->loopEnd) {
            MixerBuffer* buffer = s->buffer;
            if (s->looping && buffer->loopEnd > buffer->loopStart) {
                position = buffer->loopStart + (position - buffer->loopEnd) % (buffer->loopEnd - buffer->loopStart);
                break;
            }
            position -= buffer->loopEnd;
            if (buffer->queueOwner == s) {
                s->buffersProcessed++;
                s->buffer = buffer->queueNext;
                if (!s->buffer) {
                    s->state = AL_STOPPED;
                    position = 0;
                }
            } else {
                s->state = AL_STOPPED;
                position = 0;
                break;
            }
        }
        s->offset = static_cast<uint32_t>(position);
    }
}
