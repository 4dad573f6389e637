// A thread-less mixer for the sound tests: a bare device, one current context and a clock set by hand.
#pragma once

#include "engine/Sound/Sound_Device.h"
#include "engine/Sound/Sound_MixLoop.h"
#include "engine/Sound/Sound_Mixer.h"
#include "engine/Support/Support_Console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VIZedeVU;

class MixerTest : public testing::Test {
protected:
    static inline int64_t s_Now = 0;
    static int64_t Clock() { return s_Now; }

    static inline std::string s_Log;
    static void Capture(const char* text) { s_Log += text; }

    void SetUp() override
    {
        s_Now = 0;
        s_Log.clear();
        g_AudioTickTime = 0;
        g_AudioFirstTickTime = 0;
        Mixer_SetClock(Clock);
        Console_SetCaptureHook(Capture);
        UseDevice(AL_FORMAT_STEREO_FLOAT32, 48000);
        context = alcCreateContext(&device, nullptr);
        alcMakeContextCurrent(context);
        alGetError();
    }

    void TearDown() override
    {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        Mixer_FreeBuffers();
        Console_SetCaptureHook(nullptr);
        Mixer_SetClock(nullptr);
    }

    void UseDevice(ALenum format, uint32_t frequency)
    {
        device.format = format;
        device.frequency = frequency;
        Mixer_InitPanning(&device);
    }

    // One block through the device as its mixing thread would run it.
    std::vector<float> Mix(int frames)
    {
        std::vector<float> out(static_cast<size_t>(frames * device.outputChannels), -99.0f);
        Mixer_MixBlock(&device, out.data(), frames);
        Mixer_AdvanceSources(&device, frames);
        return out;
    }

    ALuint Buffer(ALenum format, const void* data, int size, int frequency = 48000)
    {
        ALuint name = 0;
        alGenBuffers(1, &name);
        alBufferData(name, format, data, size, frequency);
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
        return name;
    }

    ALuint Mono16(const std::vector<int16_t>& samples, int frequency = 48000)
    {
        return Buffer(AL_FORMAT_MONO16, samples.data(), static_cast<int>(samples.size() * 2), frequency);
    }

    // A source without panning or doppler: every output channel gets its gain unchanged.
    ALuint FlatSource(ALuint buffer)
    {
        ALuint name = 0;
        alGenSources(1, &name);
        alSourcei(name, AL_SOURCE_FLAT, 1);
        if (buffer)
            alSourcei(name, AL_BUFFER, static_cast<ALint>(buffer));
        return name;
    }

    // The mixer's record of a source or a buffer, found by name in the context's list.
    template <typename T>
    static T* Named(T* first, ALuint name)
    {
        for (T* record = first; record; record = record->next)
            if (record->name == name)
                return record;
        return nullptr;
    }

    MixerSource* Record(ALuint name) { return Named(context->sourcesFirst, name); }
    MixerBuffer* BufferRecord(ALuint name) { return Named(context->buffersFirst, name); }

    ALint SourceInt(ALuint name, ALenum parameter)
    {
        ALint value = -12345;
        alGetSourcei(name, parameter, &value);
        return value;
    }

    ALint BufferInt(ALuint name, ALenum parameter)
    {
        ALint value = -12345;
        alGetBufferi(name, parameter, &value);
        return value;
    }

    CAudioBackend device;
    ALCcontext* context = nullptr;
};
