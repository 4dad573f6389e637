// The sound and audio built-ins called by name as compiled code calls them: argument order, results,
// the audio-off test, the legacy built-ins and the start-up event.
#include "tests/Sound/Audio_Fixture.h"

#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_Function.h"
#include "engine/Debug/Debug_Overlay.h"
#include "engine/Function/Function_Sound.h"
#include "engine/Sound/Sound_Legacy.h"
#include "engine/Sound/Sound_Recording.h"

#include <initializer_list>

namespace {

class SoundBuiltins : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        Code_Function_Clear();
        Builtins_RegisterSound();
        LoadSounds({SoundEntry("snd_jump", 101, 0, 0, nullptr, 0.5f)}, {WaveImage(std::vector<int16_t>(4800, 100), 48000)});
    }

    void TearDown() override
    {
        Code_Function_Clear();
        Code_ResetTempStrings();
        g_DebugDisplayFlags = 0;
        AudioTest::TearDown();
    }

    // Calls a built-in with its result preset as given (undefined unless a test says otherwise).
    static DynValue Call(const char* name, std::initializer_list<double> args = {}, DynValue preset = DynValue_Undefined())
    {
        int32_t index = -1;
        EXPECT_TRUE(Code_Function_Find(name, &index)) << name;
        const BuiltinEntry* entry = Code_Function_Entry(index);
        std::vector<DynValue> values;
        for (double a : args)
            values.push_back(DynValue_Real(a));
        DynValue result = preset;
        const BuiltinEntry* previous = Code_CurrentBuiltinName;
        Code_CurrentBuiltinName = entry;
        entry->function(&result, nullptr, nullptr, int32_t(values.size()), values.data());
        Code_CurrentBuiltinName = previous;
        return result;
    }

    static double Real(const char* name, std::initializer_list<double> args = {}) { return Call(name, args).real; }

    static std::string Text(const char* name, std::initializer_list<double> args = {})
    {
        DynValue v = Call(name, args);
        std::string text = v.Kind() == KIND_STRING && v.str && v.str->text ? v.str->text : "<not text>";
        v.Destroy();
        return text;
    }

    // The entries of a ds_map as text.
    static std::map<std::string, std::string> Map(double handle)
    {
        std::map<std::string, std::string> out;
        if (CDsMap* map = DsMap_GetMap(int32_t(handle)))
            map->ForEach([&](const DsMapEntry& e) {
                out[e.key.str->text] = e.value.Kind() == KIND_STRING ? e.value.str->text : std::to_string(int(e.value.real));
            });
        return out;
    }
};

TEST_F(SoundBuiltins, RegistryHoldsTheWholeSet)
{
    EXPECT_EQ(Code_Function_Count(), 137);
    int32_t index = -1;
    for (const char* name : {"audio_play_sound", "audio_free_play_queue", "sound_3d_set_sound_cone", "cd_track_length",
                             "MCI_command", "audio_music_is_playing"})
        EXPECT_TRUE(Code_Function_Find(name, &index)) << name;
    EXPECT_EQ(Code_Function_Entry(index)->argCount, 0);
}

TEST_F(SoundBuiltins, PlaysTakeTheirArgumentsInScriptOrder)
{
    const double simple = Real("audio_play_sound", {0, 7, 1});   // sound, priority, loop
    ASSERT_EQ(simple, 400001.0);
    EXPECT_EQ(Voice(400001)->priority, 7.0f);
    EXPECT_EQ(Voice(400001)->loop, 1);
    const double at = Real("audio_play_sound_at", {0, 1, 2, 3, 10, 20, 2, 0, 5});   // ..., loop, priority
    EXPECT_EQ(Voice(int32_t(at))->priority, 5.0f);
    EXPECT_EQ(Voice(int32_t(at))->loop, 0);
    EXPECT_EQ(SourceOfVoice(int32_t(at))->referenceDistance, 10.0f);
    EXPECT_EQ(SourceOfVoice(int32_t(at))->rolloffFactor, 2.0f);
    const double emitter = Real("audio_emitter_create");
    const double on = Real("audio_play_sound_on", {emitter, 0, 1, 3});
    EXPECT_EQ(Voice(int32_t(on))->emitter, Audio_GetEmitter(int32_t(emitter)));

    EXPECT_EQ(Real("audio_exists", {simple}), 1.0);
    EXPECT_EQ(Real("audio_is_playing", {0}), 1.0);
    EXPECT_EQ(Text("audio_get_name", {simple}), "snd_jump");
    EXPECT_EQ(Real("audio_sound_get_gain", {0}), 0.5);
    Call("audio_sound_gain", {simple, 0.25, 0});
    EXPECT_EQ(Real("audio_sound_get_gain", {simple}), 0.25);
    Call("audio_group_set_gain", {0, 0.75, 0});   // group, gain, milliseconds
    EXPECT_EQ(Real("audio_sound_get_gain", {0}), 0.75);
    EXPECT_EQ(Real("audio_play_sound", {9, 1, 0}), 0.0);
    EXPECT_EQ(Real("audio_system"), 1.0);
    Call("audio_stop_all");
    EXPECT_EQ(Voice(400001)->stopCountdown, 1);   // soft
}

TEST_F(SoundBuiltins, WithNoAudioResultsStayAsTheCallerSetThem)
{
    g_Audio.audioOff = 1;
    const DynValue preset = DynValue_Real(-77.0);
    EXPECT_EQ(Call("audio_play_sound", {0, 1, 0}, preset).real, -77.0);
    EXPECT_EQ(Call("audio_exists", {0}, preset).real, -77.0);
    EXPECT_EQ(Call("audio_get_listener_count", {}, preset).real, -77.0);
    EXPECT_EQ(Real("audio_system_is_available"), 1.0);
    EXPECT_EQ(Real("audio_sound_is_playable", {0}), 0.0);
    s_Log.clear();
    EXPECT_EQ(Real("audio_stop_recording", {0}), -1.0);
    EXPECT_EQ(s_Log, "audio_stop_recording : recorder 0 is not currently recording\n");
    g_Audio.audioOff = 0;
}

TEST_F(SoundBuiltins, ListenerMapsAndMasterGain)
{
    Call("audio_listener_set_position", {0, 1, 2, 3});
    Call("audio_listener_set_position", {1, 9, 9, 9});   // only listener 0 exists
    const std::map<std::string, std::string> data = Map(Real("audio_listener_get_data", {0}));
    EXPECT_EQ(data.size(), 12u);
    EXPECT_EQ(data.at("x"), "1");
    EXPECT_EQ(data.at("z"), "3");
    EXPECT_EQ(data.at("lookat_z"), "1");
    EXPECT_EQ(data.at("up_y"), "1");
    EXPECT_EQ(Real("audio_listener_get_data", {1}), -1.0);
    const std::map<std::string, std::string> info = Map(Real("audio_get_listener_info", {0}));
    EXPECT_EQ(info.at("name"), "default");
    EXPECT_EQ(info.at("mask"), "1");
    EXPECT_EQ(Real("audio_get_listener_info", {3}), -1.0);

    Call("audio_master_gain", {-1});
    EXPECT_EQ(Real("audio_get_master_gain", {0}), 0.0);
    Call("audio_set_master_gain", {0, 0.5});
    EXPECT_EQ(Real("audio_get_master_gain", {0}), 0.5);
    EXPECT_EQ(Real("audio_get_master_gain", {1}), 0.0);
    EXPECT_EQ(Real("audio_emitter_get_pitch", {42}), 1.0);
    EXPECT_EQ(Real("audio_emitter_get_gain", {42}), 0.0);
}

TEST_F(SoundBuiltins, RecorderInfo)
{
    EXPECT_EQ(Real("audio_get_recorder_count"), 1.0);
    EXPECT_EQ(Map(Real("audio_get_recorder_info", {0})),
              (std::map<std::string, std::string>{{"name", "default"}, {"index", "0"}, {"data_format", "4"},
                                                  {"sample_rate", "16000"}, {"channels", "0"}}));
    s_Log.clear();
    EXPECT_EQ(Real("audio_get_recorder_info", {1}), -1.0);
    EXPECT_EQ(Real("audio_get_recorder_info", {5}), -1.0);
    EXPECT_EQ(s_Log, "audio_get_recorder_info: device 1 no longer attached\naudio_get_recorder_info: device 5 not available\n");
}

TEST_F(SoundBuiltins, DebugFlagsDeprecatedMusicAndFixedAnswers)
{
    g_DebugDisplayFlags = 2 | 64;
    Call("audio_debug", {1});
    EXPECT_EQ(g_DebugDisplayFlags, 16u);
    Call("audio_sync_group_debug", {2});
    EXPECT_EQ(g_DebugDisplayFlags, 32u);
    EXPECT_EQ(g_OggAudio.debugGroup, 2);
    Call("audio_sync_group_debug", {-1});
    EXPECT_EQ(g_DebugDisplayFlags, 0u);

    s_Log.clear();
    Call("audio_music_gain", {0, 1});
    EXPECT_EQ(Real("audio_music_is_playing"), 0.0);
    EXPECT_EQ(s_Log, "audio_music_gain :: deprecated function\naudio_music_is_playing :: deprecated function\n");
    EXPECT_EQ(Real("cd_present"), 1.0);
    EXPECT_EQ(Real("cd_number"), 0.0);
    EXPECT_EQ(Text("MCI_command", {0}), "");
}

TEST_F(SoundBuiltins, QueueFreeReadsItsArgumentAndStartUpPostsTheStatus)
{
    const double queue = Real("audio_create_play_queue", {4, 44100, 0});
    EXPECT_EQ(Real("audio_free_play_queue", {queue}), 1.0);
    EXPECT_EQ(Real("audio_free_play_queue", {queue}), 0.0);

    Audio_PostSystemStatus();
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(s_Events[0].event, 75);
    EXPECT_EQ(s_Events[0].texts.at("event_type"), "audio_system_status");
    EXPECT_EQ(s_Events[0].texts.at("status"), "available");
}

TEST_F(SoundBuiltins, LegacyBuiltinsActOnlyForTheOldSystem)
{
    Call("sound_play", {0});   // the new system is in use: nothing, not even an error
    EXPECT_FALSE(Logged("Sound does not exist."));
    g_Audio.newAudio = 0;
    Call("sound_play", {3});
    EXPECT_TRUE(Logged("\nSound does not exist.\n"));   // inside the runtime error report
    EXPECT_EQ(Real("sound_isplaying", {3}), 0.0);
    g_Audio.newAudio = 1;
}

} // namespace
