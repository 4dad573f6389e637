// Recording: the capture device list, recorders, and captured samples handed to game code in buffers.
#include "engine/Sound/Sound_Recording.h"

#include "engine/Buffer/Buffer_Table.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Sound/Sound_Audio.h"
#include "engine/Sound/Sound_Device.h"
#include "engine/Sound/Sound_Memory.h"
#include "engine/Support/Support_Console.h"

#include <cstring>

using namespace VIZedeVU;

namespace {

CAudioRecorder** g_Recorders = nullptr;
int32_t g_RecorderCount = 0;
char** g_DeviceNames = nullptr;
int32_t g_DeviceNameCount = 0;

void FreeDeviceNames()
{
    for (int32_t i = 0; i < g_DeviceNameCount; i++)
        MEM_FREE(g_DeviceNames[i]);
    MEM_FREE(g_DeviceNames);
    g_DeviceNames = nullptr;
    g_DeviceNameCount = 0;
}

void DeleteRecorder(int32_t slot)
{
    CAudioRecorder* r = g_Recorders[slot];
    MEM_FREE(r->deviceName);
    Audio_FreeRecord(r);
    g_Recorders[slot] = nullptr;
}

void CloseRecorder(int32_t slot)
{
    CAudioRecorder* r = g_Recorders[slot];
    alcCaptureStop(r->device);
    alcCaptureCloseDevice(r->device);
    DeleteRecorder(slot);
}

} // namespace

int32_t Audio_GetRecorderCount()
{
    FreeDeviceNames();
    const char* list = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    while (list && *list) {
        MEM_GROW(g_DeviceNames, sizeof(char*) * static_cast<size_t>(g_DeviceNameCount + 1));
        g_DeviceNames[g_DeviceNameCount++] = Audio_CopyText(list);
        list += std::strlen(list) + 1;
    }
    return g_DeviceNameCount;
}

int32_t Audio_GetRecorderNameCount()
{
    return g_DeviceNameCount;
}

const char* Audio_GetRecorderName(int32_t device)
{
    return device >= 0 && device < g_DeviceNameCount ? g_DeviceNames[device] : nullptr;
}

int32_t Audio_StartRecording(int32_t device)
{
    if (!Audio_InUse())
        return -1;
    if (device < 0 || device > g_DeviceNameCount) {
        DebugOutput("audio_start_recording: device %d out of range\n", device);
        return -1;
    }
    const char* name = Audio_GetRecorderName(device);
    if (!name) {
        DebugOutput("audio_start_recording: device %d not available\n", device);
        return -1;
    }
    CAudioRecorder* recorder = nullptr;
    for (int32_t i = 0; i < g_RecorderCount && !recorder; i++)
        if (g_Recorders[i] && g_Recorders[i]->deviceName && std::strcmp(g_Recorders[i]->deviceName, name) == 0)
            recorder = g_Recorders[i];
    if (recorder && recorder->recording) {
        DebugOutput("audio_start_recording: device %d already recording\n", device);
        return -1;
    }
    if (!recorder) {
        int32_t slot = 0;
        while (slot < g_RecorderCount && g_Recorders[slot])
            slot++;
        if (slot == g_RecorderCount) {
            MEM_GROW(g_Recorders, sizeof(CAudioRecorder*) * static_cast<size_t>(g_RecorderCount + 1));
            g_RecorderCount++;
        }
        recorder = Audio_NewRecord<CAudioRecorder>();
        g_Recorders[slot] = recorder;
        recorder->device = alcCaptureOpenDevice(name, 16000, AL_FORMAT_MONO16, 32000);
        Audio_CheckError("alcCaptureOpenDevice");
        if (!recorder->device) {
            DeleteRecorder(slot);
            DebugOutput("audio_start_recording : Unable to open recording device '%s'\n", name);
            return -1;
        }
        recorder->sampleRate = 16000;
        recorder->format = AL_FORMAT_MONO16;
        recorder->deviceName = Audio_CopyText(name);
    }
    alcCaptureStart(recorder->device);
    Audio_CheckError("alcCaptureStart");
    recorder->recording = 1;
    for (int32_t i = 0; i < g_RecorderCount; i++)
        if (g_Recorders[i] == recorder)
            return i;
    DebugOutput("audio_start_recording: error finding recording device\n");
    return -1;
}

int32_t Audio_StopRecording(int32_t channel)
{
    if (channel >= 0 && channel < g_RecorderCount && g_Recorders[channel] && g_Recorders[channel]->recording) {
        CloseRecorder(channel);
        return 0;
    }
    DebugOutput("audio_stop_recording : recorder %d is not currently recording\n", channel);
    return -1;
}

void Audio_QuitRecorders()
{
    for (int32_t i = 0; i < g_RecorderCount; i++) {
        if (g_Recorders[i] && g_Recorders[i]->recording)
            CloseRecorder(i);
        else
            DebugOutput("audio_stop_recording : recorder %d is not currently recording\n", i);
        if (g_Recorders[i])
            DeleteRecorder(i);
    }
    MEM_FREE(g_Recorders);
    g_Recorders = nullptr;
    g_RecorderCount = 0;
    FreeDeviceNames();
}

void Audio_DeliverRecordings()
{
    for (int32_t slot = 0; slot < g_RecorderCount; slot++) {
        CAudioRecorder* r = g_Recorders[slot];
        if (!r || !r->recording)
            continue;
        ALCint samples = 0;
        alcGetIntegerv(r->device, ALC_CAPTURE_SAMPLES, 1, &samples);
        if (samples <= 0 || static_cast<double>(samples) / r->sampleRate <= 0.1)
            continue;
        const int32_t buffer = Buffer_Create(2 * samples, buffer_fast, 0);
        IBuffer* binary = Buffer_Get(buffer);
        if (!binary)
            continue;
        alcCaptureSamples(r->device, binary->data, samples);
        binary->usedSize = 2 * samples < binary->size ? 2 * samples : binary->size;
        const AudioEventValue values[] = {{"buffer_id", double(buffer), nullptr},
                                          {"channel_index", double(slot), nullptr},
                                          {"data_len", double(2 * samples), nullptr}};
        Audio_PostEvent(73, values, 3, buffer);
    }
}
