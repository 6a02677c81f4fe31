// The older sound layer end to end: a builder game's sounds become samples of the table (the
// preloaded ones at start, the others at their first play), the script functions play, stop and
// fade them, and the errors and the audio-off cases stay quiet or report as they should.
#include "audio/LegacySound.h"

#include "audio/mixer/AL.h"
#include "core/Errors.h"
#include "drawing/SpriteBackgroundFontGame.h"

#include <cmath>
#include <filesystem>

namespace {

using namespace legacy_sound;

std::vector<uint8_t> Mono8Wav()
{
    return WavBytes(std::vector<uint8_t>(2000, 200), 1, 8, 22050);
}

std::vector<uint8_t> Stereo16Wav()
{
    std::vector<int16_t> frames(4000);
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i] = i % 2 ? 8192 : -8192;
    return WavImage(frames, 2, 44100);
}

// Sound 0 an 8-bit mono and sound 1 a 16-bit stereo WAV, both preloaded; sound 2 a 16-bit mono
// WAV that is not; slot 3 empty.
std::string ThreeSounds(bool newFormat = false, bool newAudio = false)
{
    return SoundGame("[{\"name\": \"snd_mono8\", \"file\": \"mono8.wav\", \"group\": 1, \"audio\": 0},"
                     " {\"name\": \"snd_stereo16\", \"file\": \"stereo16.wav\", \"group\": 1, \"audio\": 1},"
                     " {\"name\": \"snd_late\", \"file\": \"late.wav\", \"audio\": 2}, null]",
                     "[{\"hex\": \"" + Hex(Mono8Wav()) + "\"}, {\"hex\": \"" + Hex(Stereo16Wav()) +
                         "\"}, {\"hex\": \"" + Hex(ConstantWav(44100, 16384)) + "\"}]",
                     newFormat, newAudio);
}

class LegacySound : public resource_tests::ResourceGame {
protected:
    void TearDown() override
    {
        resource_tests::ResourceGame::TearDown();
        g_fNoAudio = false;
    }
};

TEST_F(LegacySound, PreloadedSoundsAreSamplesAtStartTheOthersAtTheirFirstPlay)
{
    Load(ThreeSounds());
    ASSERT_NE(alcGetCurrentContext(), nullptr) << "the sound hardware opened the mixer";
    EXPECT_EQ(Samples().size(), 2u);
    EXPECT_GE(Sound_Data(0)->m_soundId, 0);
    EXPECT_GE(Sound_Data(1)->m_soundId, 0);
    EXPECT_EQ(Sound_Data(2)->m_soundId, -1);
    EXPECT_EQ(Sound_Number(), 4);
    EXPECT_EQ(Sound_Find("snd_late"), 2);

    Call("sound_play", {Num(2)});
    EXPECT_GE(Sound_Data(2)->m_soundId, 0);
    ASSERT_EQ(Samples().size(), 3u);
    EXPECT_EQ(Number("sound_isplaying", {Num(2)}), 1.0);
    Call("sound_stop", {Num(2)});
    EXPECT_EQ(Number("sound_isplaying", {Num(2)}), 0.0);

    // Five plays of one sound: four copies at most, the fifth restarting the first source.
    for (int i = 0; i < 5; ++i)
        Call("sound_loop", {Num(1)});
    Call("sound_loop", {Num(0)});
    EXPECT_EQ(Samples()[1]->m_nextSource, 1);
    EXPECT_EQ(Number("sound_isplaying", {Num(0)}), 1.0);
    Call("sound_stop_all", {});
    EXPECT_EQ(Number("sound_isplaying", {Num(0)}), 0.0);
    EXPECT_EQ(Number("sound_isplaying", {Num(1)}), 0.0);
    for (SoundHardwareSample* sample : Samples())
        for (ALuint source : sample->m_sources)
            EXPECT_NE(MixerDevice::Get(source, AL_SOURCE_STATE), AL_PLAYING);
}

// On SDL's disk driver, whose output file stands for the speakers.
TEST_F(LegacySound, APlayedSampleReachesTheSoundCard)
{
    const std::string path = std::string(RUNNER_TEST_DATA_HOME) + "/legacy-disk.raw";
    std::filesystem::create_directories(RUNNER_TEST_DATA_HOME);
    std::filesystem::remove(path);
    EnvSetting driver("SDL_AUDIODRIVER", "disk");
    EnvSetting file("SDL_DISKAUDIOFILE", path);
    EnvSetting rate("SDL_AUDIO_FREQUENCY", "44100");
    Load(SoundGame("[{\"name\": \"tone\", \"file\": \"tone.wav\", \"audio\": 0}]",
                   "[{\"hex\": \"" + Hex(ConstantWav(22050, 16384)) + "\"}]"));
    Call("sound_play", {Num(0)});
    const std::vector<float> heard = DiskSound(path, 16 * kBlock * 2);
    ASSERT_GE(heard.size(), (size_t)16 * kBlock * 2);
    for (size_t i = 0; i < 16 * kBlock * 2; ++i)
        ASSERT_NEAR(heard[i], 0.35355f, 1e-5) << "sample " << i;
}

// Old format without a room: 30 frames a second, 33 ms a frame.
TEST_F(LegacySound, FadesStepOncePerFrameAndStayBetweenZeroAndOne)
{
    Load(ThreeSounds());
    Call("sound_loop", {Num(0)});
    SoundHardwareSample* sample = Samples()[0];
    const ALuint source = sample->m_sources[0];
    Call("sound_fade", {Num(0), Num(0), Num(1000)});
    EXPECT_EQ(sample->m_steps, 30);
    Frames(15);
    EXPECT_NEAR(sample->m_volume, 0.5f, 1e-5);
    EXPECT_NEAR(Gain(source), 0.5f, 1e-5) << "the playing source follows";
    Frames(15);
    EXPECT_NEAR(sample->m_volume, 0.0f, 1e-5);
    EXPECT_EQ(sample->m_steps, 0);

    struct SCase {
        double target;
        float volume;
    };
    for (const SCase& c : {SCase{0.8, 0.8f}, SCase{3.0, 1.0f}, SCase{-2.0, 0.0f}}) {
        SCOPED_TRACE(c.target);
        Call("sound_fade", {Num(0), Num(c.target), Num(1)});
        Frames(1);
        EXPECT_NEAR(sample->m_volume, c.volume, 1e-6) << "a 1 ms fade applies at the next frame";
    }

    // sound_volume keeps the stored volume, which the next play sets again; a fade does not.
    Call("sound_volume", {Num(0), Num(0.25)});
    Call("sound_fade", {Num(0), Num(0.9), Num(1)});
    Frames(1);
    Call("sound_play", {Num(0)});
    Frames(1);
    EXPECT_NEAR(sample->m_volume, 0.25f, 1e-6);
    EXPECT_EQ(Sound_Data(0)->m_volume, 0.25);
}

TEST_F(LegacySound, MissingSoundsAndOtherEnginesAndAudioOff)
{
    Load(ThreeSounds());
    {
        ShownErrors shown;
        KZErrorCapture errors;
        EXPECT_EQ(Number("sound_isplaying", {Num(3)}), 0.0);
        EXPECT_EQ(errors.Count(), 0) << "no report for sound_isplaying";
        Call("sound_stop", {Num(3)});
        EXPECT_EQ(LastError(errors), "Sound does not exist.");
        EXPECT_EQ(errors.Count(), 1);
    }
    resource_tests::ResourceGame::TearDown();
    m_loaded = false;

    // The newer engine reads the sounds: the legacy functions stay silent but for three 3D ones.
    Load(ThreeSounds(true, true));
    {
        KZErrorCapture errors;
        Call("sound_play", {Num(0)});
        EXPECT_EQ(errors.Count(), 0);
        EXPECT_EQ(Samples().size(), 0u);
        Call("sound_3d_set_sound_cone", {Num(0), Num(0), Num(0), Num(0), Num(0), Num(0), Num(0)});
        EXPECT_EQ(LastError(errors), "Sound does not exist.");
    }
    resource_tests::ResourceGame::TearDown();
    m_loaded = false;

    // -noaudio: nothing opens, nothing plays, the functions answer nothing.
    g_fNoAudio = true;
    Load(ThreeSounds());
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    EXPECT_EQ(Samples().size(), 0u);
    Call("sound_play", {Num(0)});
    EXPECT_EQ(Samples().size(), 0u);
    EXPECT_EQ(Call("sound_isplaying", {Num(0)}).kind, (uint32_t)KIND_UNDEFINED);
}

TEST_F(LegacySound, CdAndMciFunctionsAndTheRegistrationOrder)
{
    Load(ThreeSounds());
    EXPECT_EQ(Number("cd_present"), 1.0);
    EXPECT_EQ(Number("cd_number"), 0.0);
    EXPECT_EQ(Call("cd_play", {Num(1), Num(2)}).kind, (uint32_t)KIND_UNDEFINED);
    const KZRValue answer = Call("MCI_command", {Str("play cdaudio")});
    ASSERT_NE(RV_Text(&answer), nullptr);
    EXPECT_STREQ(RV_Text(&answer), "");
    ExpectConsecutive({
        {"sound_play", 1, false},           {"sound_loop", 1, false},
        {"sound_stop", 1, false},           {"sound_stop_all", 0, false},
        {"sound_isplaying", 1, false},      {"sound_volume", 2, false},
        {"sound_fade", 3, false},           {"sound_pan", 2, false},
        {"sound_background_tempo", 1, false}, {"sound_global_volume", 1, false},
        {"sound_set_search_directory", 1, false}, {"sound_effect_set", 2, true},
        {"sound_effect_chorus", 8, true},   {"sound_effect_compressor", 7, true},
        {"sound_effect_echo", 6, true},     {"sound_effect_flanger", 8, true},
        {"sound_effect_gargle", 3, true},   {"sound_effect_equalizer", 4, true},
        {"sound_effect_reverb", 5, true},   {"sound_3d_set_sound_position", 4, true},
        {"sound_3d_set_sound_velocity", 4, true}, {"sound_3d_set_sound_distance", 3, true},
        {"sound_3d_set_sound_cone", 7, true}, {"cd_init", 0, true},
        {"cd_present", 0, true},            {"cd_number", 0, true},
        {"cd_playing", 0, true},            {"cd_paused", 0, true},
        {"cd_track", 0, true},              {"cd_length", 0, true},
        {"cd_track_length", 1, true},       {"cd_position", 0, true},
        {"cd_track_position", 0, true},     {"cd_play", 2, true},
        {"cd_stop", 0, true},               {"cd_pause", 0, true},
        {"cd_resume", 0, true},             {"cd_set_position", 1, true},
        {"cd_set_track_position", 1, true}, {"cd_open_door", 0, true},
        {"cd_close_door", 0, true},         {"MCI_command", 1, true},
    });
}

// The device hooks and the effect entry points do nothing; the getters leave what they point at.
TEST(LegacySoundEntryPoints, EffectGettersLeaveTheirTargetsAlone)
{
    INITIALIZE_Sound_DirectX();
    SND_Set_Effect_Distortion(0, 1, 2, 3, 4, 5);
    SND_Set_Effect_Environmental(0, 1);
    double d[7] = {-1, -2, -3, -4, -5, -6, -7};
    int n[3] = {-1, -2, -3};
    SND_Get_Effect_Chorus(0, &d[0], &d[1], &d[2], &d[3], &n[0], &d[4], &n[1]);
    SND_Get_Effect_Compressor(0, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5]);
    SND_Get_Effect_Echo(0, &d[0], &d[1], &d[2], &d[3], &n[0]);
    SND_Get_Effect_Flanger(0, &d[0], &d[1], &d[2], &d[3], &n[0], &d[4], &n[1]);
    SND_Get_Effect_Gargle(0, &n[0], &n[1]);
    SND_Get_Effect_Equalizer(0, &d[0], &d[1], &d[2]);
    SND_Get_Effect_Reverb(0, &d[0], &d[1], &d[2], &d[3]);
    SND_Get_Effect_Distortion(0, &d[0], &d[1], &d[2], &d[3], &d[4]);
    SND_Get_Effect_Environmental(0, &n[2]);
    FINALIZATION_Sound_DirectX();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(d[i], -1.0 - i);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(n[i], -1 - i);
}

// Offsets of the sound chunks are checked against the file: a bad one refuses the load.
TEST(LegacySoundChunks, BadOffsetsRefuseTheLoadNamingTheChunk)
{
    struct SCase {
        const char* field;
        uint32_t past;  // bytes past the end of the file
        const char* named;
    };
    const SCase cases[] = {
        {"AUDO[0]", 100, "chunk AUDO: entry 0"},
        {"AUDO[0].length", 0, "chunk AUDO: entry 0 length"},
        {"SOND[0]", 8, "chunk SOND: sound 0"},
        {"SOND[0].name", 1000, "chunk SOND: sound 0 name"},
    };
    for (const SCase& c : cases)
        ExpectWordPastEndRefused(ThreeSounds(), c.field, c.past, c.named);
}

} // namespace
