// Sound records from the data file's SOND, AGRP and AUDO chunks and the preparing of their data.
#include "tests/Sound/Audio_Fixture.h"

#include "engine/Runner/Runner_Form.h"
#include "engine/Option/Option_Main.h"
#include "engine/Runner/Runner_FormLayout.h"
#include "engine/Sound/Sound_Legacy.h"
#include "tools/datafile/DataFile_Writer.h"

namespace {

using AudioData = AudioTest;

TEST_F(AudioData, KindsGiveTheStreamFlags)
{
    struct Case {
        int32_t kind;
        uint8_t streamed, compressed, decodeOnLoad;
        int32_t type;
    } cases[] = {{0, 0, 0, 0, 0},   {1, 1, 1, 0, 1},   {99, 1, 1, 0, 1},  {100, 1, 1, 0, 1},
                 {101, 0, 0, 0, 0}, {102, 0, 1, 0, 0}, {103, 0, 0, 1, 0}, {104, 0, 0, 0, 0}};
    std::vector<DataFileSound> entries;
    for (const Case& c : cases)
        entries.push_back(SoundEntry("s", c.kind));
    LoadSounds(entries, {});
    for (size_t i = 0; i < std::size(cases); i++) {
        const CAudioSound* s = g_Audio.sounds[i];
        EXPECT_EQ(s->streamed, cases[i].streamed) << cases[i].kind;
        EXPECT_EQ(s->compressed, cases[i].compressed) << cases[i].kind;
        EXPECT_EQ(s->decompressOnLoad, cases[i].decodeOnLoad) << cases[i].kind;
        EXPECT_EQ(Audio_GetType(int32_t(i)), cases[i].type) << cases[i].kind;
        EXPECT_EQ(s->length, -1.0f);
        EXPECT_EQ(s->mixerBuffer, 0);
    }
}

TEST_F(AudioData, AudioIndicesAreCheckedAgainstTheList)
{
    const std::vector<uint8_t> wave = WaveImage({100, 200, 300, 400}, 22050);
    LoadSounds({SoundEntry("good", 101, 0), SoundEntry("beyond", 101, 2), SoundEntry("hole", 101, 1),
                SoundEntry("none", 101, -1), SoundEntry("huge", 101, 0x7FFFFFFF)},
               {wave, {}});
    EXPECT_NE(g_Audio.sounds[0]->data, nullptr);
    EXPECT_GT(g_Audio.sounds[0]->mixerBuffer, 0);
    for (int32_t i = 1; i < 5; i++) {
        EXPECT_EQ(g_Audio.sounds[i]->data, nullptr) << i;
        EXPECT_LE(g_Audio.sounds[i]->mixerBuffer, 0) << i;
        // Such a sound starts nothing, and its play says so.
        EXPECT_EQ(Audio_PlaySoundSimple(i, 0, 1.0f), -1) << i;
    }
    EXPECT_GT(Audio_PlaySoundSimple(0, 0, 1.0f), 0);
    EXPECT_FLOAT_EQ(Audio_SoundLength(0), 4.0f / 22050.0f);
}

TEST_F(AudioData, PreparingTurnsEachKindIntoSomethingPlayable)
{
    const std::vector<uint8_t>& ogg = OggTone(1, 44100, 44100);
    const std::vector<int16_t> decoded = DecodeAll(ogg);
    ASSERT_EQ(decoded.size(), 44100u);
    LoadSounds({SoundEntry("wave16", 101, 0), SoundEntry("wave8", 101, 1), SoundEntry("notwave", 101, 2),
                SoundEntry("decoded", 103, 3), SoundEntry("compressed", 102, 3), SoundEntry("streamed", 100, -1, 0, "music.ogg")},
               {WaveImage({1, 2, 3}, 8000), WaveImage({0x7F, 0x80}, 11025, 1, 8), {'R', 'I', 'F', 'F', 0, 0, 0, 0}, ogg});

    EXPECT_EQ(BufferInt(ALuint(g_Audio.sounds[0]->mixerBuffer), AL_SIZE), 6);
    EXPECT_EQ(BufferInt(ALuint(g_Audio.sounds[1]->mixerBuffer), AL_BITS), 8);
    EXPECT_EQ(g_Audio.sounds[2]->mixerBuffer, 0);

    // Decode on load: the whole stream in one buffer that owns its samples, equal to a plain decode.
    const ALuint whole = ALuint(g_Audio.sounds[3]->mixerBuffer);
    EXPECT_EQ(BufferInt(whole, AL_SIZE), 88200);
    EXPECT_EQ(BufferInt(whole, AL_FREQUENCY), 44100);
    EXPECT_EQ(std::memcmp(BufferRecord(whole)->data, decoded.data(), 88200), 0);
    EXPECT_TRUE(BufferRecord(whole)->flags & kBufferOwnsData);
    EXPECT_TRUE(Logged("Decoding ogg decoded ...\n"));

    EXPECT_EQ(g_Audio.sounds[4]->compressedData, m_audioImages[3].data());
    EXPECT_EQ(g_Audio.sounds[4]->compressedLength, int32_t(ogg.size()));
    EXPECT_FLOAT_EQ(Audio_SoundLength(4), 1.0f);   // read from the stream header
    EXPECT_EQ(g_Audio.sounds[4]->sampleRate, 44100);
    EXPECT_EQ(g_Audio.sounds[5]->data, nullptr);
    EXPECT_EQ(g_Audio.sounds[5]->streamPath, nullptr);
}

TEST_F(AudioData, GroupsDecideWhatIsPreparedAtStart)
{
    const std::vector<uint8_t> wave = WaveImage({1, 2}, 8000);
    // No AGRP chunk: every sound joins group 0 and is prepared.
    LoadSounds({SoundEntry("a", 101, 0, 3)}, {wave});
    EXPECT_EQ(g_Audio.sounds[0]->group, 0);
    EXPECT_GT(g_Audio.sounds[0]->mixerBuffer, 0);

    // With groups, only group 0 is prepared; a group outside the table lists nothing.
    LoadSounds({SoundEntry("b", 101, 0, 0), SoundEntry("c", 101, 0, 1), SoundEntry("d", 101, 0, 7)}, {wave},
               {"audiogroup_default", "audiogroup_music"});
    EXPECT_GT(g_Audio.sounds[0]->mixerBuffer, 0);
    EXPECT_EQ(g_Audio.sounds[1]->data, nullptr);
    EXPECT_EQ(g_AudioGroups[1]->soundCount, 1);
    EXPECT_EQ(g_AudioGroups[1]->sounds[0], g_Audio.sounds[1]);
    EXPECT_EQ(g_AudioGroups[0]->soundCount, 1);
    s_Log.clear();
    EXPECT_EQ(Audio_PlaySoundSimple(1, 0, 1.0f), -1);
    EXPECT_EQ(s_Log, "c: Audio Group 1 is not loaded\n");
    EXPECT_EQ(AudioGroup_GetName(1), std::string("audiogroup_music"));
    EXPECT_EQ(AudioGroup_GetName(2), std::string("<undefined>"));
}

TEST_F(AudioData, NamesAndEmptySlots)
{
    LoadSounds({SoundEntry("twice"), DataFileSound{}, SoundEntry("twice"), SoundEntry("once")}, {});
    EXPECT_EQ(Audio_FindByName("twice"), 2);
    EXPECT_EQ(Audio_FindByName("Once"), -1);
    EXPECT_EQ(Audio_GetSoundCount(), 4);
    EXPECT_EQ(Audio_GetSoundNameAt(1), nullptr);
    EXPECT_EQ(g_Audio.sounds[1], nullptr);
    EXPECT_EQ(Audio_GetSound(1), nullptr);
}

// The data file's chunk loop hands its checked records to the sound engine or, without the new-audio
// option, to the legacy layer.
class AudioDataFile : public AudioTest {
protected:
    void TearDown() override
    {
        Sound_FreeAll();
        AudioTest::TearDown();
        DataFile_Release();
        Options_Free();
    }

    static std::vector<uint8_t> File(bool newAudio)
    {
        CDataFileWriter w;
        w.WriteGeneral(DFGeneral{});
        DFOptions options;
        options.flags = newAudio ? (1u << kOption_NewAudio) : 0;
        w.WriteOptions(options);
        DFSound a;
        a.name = "snd_hit";
        a.fileName = "hit.wav";
        a.audioIndex = 0;
        a.volume = 0.5f;
        DFSound b = a;
        b.name = "snd_lost";
        b.audioIndex = 9;   // beyond the AUDO list
        DFSound music;
        music.name = "mus_theme";
        music.kind = 100;
        music.fileName = "theme.ogg";
        w.WriteSounds({a, b, music});
        w.WriteAudioGroups({"audiogroup_default"});
        w.WriteStrings();
        w.WriteAudio({{false, WaveImage({10, 20, 30, 40}, 44100)}});
        return w.Finish();
    }
};

TEST_F(AudioDataFile, ChunkLoopFillsTheSoundEngine)
{
    const std::vector<uint8_t> bytes = File(true);
    ASSERT_TRUE(Code_Load(bytes.data(), uint32_t(bytes.size())));
    ASSERT_TRUE(LoadGameData());
    EXPECT_TRUE(g_Audio.newAudio);
    ASSERT_EQ(Audio_GetSoundCount(), 3);
    EXPECT_EQ(Audio_FindByName("snd_lost"), 1);
    EXPECT_EQ(g_AudioGroupCount, 1);
    EXPECT_NE(g_Audio.sounds[0]->data, nullptr);
    EXPECT_EQ(g_Audio.sounds[0]->dataLength, 52u);
    EXPECT_EQ(g_Audio.sounds[1]->data, nullptr);
    EXPECT_EQ(g_Audio.sounds[2]->streamed, 1);
    Audio_Prepare();
    EXPECT_GT(g_Audio.sounds[0]->mixerBuffer, 0);
    EXPECT_EQ(Audio_GetSoundGain(0), 0.5f);
    EXPECT_EQ(Sound_Count(), 0);
}

TEST_F(AudioDataFile, WithoutTheOptionTheLegacyLayerTakesTheSounds)
{
    const std::vector<uint8_t> bytes = File(false);
    ASSERT_TRUE(Code_Load(bytes.data(), uint32_t(bytes.size())));
    ASSERT_TRUE(LoadGameData());
    EXPECT_FALSE(g_Audio.newAudio);
    EXPECT_EQ(Audio_GetSoundCount(), 0);
    ASSERT_EQ(Sound_Count(), 3);
    EXPECT_NE(Sound_Get(0)->wavData, nullptr);
    EXPECT_EQ(Sound_Get(1)->wavData, nullptr);
    EXPECT_EQ(Sound_GetName(2), std::string("mus_theme"));
    g_Audio.newAudio = 1;
}

} // namespace
