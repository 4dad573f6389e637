// The audio output and microphone of the Linux host, on SDL2 audio devices.
#include "platform/host/Host_Audio.h"

#include "platform/host/Host_Log.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <string>

namespace {

void LogSdlError(const char* what)
{
    std::string line = std::string(what) + ": " + SDL_GetError();
    Host_Log(line.c_str());
}

// The device's own rate, so that the system does not resample behind the mixer; 48000 when unknown.
int NativeRate(int capture)
{
    char* name = nullptr;
    SDL_AudioSpec spec;
    SDL_zero(spec);
    int rate = 48000;
    if (SDL_GetDefaultAudioInfo(&name, &spec, capture) == 0 && spec.freq > 0)
        rate = spec.freq;
    SDL_free(name);
    return rate;
}

// Opens an SDL device paused; 0 when it cannot be opened.
uint32_t OpenDevice(int capture, SDL_AudioFormat format, int channels, SDL_AudioCallback callback, void* self,
                    SDL_AudioSpec* have)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogSdlError("SDL audio init failed");
        return 0;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = NativeRate(capture);
    want.format = format;
    want.channels = static_cast<Uint8>(channels);
    want.samples = 1024;
    want.callback = callback;
    want.userdata = self;
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, capture, &want, have,
                                                   SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device == 0) {
        LogSdlError(capture ? "SDL capture device failed to open" : "SDL audio device failed to open");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return device;
}

void CloseDevice(uint32_t& device)
{
    if (device == 0)
        return;
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device = 0;
}

} // namespace

// ---- Output ----

CHostAudioOutput::~CHostAudioOutput()
{
    Close();
}

bool CHostAudioOutput::Open(HostAudioRender render, void* user)
{
    Close();
    m_render = render;
    m_user = user;
    SDL_AudioSpec have;
    SDL_zero(have);
    m_device = OpenDevice(0, AUDIO_F32SYS, 2, Callback, this, &have);
    if (m_device == 0)
        return false;
    m_rate = have.freq;
    m_channels = have.channels;
    m_blockFrames = have.samples;
    return true;
}

void CHostAudioOutput::Close()
{
    CloseDevice(m_device);
}

bool CHostAudioOutput::Start()
{
    if (m_device == 0)
        return false;
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void CHostAudioOutput::Stop()
{
    // Pausing waits for a running callback: the device lock is held around every call.
    if (m_device != 0)
        SDL_PauseAudioDevice(m_device, 1);
}

void CHostAudioOutput::Callback(void* self, uint8_t* stream, int length)
{
    CHostAudioOutput* output = static_cast<CHostAudioOutput*>(self);
    // Silence first: the renderer may leave a block untouched when it has nothing to mix.
    std::memset(stream, 0, static_cast<size_t>(length));
    const int frameBytes = static_cast<int>(sizeof(float)) * output->m_channels;
    if (frameBytes > 0)
        output->m_render(output->m_user, reinterpret_cast<float*>(stream), length / frameBytes);
}

// ---- Capture ----

CHostAudioCapture::~CHostAudioCapture()
{
    Close();
}

bool CHostAudioCapture::Open(HostAudioCapture capture, void* user)
{
    Close();
    m_capture = capture;
    m_user = user;
    SDL_AudioSpec have;
    SDL_zero(have);
    m_device = OpenDevice(1, AUDIO_S16SYS, 1, Callback, this, &have);
    if (m_device == 0)
        return false;
    m_rate = have.freq;
    return true;
}

void CHostAudioCapture::Close()
{
    CloseDevice(m_device);
}

bool CHostAudioCapture::Start()
{
    if (m_device == 0)
        return false;
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void CHostAudioCapture::Stop()
{
    if (m_device != 0)
        SDL_PauseAudioDevice(m_device, 1);
}

void CHostAudioCapture::Callback(void* self, uint8_t* stream, int length)
{
    CHostAudioCapture* capture = static_cast<CHostAudioCapture*>(self);
    capture->m_capture(capture->m_user, stream, length);
}
