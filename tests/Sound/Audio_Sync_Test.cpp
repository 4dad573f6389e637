// Ogg sync groups: members summed sample-aligned, each at the group position modulo its own length,
// gain ramps, clipping, the group position, and the group's refusals.
#include "tests/Sound/Audio_Fixture.h"

#include <algorithm>
#include <cmath>

namespace {

class AudioSync : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        UseDevice(AL_FORMAT_STEREO_FLOAT32, 44100);
        longTone = DecodeAll(OggTone(1, 44100, 44100, 440.0));
        shortTone = DecodeAll(OggTone(1, 44100, 13230, 660.0));
        LoadSounds({SoundEntry("long", 102, 0), SoundEntry("short", 102, 1), SoundEntry("plain", 101, 2),
                    SoundEntry("broken", 102, 3)},
                   {OggTone(1, 44100, 44100, 440.0), OggTone(1, 44100, 13230, 660.0), WaveImage({1, 2}, 44100),
                    std::vector<uint8_t>(64, 7)});
    }

    COggSyncGroup* Group(int32_t index) { return g_OggAudio.GetSyncGroup(index); }

    // Blocks of the device with a group pass before each; the left channel back as 16-bit samples.
    std::vector<int32_t> Play(COggSyncGroup* group, int blocks)
    {
        std::vector<int32_t> out;
        for (int i = 0; i < blocks; i++) {
            group->Pass();
            std::vector<float> block = Mix(1024);
            for (size_t f = 0; f < block.size(); f += 2)
                out.push_back(int32_t(std::lround(block[f] * 32768.0f)));
        }
        return out;
    }

    static int32_t Clip(float value)
    {
        const int32_t x = int32_t(value);
        return std::clamp(x, -32767, 32767);
    }

    std::vector<int16_t> longTone, shortTone;
};

TEST_F(AudioSync, MembersStaySampleAlignedAtThePositionModuloTheirLength)
{
    ASSERT_EQ(longTone.size(), 44100u);
    ASSERT_EQ(shortTone.size(), 13230u);
    const int32_t g = Audio_CreateSyncGroup(true);
    EXPECT_EQ(Audio_PlayInSyncGroup(g, 0), 0);
    EXPECT_EQ(Audio_PlayInSyncGroup(g, 1), 1);
    Audio_StartSyncGroup(g);
    EXPECT_TRUE(Audio_SyncGroupIsPlaying(g));
    const std::vector<int32_t> out = Play(Group(g), 64);   // 1.5 s: the long member wraps too
    for (size_t i = 0; i < out.size(); i++)
        ASSERT_EQ(out[i], Clip(float(longTone[i % 44100]) + float(shortTone[i % 13230]))) << i;
    EXPECT_EQ(Group(g)->restarts, 0);
}

// Without looping each member plays once and then ends; the group plays silence after the last.
TEST_F(AudioSync, MembersOfAGroupThatDoesNotLoopEnd)
{
    const int32_t g = Audio_CreateSyncGroup(false);
    Audio_PlayInSyncGroup(g, 0);
    Audio_PlayInSyncGroup(g, 1);
    Audio_StartSyncGroup(g);
    COggSyncGroup* group = Group(g);
    const std::vector<int32_t> out = Play(group, 64);   // 1.5 s
    for (size_t i = 0; i < out.size(); i++) {
        const float a = i < 44100 ? float(longTone[i]) : 0.0f;
        const float b = i < 13230 ? float(shortTone[i]) : 0.0f;
        ASSERT_EQ(out[i], Clip(a + b)) << i;
    }
    EXPECT_TRUE(Audio_SyncGroupIsPlaying(g));
    EXPECT_EQ(group->members[0].busy, 0);
    EXPECT_EQ(group->members[1].busy, 0);
}

TEST_F(AudioSync, ARaisedMemberJoinsAtTheGroupPositionWithARamp)
{
    const int32_t g = Audio_CreateSyncGroup(true);
    Audio_PlayInSyncGroup(g, 0);
    Audio_PlayInSyncGroup(g, 1);
    Audio_SoundGain(1, 0.0f, 0);
    Audio_StartSyncGroup(g);
    COggSyncGroup* group = Group(g);
    std::vector<int32_t> out = Play(group, 9);
    Audio_SoundGain(1, 1.0f, 0);
    const int64_t start = group->writtenPosition;   // the next half written
    ASSERT_EQ(start, 3 * 8192);
    const std::vector<int32_t> more = Play(group, 24);
    out.insert(out.end(), more.begin(), more.end());
    const float step = 1.0f / 8192.0f;
    for (size_t i = 0; i < out.size(); i++) {
        const float a = float(longTone[i % 44100]);
        const float b = float(shortTone[i % 13230]);
        int32_t expected;
        if (int64_t(i) < start)
            expected = Clip(a);
        else if (int64_t(i) < start + 8192)
            expected = Clip(a + b * (0.0f + step * float(int64_t(i) - start)));
        else
            expected = Clip(a + b);
        ASSERT_EQ(out[i], expected) << i;
    }
}

TEST_F(AudioSync, LoudMembersClipSymmetrically)
{
    Audio_SoundGain(0, 2.0f, 0);
    Audio_SoundGain(1, 2.0f, 0);
    const int32_t g = Audio_CreateSyncGroup(true);
    Audio_PlayInSyncGroup(g, 0);
    Audio_PlayInSyncGroup(g, 1);
    Audio_StartSyncGroup(g);
    const std::vector<int32_t> out = Play(Group(g), 16);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 32767);
    EXPECT_EQ(*std::min_element(out.begin(), out.end()), -32767);
    // The sum is clipped in place after each member is added.
    for (size_t i = 0; i < out.size(); i++) {
        const int32_t first = Clip(float(longTone[i % 44100]) * 2.0f);
        ASSERT_EQ(out[i], Clip(float(first) + float(shortTone[i % 13230]) * 2.0f)) << i;
    }
}

TEST_F(AudioSync, PositionIsWhatIsHeardNotWhatIsQueued)
{
    const int32_t g = Audio_CreateSyncGroup(false);
    Audio_PlayInSyncGroup(g, 0);
    Audio_StartSyncGroup(g);
    Group(g)->Pass();
    EXPECT_EQ(Audio_SyncGroupGetTrackPos(g), 0.0);
    Mix(1000);
    EXPECT_DOUBLE_EQ(Audio_SyncGroupGetTrackPos(g), 1000.0 / 44100.0);
    Play(Group(g), 10);   // across a refill
    EXPECT_DOUBLE_EQ(Audio_SyncGroupGetTrackPos(g), 11240.0 / 44100.0);

    s_Log.clear();
    Audio_StartSyncGroup(g);
    Group(g)->Pass();
    Tick();
    EXPECT_EQ(s_Log, "(0): OggSyncThread already playing, ignoring new play request\n");

    Audio_PauseSyncGroup(g);
    Group(g)->Pass();
    EXPECT_EQ(SourceInt(Group(g)->groupSource, AL_SOURCE_STATE), AL_PAUSED);
    Audio_ResumeSyncGroup(g);
    Group(g)->Pass();
    EXPECT_EQ(SourceInt(Group(g)->groupSource, AL_SOURCE_STATE), AL_PLAYING);
    Audio_StopSyncGroup(g);
    EXPECT_FALSE(Audio_SyncGroupIsPlaying(g));
    Group(g)->Pass();
    EXPECT_EQ(SourceInt(Group(g)->groupSource, AL_BUFFERS_QUEUED), 0);

    Audio_DestroySyncGroup(g);
    EXPECT_EQ(Audio_SyncGroupGetTrackPos(g), -1.0);
    EXPECT_FALSE(Audio_SyncGroupIsPlaying(g));
    EXPECT_EQ(Audio_CreateSyncGroup(false), g);
}

TEST_F(AudioSync, RefusalsAndFailures)
{
    const int32_t g = Audio_CreateSyncGroup(false);
    s_Log.clear();
    EXPECT_EQ(Audio_PlayInSyncGroup(g, 2), -1);
    EXPECT_EQ(Audio_PlayInSyncGroup(g, 9), -1);
    EXPECT_EQ(s_Log, "Error: cannot play uncompressed sounds in a sync group\nError: no sound exists for soundid 9\n");
    EXPECT_EQ(Audio_PlayInSyncGroup(7, 0), 0);   // no such group

    // Beyond the capacity (32 with 128 sources) a member is refused and not counted.
    for (int i = 0; i < 32; i++)
        Audio_PlayInSyncGroup(g, 0);
    s_Log.clear();
    EXPECT_EQ(Audio_PlayInSyncGroup(g, 0), 32);
    EXPECT_EQ(s_Log, "Too many sounds added to sync group, not adding this one.\n");
    EXPECT_EQ(Group(g)->memberCount, 32);

    // A member that cannot be opened finishes the group; the next tick deletes it.
    const int32_t broken = Audio_CreateSyncGroup(true);
    Audio_PlayInSyncGroup(broken, 0);
    Audio_PlayInSyncGroup(broken, 3);
    Audio_StartSyncGroup(broken);
    Group(broken)->Pass();
    s_Log.clear();
    Tick();
    EXPECT_TRUE(Logged("failed to open stream file!")) << s_Log;
    EXPECT_EQ(Group(broken), nullptr);
}

} // namespace
