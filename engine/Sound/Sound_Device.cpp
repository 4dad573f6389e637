// The mixer's devices: host output with the fallback to the null device, and the host microphone.
#include "engine/Sound/Sound_Device.h"

#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Sound/Sound_Memory.h"
#include "engine/Sound/Sound_MixLoop.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Convert.h"

#include <algorithm>

using namespace VIZedeVU;

namespace {

// More blocks than this behind the clock is a stall (a debugger stop, a suspended machine): the
// missed blocks are dropped rather than mixed back to back under the mixer's lock.
constexpr int64_t kStallBlocks = 4;

ALCdevice_host_capture* g_CaptureDevice = nullptr;

} // namespace

// ---- Null output ----

ALCdevice_null::~ALCdevice_null()
{
    m_quit.store(true);
    if (m_started)
        m_thread.Join();
    MEM_FREE(m_mixBuffer);
}

bool ALCdevice_null::startPlayback()
{
    if (!m_mixBuffer)
        m_mixBuffer = MEM_ALLOC(static_cast<size_t>(Mixer_FormatBytes(format)) * outputChannels * updateSize);
    m_quit.store(false);
    m_started = m_thread.Start(ThreadBody, this, "ALCdevice_null thread", 1);
    return m_started;
}

void ALCdevice_null::stopPlayback()
{
    m_quit.store(true);
}

void ALCdevice_null::BeginTiming(int64_t now)
{
    if (!m_mixBuffer)
        m_mixBuffer = MEM_ALLOC(static_cast<size_t>(Mixer_FormatBytes(format)) * outputChannels * updateSize);
    m_start = now;
}

int ALCdevice_null::Pass(int64_t now)
{
    const int64_t update = updateSize;
    const int64_t elapsed = now > m_start ? now - m_start : 0;
    int64_t due = elapsed * static_cast<int64_t>(frequency) / 1000000;
    if (update <= 0 || due < update)
        return 0;
    if (due > kStallBlocks * update) {
        Mixer_MixBlock(this, m_mixBuffer, static_cast<int>(update));
        Mixer_AdvanceSources(this, static_cast<int>(update));
        m_start = now;
        return 1;
    }
    int mixed = 0;
    while (due >= update) {
        Mixer_MixBlock(this, m_mixBuffer, static_cast<int>(update));
        Mixer_AdvanceSources(this, static_cast<int>(update));
        m_start += frequency ? update * 1000000 / frequency : 0;
        due -= update;
        mixed++;
    }
    return mixed;
}

void ALCdevice_null::ThreadBody(CThread* thread)
{
    ALCdevice_null* device = static_cast<ALCdevice_null*>(thread->userData);
    device->BeginTiming(Mixer_Now());
    while (!device->m_quit.load())
        if (device->Pass(Mixer_Now()) == 0)
            Thread_Sleep(1);
}

// ---- Host output ----

ALCdevice_host::~ALCdevice_host()
{
    closePlayback();
}

bool ALCdevice_host::openPlayback(const char*)
{
    return m_output.Open(Render, this);
}

void ALCdevice_host::closePlayback()
{
    m_output.Close();
}

bool ALCdevice_host::resetPlayback()
{
    frequency = static_cast<uint32_t>(m_output.Rate());
    switch (m_output.Channels()) {
    case 1: format = AL_FORMAT_MONO_FLOAT32; break;
    case 2: format = AL_FORMAT_STEREO_FLOAT32; break;
    case 4: format = AL_FORMAT_QUAD32; break;
    case 6: format = AL_FORMAT_51CHN32; break;
    case 7: format = AL_FORMAT_61CHN32; break;
    case 8: format = AL_FORMAT_71CHN32; break;
    default:
        DebugOutput("Warning: unhandled channel count %d, using Stereo\n", m_output.Channels());
        format = AL_FORMAT_STEREO_FLOAT32;
        break;
    }
    // The mix buffers are sized for the host's blocks here, so its audio thread never allocates.
    updateSize = static_cast<uint32_t>(m_output.BlockFrames());
    return true;
}

bool ALCdevice_host::startPlayback()
{
    return m_output.Start();
}

void ALCdevice_host::stopPlayback()
{
    m_output.Stop();
}

void ALCdevice_host::suspendPlayback()
{
    closePlayback();
}

bool ALCdevice_host::resumePlayback()
{
    if (!openPlayback("null") || !resetPlayback())
        return false;
    Mixer_InitPanning(this);
    Mixer_ReserveBuffers(static_cast<int>(updateSize), outputChannels);
    return startPlayback();
}

void ALCdevice_host::Render(void* device, float* frames, int count)
{
    ALCdevice* self = static_cast<ALCdevice*>(device);
    Mixer_MixBlock(self, frames, count);
    Mixer_AdvanceSources(self, count);
}

// ---- Host capture ----

ALCdevice_host_capture::~ALCdevice_host_capture()
{
    closeRecording();
}

bool ALCdevice_host_capture::SetUpBuffers(int hardwareRate, int frequencyWanted, int bufferSamples)
{
    // The host's capture thread writes into the ring: it is paused (which waits for a block being
    // delivered) before the buffers change, and stays paused until recording starts again.
    m_capture.Stop();
    FreeBuffers();
    if (hardwareRate < 1 || frequencyWanted < 1)
        return false;
    m_rateRatio = static_cast<float>(hardwareRate) / static_cast<float>(frequencyWanted);
    m_bufferSamples = bufferSamples;
    frequency = static_cast<uint32_t>(frequencyWanted);
    m_hardwareRate = hardwareRate;
    // One second of hardware samples to read through; 32 seconds of them waiting to be read.
    m_scratchBytes = 2 * hardwareRate;
    m_scratch = static_cast<int16_t*>(MEM_ALLOC(static_cast<size_t>(m_scratchBytes)));
    m_ring = Audio_NewRecord<CRingBuffer>(static_cast<uint64_t>(m_scratchBytes) * 32);
    return true;
}

void ALCdevice_host_capture::FreeBuffers()
{
    if (m_ring) {
        Audio_FreeRecord(m_ring);
        m_ring = nullptr;
    }
    MEM_FREE(m_scratch);
    m_scratch = nullptr;
    m_scratchBytes = 0;
}

void ALCdevice_host_capture::openRecording(int frequencyWanted, int bufferSamples)
{
    if (!m_capture.Open(Captured, this))
        return;
    if (!SetUpBuffers(m_capture.Rate(), frequencyWanted, bufferSamples))
        closeRecording();
}

void ALCdevice_host_capture::closeRecording()
{
    if (m_recording.load())
        stopRecording();
    // The host device goes first: once it is closed no captured block can reach the ring any more.
    m_capture.Close();
    FreeBuffers();
}

void ALCdevice_host_capture::startRecording()
{
    closeRecording();
    openRecording(16000, 32000);
    m_recording.store(true);
    m_capture.Start();
}

void ALCdevice_host_capture::stopRecording()
{
    m_recording.store(false);
    m_capture.Stop();
}

void ALCdevice_host_capture::Receive(const void* bytes, int size)
{
    if (m_recording.load() && m_ring)
        m_ring->Write(bytes, size);
}

void ALCdevice_host_capture::Captured(void* device, const void* bytes, int size)
{
    static_cast<ALCdevice_host_capture*>(device)->Receive(bytes, size);
}

void ALCdevice_host_capture::captureSamples(void* output, int count)
{
    if (!m_ring || !m_scratch || !output || count <= 0)
        return;
    int16_t* out = static_cast<int16_t*>(output);
    const uint64_t step = static_cast<uint64_t>(std::max(Real_ToInt32(m_rateRatio * 16384.0f), 0));
    // The scratch block holds one second of hardware samples: a longer read goes through it in parts.
    const int most = std::max(Real_ToInt32(m_scratchBytes / (m_rateRatio * 2.0f)) - 1, 1);
    for (int done = 0; done < count;) {
        const int part = std::min(count - done, most);
        const int bytes = std::min(Real_ToInt32(part * m_rateRatio * 2.0f) & ~1, m_scratchBytes);
        m_ring->Read(m_scratch, bytes);
        uint64_t accumulator = 0;
        uint64_t read = 0;
        for (int k = 0; k < part; k++) {
            const uint64_t target = accumulator >> 14;
            int value = m_scratch[read];
            if (target != read) {
                // The hardware samples this output stands for, as a running mean.
                for (uint64_t j = read + 1; j < target; j++)
                    value = (value + m_scratch[j]) >> 1;
                read = target;
            }
            out[done + k] = static_cast<int16_t>(value);
            accumulator += step;
        }
        done += part;
    }
}

int ALCdevice_host_capture::availableSamples()
{
    if (!m_ring)
        return 0;
    return Real_ToInt32(static_cast<float>(m_ring->Available()) / (m_rateRatio * 2.0f));
}

// ---- Device operations ----

namespace VIZedeVU {

ALCdevice* alcOpenDevice(const ALCchar* name)
{
    // The format comes from the host when the device is reset, so the panning is set up after it.
    ALCdevice_host* host = Audio_NewRecord<ALCdevice_host>();
    if (host->openPlayback(name) && host->resetPlayback()) {
        Mixer_InitPanning(host);
        Mixer_ReserveBuffers(static_cast<int>(host->updateSize), host->outputChannels);
        if (host->startPlayback())
            return host;
    }
    Audio_FreeRecord(host);
    DebugOutput("Could not initialize audio output device.  Falling back to use dummy output.\n");
    ALCdevice_null* device = Audio_NewRecord<ALCdevice_null>();
    device->openPlayback("null");
    Mixer_InitPanning(device);
    device->resetPlayback();
    Mixer_ReserveBuffers(static_cast<int>(device->updateSize), device->outputChannels);
    device->startPlayback();
    return device;
}

ALCboolean alcCloseDevice(ALCdevice* device)
{
    if (!device)
        return 0;
    device->stopPlayback();
    device->closePlayback();
    Audio_FreeRecord(device);
    return 1;
}

ALCdevice* alcCaptureOpenDevice(const ALCchar*, ALuint, ALenum, ALsizei)
{
    // One capture device for the whole run; capture is always 16000 Hz mono 16-bit.
    if (!g_CaptureDevice)
        g_CaptureDevice = Audio_NewRecord<ALCdevice_host_capture>();
    return g_CaptureDevice;
}

ALCboolean alcCaptureCloseDevice(ALCdevice* device)
{
    if (!device)
        return 0;
    device->stopRecording();
    device->closeRecording();
    return 1;
}

void alcCaptureStart(ALCdevice* device)
{
    if (device)
        device->startRecording();
}

void alcCaptureStop(ALCdevice* device)
{
    if (device)
        device->stopRecording();
}

void alcCaptureSamples(ALCdevice* device, void* output, ALCsizei samples)
{
    if (device)
        device->captureSamples(output, samples);
}

} // namespace VIZedeVU

void Mixer_FreeCaptureDevice()
{
    if (!g_CaptureDevice)
        return;
    Audio_FreeRecord(g_CaptureDevice);
    g_CaptureDevice = nullptr;
}
