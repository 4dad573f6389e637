// The mixer's output and capture devices: the device record, its back ends and the device operations.
#pragma once

#include "engine/Sound/Sound_Mixer.h"
#include "engine/Support/Support_RingBuffer.h"
#include "platform/host/Host_Audio.h"

#include <atomic>
#include <cstdint>

// The device record. Every back-end operation does nothing and succeeds here, so a bare record is a
// device without a thread or hardware: tests mix blocks and advance sources on it by hand.
class CAudioBackend {
public:
    CAudioBackend() = default;
    virtual ~CAudioBackend() = default;
    CAudioBackend(const CAudioBackend&) = delete;
    CAudioBackend& operator=(const CAudioBackend&) = delete;

    virtual bool openPlayback(const char* name) { return true; }
    virtual void closePlayback() {}
    virtual bool resetPlayback() { return true; }
    virtual bool startPlayback() { return true; }
    virtual void stopPlayback() {}
    virtual void suspendPlayback() {}
    virtual bool resumePlayback() { return true; }
    virtual void openRecording(int frequency, int bufferSamples) {}
    virtual void closeRecording() {}
    virtual void startRecording() {}
    virtual void stopRecording() {}
    virtual void captureSamples(void* output, int count) {}
    virtual int availableSamples() { return 0; }

    VIZedeVU::ALCint error = 0;                 // read by alcGetError, set by nothing
    VIZedeVU::ALenum format = VIZedeVU::AL_FORMAT_STEREO16;
    uint32_t frequency = 48000;
    uint32_t updateSize = 1600;                 // frames per block of the null device
    uint32_t deviceMask = 1;
    int32_t outputChannels = 2;
    int32_t speakerMap[VIZedeVU::kMaxChannels] = {};
    float panning[512][VIZedeVU::kMaxChannels] = {};
};

// Output without hardware: a thread that mixes and discards blocks in real time, so sources still move
// and end as they would on a device.
class ALCdevice_null : public CAudioBackend {
public:
    ~ALCdevice_null() override;
    bool startPlayback() override;
    void stopPlayback() override;

    // Sets the start of the device's time line.
    void BeginTiming(int64_t now);
    // One pass of the thread: mixes the blocks due by now; the count mixed.
    int Pass(int64_t now);

private:
    static void ThreadBody(CThread* thread);

    CThread m_thread;
    bool m_started = false;
    std::atomic<bool> m_quit{false};
    void* m_mixBuffer = nullptr;
    int64_t m_start = 0;
};

// Output through the host's audio device.
class ALCdevice_host : public CAudioBackend {
public:
    ~ALCdevice_host() override;
    bool openPlayback(const char* name) override;
    void closePlayback() override;
    bool resetPlayback() override;
    bool startPlayback() override;
    void stopPlayback() override;
    void suspendPlayback() override;
    bool resumePlayback() override;

private:
    static void Render(void* device, float* frames, int count);

    CHostAudioOutput m_output;
};

// The microphone, through the host's capture device, down-sampled to the rate asked for.
class ALCdevice_host_capture : public CAudioBackend {
public:
    ~ALCdevice_host_capture() override;
    void openRecording(int frequency, int bufferSamples) override;
    void closeRecording() override;
    void startRecording() override;
    void stopRecording() override;
    void captureSamples(void* output, int count) override;
    int availableSamples() override;

    // Sizes the scratch block and the ring buffer for a hardware rate and the rate asked for.
    bool SetUpBuffers(int hardwareRate, int frequency, int bufferSamples);
    // Where the host's captured bytes arrive (on its capture thread).
    void Receive(const void* bytes, int size);
    void SetRecording(bool recording) { m_recording = recording; }
    float RateRatio() const { return m_rateRatio; }

private:
    static void Captured(void* device, const void* bytes, int size);
    void FreeBuffers();

    CHostAudioCapture m_capture;
    std::atomic<bool> m_recording{false};
    CRingBuffer* m_ring = nullptr;
    int16_t* m_scratch = nullptr;
    int32_t m_scratchBytes = 0;
    float m_rateRatio = 1.0f;                   // hardware rate / requested rate
    int32_t m_bufferSamples = 0;
    int32_t m_hardwareRate = 0;
};

namespace VIZedeVU {

ALCdevice* alcOpenDevice(const ALCchar* name);
ALCboolean alcCloseDevice(ALCdevice* device);
ALCdevice* alcCaptureOpenDevice(const ALCchar* name, ALuint frequency, ALenum format, ALsizei bufferSize);
ALCboolean alcCaptureCloseDevice(ALCdevice* device);
void alcCaptureStart(ALCdevice* device);
void alcCaptureStop(ALCdevice* device);
void alcCaptureSamples(ALCdevice* device, void* output, ALCsizei samples);

} // namespace VIZedeVU

// Destroys the capture device kept since the first alcCaptureOpenDevice (at mixer shut-down).
void Mixer_FreeCaptureDevice();
