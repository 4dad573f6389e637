// The sound engine over the thread-less mixer: sound tables built in the test, a hand-driven clock,
// stream threads run one pass at a time, recorded events, WAVE images and generated Ogg files.
#pragma once

#include "engine/Buffer/Buffer_Table.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/IO/IO_Async.h"
#include "engine/Runner/Runner_FormRecords.h"
#include "engine/Sound/Sound_Audio.h"
#include "engine/Sound/Sound_BufferSound.h"
#include "engine/Sound/Sound_Emitter.h"
#include "engine/Sound/Sound_Group.h"
#include "engine/Sound/Sound_Ogg.h"
#include "engine/Sound/Sound_Queue.h"
#include "tests/Sound/Sound_Fixture.h"

#include <tremor/ivorbisfile.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// One asynchronous event as the queue delivered it: its map, and the binary buffer its "buffer_id"
// names as it was during the event (size -1 when there was none).
struct PostedEvent {
    int32_t event;
    std::map<std::string, double> reals;
    std::map<std::string, std::string> texts;
    int32_t bufferUsed;
    int32_t bufferFirstByte;
};

// A RIFF WAVE image of 16-bit (or, with bits 8, unsigned 8-bit) samples.
inline std::vector<uint8_t> WaveImage(const std::vector<int16_t>& samples, int rate, int channels = 1, int bits = 16)
{
    std::vector<uint8_t> data;
    for (int16_t s : samples) {
        if (bits == 8) {
            data.push_back(static_cast<uint8_t>(s));
        } else {
            data.push_back(static_cast<uint8_t>(s & 0xFF));
            data.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
        }
    }
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; i++) out.push_back(uint8_t(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    u32(uint32_t(36 + data.size()));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    u32(uint32_t(rate * channels * bits / 8));
    u16(uint16_t(channels * bits / 8));
    u16(uint16_t(bits));
    tag("data");
    u32(uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// An Ogg Vorbis tone written by the tone tool (encoded once per set of arguments and kept).
inline const std::vector<uint8_t>& OggTone(int channels, int rate, long frames, double frequency = 440.0)
{
    static std::map<std::string, std::vector<uint8_t>> made;
    const std::string key = std::to_string(channels) + "_" + std::to_string(rate) + "_" + std::to_string(frames) + "_" +
                            std::to_string(frequency);
    auto found = made.find(key);
    if (found != made.end())
        return found->second;
    char path[] = "/tmp/orrery_tone_XXXXXX";
    int fd = mkstemp(path);
    close(fd);
    std::vector<std::string> args = {ORRERY_OGGTONE, path, std::to_string(channels), std::to_string(rate),
                                     std::to_string(frames), std::to_string(frequency)};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, ORRERY_OGGTONE, nullptr, nullptr, argv.data(), environ) == 0)
        waitpid(pid, &status, 0);
    EXPECT_EQ(status, 0) << "the tone tool failed";
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path);
    return made[key] = bytes;
}

// The whole stream decoded by a plain ov_read loop: the reference the engine's paths are held to.
inline std::vector<int16_t> DecodeAll(const std::vector<uint8_t>& ogg, int* channels = nullptr, int* rate = nullptr)
{
    OggMemory memory{ogg.data(), uint32_t(ogg.size()), 0};
    OggVorbis_File file;
    std::vector<int16_t> out;
    if (ov_open_callbacks(&memory, &file, nullptr, 0, g_OggMemoryCallbacks) < 0)
        return out;
    vorbis_info* info = ov_info(&file, -1);
    if (channels)
        *channels = info->channels;
    if (rate)
        *rate = int(info->rate);
    char block[4096];
    for (;;) {
        int link = 0;
        long n = ov_read(&file, block, sizeof block, &link);
        if (n <= 0)
            break;
        const int16_t* samples = reinterpret_cast<const int16_t*>(block);
        out.insert(out.end(), samples, samples + n / 2);
    }
    ov_clear(&file);
    return out;
}

inline DataFileSound SoundEntry(const char* name, int32_t kind = 101, int32_t audioIndex = -1, int32_t group = 0,
                                const char* fileName = nullptr, float volume = 1.0f)
{
    DataFileSound e{};
    e.present = true;
    e.name = name;
    e.kind = kind;
    e.fileName = fileName ? fileName : name;
    e.volume = volume;
    e.group = group;
    e.audioIndex = audioIndex;
    return e;
}

class AudioTest : public MixerTest {
protected:
    static inline std::vector<PostedEvent> s_Events;

    static void RecordEvent(int32_t event)
    {
        PostedEvent e{event, {}, {}, -1, -1};
        if (CDsMap* map = DsMap_GetMap(g_AsyncLoad))
            map->ForEach([&](const DsMapEntry& entry) {
                const std::string key = entry.key.str && entry.key.str->text ? entry.key.str->text : "";
                if (entry.value.Kind() == KIND_STRING)
                    e.texts[key] = entry.value.str && entry.value.str->text ? entry.value.str->text : "";
                else
                    e.reals[key] = entry.value.real;
            });
        if (e.reals.count("buffer_id"))
            if (IBuffer* b = Buffer_Get(int32_t(e.reals["buffer_id"]))) {
                e.bufferUsed = b->usedSize;
                e.bufferFirstByte = b->size > 0 ? b->data[0] : -1;
            }
        s_Events.push_back(e);
    }

    // Every event delivered so far: the queue's pass runs first.
    static const std::vector<PostedEvent>& Events()
    {
        Async_Pass();
        return s_Events;
    }

    void SetUp() override
    {
        MixerTest::SetUp();
        g_ErrorHeadless = true;   // shown errors go to the console only
        s_Events.clear();
        g_OggManualPasses = true;
        Ds_Init();
        Buffer_Init();
        Async_Init();
        Async_SetEventPerformer(RecordEvent);
        g_Audio.newAudio = 1;
        Audio_Init(nullptr);
        alGetError();
    }

    void TearDown() override
    {
        Audio_Free();
        Async_SetEventPerformer(nullptr);
        Async_Free();
        Buffer_Free();
        Ds_Free();
        g_OggManualPasses = false;
        g_OggSuspended = false;
        Error_ClearAbort();
        g_ErrorHeadless = false;
        MixerTest::TearDown();
    }

    // Sound table, groups and AUDO entries as the data file's chunk loop hands them over, then the
    // prepare step of game start.
    void LoadSounds(const std::vector<DataFileSound>& entries, const std::vector<std::vector<uint8_t>>& audio,
                    const std::vector<const char*>& groups = {})
    {
        m_audioImages = audio;
        m_audio.clear();
        for (const std::vector<uint8_t>& image : m_audioImages)
            m_audio.push_back(image.empty() ? DataFileAudio{} : DataFileAudio{image.data(), image.data(), uint32_t(image.size())});
        Audio_Load(entries.data(), uint32_t(entries.size()));
        AudioGroup_Load(groups.data(), uint32_t(groups.size()));
        Audio_WAVs(m_audio.data(), uint32_t(m_audio.size()), 0);
        Audio_Prepare();
    }

    // One frame of the game: the clock moves on, then the sound tick.
    void Tick(int64_t microseconds = 0)
    {
        s_Now += microseconds;
        Audio_Tick();
    }

    // The voice with that id, in whatever state.
    static CAudioVoice* Voice(int32_t id)
    {
        for (int32_t i = 0; i < g_Audio.voiceCount; i++)
            if (g_Audio.voices[i]->id == id)
                return g_Audio.voices[i];
        return nullptr;
    }

    MixerSource* SourceOfVoice(int32_t id)
    {
        CAudioVoice* v = Voice(id);
        return v ? Record(g_Audio.sources[v->sourceIndex]) : nullptr;
    }

    static bool Logged(const std::string& text) { return s_Log.find(text) != std::string::npos; }

    // One pass of the stream thread that serves a source.
    static void StreamPass(int32_t sourceIndex)
    {
        COggThread& thread = g_OggAudio.threads[sourceIndex % g_OggAudio.threadCount];
        if (thread.started)
            thread.Pass();
    }

    std::vector<std::vector<uint8_t>> m_audioImages;
    std::vector<DataFileAudio> m_audio;
};
