// The audio output and microphone of the Linux host (SDL2), standing in for the phone's audio units.
#pragma once

#include <cstdint>

// Fills count interleaved frames of the output's channel count; called on the host's audio thread.
typedef void (*HostAudioRender)(void* user, float* frames, int count);
// Receives size bytes of captured 16-bit mono samples; called on the host's capture thread.
typedef void (*HostAudioCapture)(void* user, const void* bytes, int size);

// The default output, as interleaved 32-bit float stereo at the device's own rate.
class CHostAudioOutput {
public:
    CHostAudioOutput() = default;
    ~CHostAudioOutput();
    CHostAudioOutput(const CHostAudioOutput&) = delete;
    CHostAudioOutput& operator=(const CHostAudioOutput&) = delete;

    // Opens the output, paused. False (with the reason logged) when there is none to open.
    bool Open(HostAudioRender render, void* user);
    void Close();
    // Starts and stops the render calls; Stop returns once no call is running.
    bool Start();
    void Stop();

    int Rate() const { return m_rate; }
    int Channels() const { return m_channels; }
    int BlockFrames() const { return m_blockFrames; }

private:
    static void Callback(void* self, uint8_t* stream, int length);

    uint32_t m_device = 0;
    HostAudioRender m_render = nullptr;
    void* m_user = nullptr;
    int m_rate = 0;
    int m_channels = 0;
    int m_blockFrames = 0;
};

// The default microphone, as 16-bit mono samples at the device's own rate.
class CHostAudioCapture {
public:
    CHostAudioCapture() = default;
    ~CHostAudioCapture();
    CHostAudioCapture(const CHostAudioCapture&) = delete;
    CHostAudioCapture& operator=(const CHostAudioCapture&) = delete;

    // Opens the microphone, paused. False (with the reason logged) when there is none to open.
    bool Open(HostAudioCapture capture, void* user);
    void Close();
    bool Start();
    void Stop();

    int Rate() const { return m_rate; }
    bool IsOpen() const { return m_device != 0; }

private:
    static void Callback(void* self, uint8_t* stream, int length);

    uint32_t m_device = 0;
    HostAudioCapture m_capture = nullptr;
    void* m_user = nullptr;
    int m_rate = 0;
};
