// The developer views of the sound engine, drawn over the frame with the debug font: the mixer's
// sources with their buffer queues, and the selected sync group's members.
#include "engine/Debug/Debug_Overlay.h"
#include "engine/Sound/Sound_Audio.h"
#include "engine/Sound/Sound_Mixer.h"
#include "engine/Sound/Sound_Ogg.h"

using namespace VIZedeVU;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFF0000FFu;
constexpr uint32_t kBlue = 0xFFFF0000u;
constexpr uint32_t kYellow = 0xFF00FFFFu;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kMagenta = 0xFFFF00FFu;
constexpr float kLeft = 10.0f;
constexpr float kTop = 100.0f;
constexpr float kBoxWidth = 100.0f;

float WidthOf(const char* text)
{
    int length = 0;
    while (text[length])
        ++length;
    return Debug_TextWidth(text, length);
}

// Whether the voice that owns the source (voice index = source name - 1) is active.
bool VoiceActive(ALuint sourceName)
{
    const int64_t index = int64_t(sourceName) - 1;
    if (index < 0 || index >= g_Audio.voiceCount || !g_Audio.voices)
        return false;
    const CAudioVoice* voice = g_Audio.voices[index];
    return voice && voice->active;
}

} // namespace

void Audio_DrawDebugOverlay()
{
    const float a = WidthOf("MMM"), b = WidthOf("MMMMM"), c = WidthOf("MMMMMMMM");
    CMixerLock mixer;
    if (!mixer.context)
        return;
    const float line = g_DebugLineHeight;
    Debug_PrintOutlined(0x0FF00000u, kWhite, kLeft, kTop, "Audio Debug!");
    Debug_PrintOutlined(0x0FF00000u, kWhite, kLeft, kTop + line, "Active Sources");
    float y = kTop + 2 * line;
    for (const MixerSource* source = mixer.context->sourcesFirst; source; source = source->next) {
        uint32_t colour;
        switch (source->state) {
        case AL_PLAYING: colour = kWhite; break;
        case AL_PAUSED: colour = kYellow; break;
        case AL_STOPPED: colour = kRed; break;
        default: continue;
        }
        const MixerBuffer* current = VoiceActive(source->name) ? source->buffer : nullptr;
        Debug_PrintOutlined(0x0FF00000u, colour, kLeft, y, "%d", int(source->name));
        Debug_PrintOutlined(0x0FF00000u, colour, a + kLeft, y, "%d", current ? int(current->name) : -1);
        Debug_PrintOutlined(0x0FF00000u, colour, 2 * a + kLeft, y, "%d", int(source->buffersProcessed));
        Debug_PrintOutlined(0x0FF00000u, colour, 3 * a + kLeft, y, "%d", int(source->buffersQueued));
        Debug_PrintOutlined(0x0FF00000u, colour, 4 * a + kLeft, y, "%d", int(source->currentGain * 65536.0f));
        Debug_PrintOutlined(0x0FF00000u, colour, 4 * a + b + kLeft, y, "%-10s", current ? current->debugName : "none");
        Debug_PrintOutlined(0x0FF00000u, colour, 4 * a + b + 2 * c + kLeft, y, "%08x", unsigned(source->offset));
        float x = 4 * a + b + 3 * c + kLeft;
        for (const MixerBuffer* queued = source->queueFirst; queued; queued = queued->queueNext, x += 105.0f) {
            Debug_FillRect(colour, x, y, kBoxWidth, line);
            Debug_Print(kBlue, x + 40.0f, y, "%d", int(queued->name));
            if (queued == source->buffer && queued->loopEnd > 0)
                Debug_FillRect(kBlue, x + float(source->offset) * kBoxWidth / float(queued->loopEnd), y, 1.0f, line);
        }
        y += line;
    }
}

void COggAudio::DrawSyncDebug()
{
    if (debugGroup == -1)
        return;
    const float line = g_DebugLineHeight;
    COggSyncGroup* group = GetSyncGroup(debugGroup);
    if (!group) {
        Debug_PrintOutlined(0xFF000000u, kWhite, kLeft, kTop, "Audio Sync Count %d", int(syncUsed));
        return;
    }
    CMutexLock locked(group->lock);
    Debug_PrintOutlined(0xFF000000u, kWhite, kLeft, kTop, "Audio Sync Count %d Debug %d, %d channels, %d fails",
                        int(syncUsed), int(debugGroup), int(group->memberCount), int(group->restarts));
    float y = kTop + 2 * line;
    ALint queued = 0, sampleOffset = 0, state = AL_INITIAL;
    alGetSourcei(group->groupSource, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(group->groupSource, AL_SAMPLE_OFFSET, &sampleOffset);
    alGetSourcei(group->groupSource, AL_SOURCE_STATE, &state);
    for (ALint i = 0; i < queued; ++i) {
        const float x = kLeft + 105.0f * float(i);
        Debug_FillRect(kWhite, x, y, kBoxWidth, line);
        if (i == 0) {
            const int channels = group->memberCount > 0 && group->members[0].sound ? group->members[0].sound->channels : 1;
            Debug_FillRect(kRed, kLeft + float(channels) * 0.012207031f * float(sampleOffset), y, 1.0f, line);
        }
    }
    y += line;
    Debug_PrintOutlined(0xFF000000u, kWhite, kLeft, y, "%d buffers queued", int(queued));
    y += line;
    for (int32_t m = 0; m < group->memberCount; ++m, y += line) {
        const SOggChannel& member = group->members[m];
        const int64_t syncLength = member.streamLength;
        const long long shown = syncLength == 0    ? (long long)group->writtenPosition
                                : syncLength == -1 ? 0
                                                   : (long long)(group->writtenPosition % syncLength);
        CAudioSound* sound = member.sound;
        if (!sound) {
            Debug_PrintOutlined(0xFF000000u, kRed, kLeft, y, "Channel %d : %s : %lld bytes %d channels %d hz synclen %lld (%lld)",
                                int(m), "NULL", 0LL, 1, 44100, (long long)syncLength, shown);
            continue;
        }
        if (sound->sampleRate <= 0)
            ReadStreamInfo(sound);
        uint32_t colour = sound->gain > 0.01f ? kGreen : kRed;
        long long size = member.decoderOpen ? (long long)ov_pcm_total(const_cast<OggVorbis_File*>(&member.decoder), -1) : 0;
        switch (state) {
        case AL_INITIAL:
            size = 0;
            colour = kYellow;
            break;
        case AL_PAUSED: colour = kBlue; break;
        case AL_STOPPED: colour = kMagenta; break;
        default: break;
        }
        Debug_PrintOutlined(0xFF000000u, colour, kLeft, y, "Channel %d : %s : %lld bytes %d channels %d hz synclen %lld (%lld)",
                            int(m), sound->fileName ? sound->fileName : "", size, int(sound->channels),
                            int(sound->sampleRate), (long long)syncLength, shown);
    }
}

void Audio_StreamDebugInfo()
{
    g_OggAudio.DrawSyncDebug();
}
