// Audio groups: group 0, loading a group file on the loader thread, the load event, unloading, and
// group files that are missing or corrupt.
#include "tests/Sound/Audio_Fixture.h"

#include "tests/support/Test_FileAreas.h"
#include "tests/support/Test_Support.h"

#include <chrono>
#include <thread>

namespace {

// A group file: "FORM", the size of the rest, "AUDO", the body size, then the AUDO list whose offsets
// count from the file's first byte.
std::string GroupFile(const std::vector<std::vector<uint8_t>>& entries)
{
    std::vector<uint8_t> body;
    auto put = [](std::vector<uint8_t>& out, uint32_t v) { for (int i = 0; i < 4; i++) out.push_back(uint8_t(v >> (8 * i))); };
    put(body, uint32_t(entries.size()));
    uint32_t at = 16 + 4 + 4 * uint32_t(entries.size());
    std::vector<uint8_t> data;
    for (const std::vector<uint8_t>& e : entries) {
        put(body, at);
        put(data, uint32_t(e.size()));
        data.insert(data.end(), e.begin(), e.end());
        while (data.size() % 4)
            data.push_back(0);
        at = 16 + 4 + 4 * uint32_t(entries.size()) + uint32_t(data.size());
    }
    body.insert(body.end(), data.begin(), data.end());
    std::vector<uint8_t> file = {'F', 'O', 'R', 'M'};
    put(file, uint32_t(8 + body.size()));
    file.insert(file.end(), {'A', 'U', 'D', 'O'});
    put(file, uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return std::string(file.begin(), file.end());
}

class AudioGroups : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        LoadSounds({SoundEntry("base", 101, 0, 0), SoundEntry("fx", 101, 0, 1), SoundEntry("song", 102, 1, 1)},
                   {WaveImage({5, 6, 7, 8}, 8000)}, {"audiogroup_default", "audiogroup_level"});
    }

    void WriteGroup(const std::string& bytes) { TestFileAreas::Write(areas.bundle + "audiogroup1.dat", bytes); }

    // Waits until the loader thread has finished its body (not a timing test: it only waits).
    static void WaitForLoader(int32_t id)
    {
        while (g_AudioGroups[id]->loader && !g_AudioGroups[id]->loaderDone)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    TestFileAreas areas;
};

TEST_F(AudioGroups, GroupZeroIsAlwaysLoadedAndBadIdsAreNot)
{
    EXPECT_TRUE(AudioGroup_IsLoaded(0));
    EXPECT_EQ(AudioGroup_Progress(0), 100.0);
    EXPECT_FALSE(AudioGroup_LoadAsync(0));
    EXPECT_FALSE(AudioGroup_Unload(0));
    for (int32_t bad : {-1, 2, 1000}) {
        EXPECT_FALSE(AudioGroup_IsLoaded(bad));
        EXPECT_EQ(AudioGroup_Progress(bad), 0.0);
        EXPECT_FALSE(AudioGroup_LoadAsync(bad));
    }
    AudioGroup_FreeAll();   // a game without AGRP
    EXPECT_TRUE(AudioGroup_IsLoaded(0));
    EXPECT_EQ(AudioGroup_Progress(0), 100.0);
}

TEST_F(AudioGroups, LoadPostsOneEventInTheTickAfterTheThreadEnds)
{
    const std::vector<uint8_t>& ogg = OggTone(1, 22050, 2205);
    WriteGroup(GroupFile({WaveImage(std::vector<int16_t>(800, 1000), 8000), ogg}));
    s_Log.clear();
    ASSERT_TRUE(AudioGroup_LoadAsync(1));
    EXPECT_TRUE(Logged("Audio group 1 -> Loading...\n"));
    EXPECT_FALSE(AudioGroup_LoadAsync(1));
    EXPECT_FALSE(AudioGroup_Unload(1));
    EXPECT_EQ(Audio_PlaySoundSimple(1, 0, 1.0f), -1);
    EXPECT_TRUE(Logged("fx: Audio Group 1 is not loaded\n"));
    EXPECT_EQ(Audio_PlaySoundAt(1, 0, 0, 0, 0, 1, 1, 1, 1), 0);

    WaitForLoader(1);
    EXPECT_FALSE(AudioGroup_IsLoaded(1));   // only the tick notices
    EXPECT_TRUE(Events().empty());
    Tick();
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(s_Events[0].event, 72);
    EXPECT_EQ(s_Events[0].texts["type"], "audiogroup_load");
    EXPECT_EQ(s_Events[0].reals["group_id"], 1.0);
    Tick();
    EXPECT_EQ(Events().size(), 1u);
    EXPECT_TRUE(AudioGroup_IsLoaded(1));
    EXPECT_EQ(AudioGroup_Progress(1), 100.0);
    EXPECT_GT(g_Audio.sounds[1]->mixerBuffer, 0);
    EXPECT_NE(g_Audio.sounds[2]->compressedData, nullptr);
    const int32_t id = Audio_PlaySoundSimple(1, 1, 1.0f);
    EXPECT_GT(id, 0);

    // Unloading waits for the group's voices to finish their soft stops, then lets the file go.
    ASSERT_TRUE(AudioGroup_Unload(1));
    EXPECT_FALSE(AudioGroup_Unload(1));
    Tick();
    Tick();
    EXPECT_EQ(g_AudioGroups[1]->state, AUDIOGROUP_UNLOADING);
    Tick();
    EXPECT_EQ(g_AudioGroups[1]->state, AUDIOGROUP_UNLOADED);
    EXPECT_TRUE(Logged("Audio group 1 -> Unloaded\n"));
    EXPECT_EQ(g_Audio.sounds[1]->mixerBuffer, -1);
    EXPECT_EQ(g_Audio.sounds[2]->compressedData, nullptr);
    EXPECT_EQ(g_AudioGroups[1]->fileData, nullptr);

    // And loads again.
    ASSERT_TRUE(AudioGroup_LoadAsync(1));
    WaitForLoader(1);
    Tick();
    EXPECT_EQ(Events().size(), 2u);
    EXPECT_GT(Audio_PlaySoundSimple(1, 0, 1.0f), 0);
}

TEST_F(AudioGroups, TheLoaderThreadsLinesArePrintedByTheTick)
{
    LoadSounds({SoundEntry("base", 101, 0, 0), SoundEntry("fx", 101, 0, 1), SoundEntry("song", 103, 1, 1)},
               {WaveImage({5, 6, 7, 8}, 8000)}, {"audiogroup_default", "audiogroup_level"});
    WriteGroup(GroupFile({WaveImage({1, 2}, 8000), OggTone(1, 22050, 2205)}));
    ASSERT_TRUE(AudioGroup_LoadAsync(1));
    WaitForLoader(1);
    EXPECT_GT(g_Audio.sounds[2]->mixerBuffer, 0);   // decoded on the thread
    EXPECT_FALSE(Logged("Decoding ogg"));
    s_Log.clear();
    Tick();
    EXPECT_EQ(s_Log, "(1): Decoding ogg song ...\nAudio group 1 -> Loaded\n");
}

TEST_F(AudioGroups, MissingAndCorruptGroupFilesAreRefused)
{
    s_Log.clear();
    EXPECT_FALSE(AudioGroup_LoadAsync(1));
    EXPECT_TRUE(Logged("Failed to load audiogroup1.dat\n"));

    std::string valid = GroupFile({WaveImage({1, 2}, 8000)});
    std::string wrongTag = valid;
    wrongTag.replace(8, 4, "SOND");
    std::string emptyBody = valid;
    emptyBody.replace(12, 4, std::string(4, '\0'));
    std::string bodyPastEnd = valid;
    bodyPastEnd[13] = 0x7F;
    std::string entryPastEnd = valid;
    entryPastEnd[20] = char(0xF0);   // the entry's offset, far beyond the body
    std::string lengthPastEnd = valid;
    lengthPastEnd[24] = char(0xFF);  // the entry's length word
    lengthPastEnd[25] = char(0xFF);
    for (const std::string& bad : {wrongTag, emptyBody, bodyPastEnd, entryPastEnd, lengthPastEnd, std::string("FORM")}) {
        WriteGroup(bad);
        s_Log.clear();
        EXPECT_FALSE(AudioGroup_LoadAsync(1));
        EXPECT_EQ(s_Log, "Format error loading audiogroup1.dat\n");
        EXPECT_EQ(g_AudioGroups[1]->state, AUDIOGROUP_UNLOADED);
        EXPECT_EQ(g_AudioGroups[1]->fileData, nullptr);
    }
    EXPECT_TRUE(Test_Errors().empty());
    WriteGroup(valid);
    EXPECT_TRUE(AudioGroup_LoadAsync(1));
}

TEST_F(AudioGroups, GroupGainFadesOnlyTheGroupsSounds)
{
    Audio_GroupSetGain(1, 500, 0.25f);
    Tick(250000);
    EXPECT_EQ(Audio_GetSoundGain(0), 1.0f);
    EXPECT_FLOAT_EQ(Audio_GetSoundGain(1), 0.625f);
    EXPECT_FLOAT_EQ(Audio_GetSoundGain(2), 0.625f);
}

} // namespace
