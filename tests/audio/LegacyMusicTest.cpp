// Music of the older sound layer: MP3 files of the bundle, decoded and played on the music
// player's own mixer source, and MIDI names played through their MP3 twin. The device's
// playback is stopped, so positions move only when the test says so.
#include "audio/LegacySound.h"

#include "audio/MusicPlayer.h"
#include "audio/mixer/ALCdevice.h"
#include "platform/LoadSave.h"
#include "support/ErrorLines.h"

#include <filesystem>

namespace {

using namespace legacy_sound;

class LegacyMusic : public resource_tests::ResourceGame {
protected:
    void SetUp() override
    {
        m_oldBundle = GetFilePrePend();
        // One folder per test: CTest runs the tests of this suite side by side.
        m_bundle = std::string(RUNNER_TEST_DATA_HOME) + "/music-bundle-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        std::filesystem::remove_all(m_bundle);
        std::filesystem::create_directories(m_bundle);
        std::filesystem::copy_file(std::string(AUDIO_TEST_DATA_DIR) + "/theme.mp3", m_bundle + "theme.mp3");
        LoadSave::SetBundleRoot(m_bundle.c_str());
        Load(SoundGame("[{\"name\": \"music\", \"kind\": 1, \"extension\": \".mp3\", \"file\": \"theme.mp3\"},"
                       " {\"name\": \"midi\", \"kind\": 1, \"extension\": \".midi\", \"file\": \"theme.midi\"},"
                       " {\"name\": \"missing\", \"kind\": 1, \"extension\": \".mp3\", \"file\": \"gone.mp3\"},"
                       " {\"name\": \"quiet\", \"kind\": 1, \"extension\": \".mp3\", \"file\": \"theme.mp3\","
                       " \"volume\": 0.5}]",
                       "[]"));
        alcGetContextsDevice(alcGetCurrentContext())->stopPlayback();
    }
    void TearDown() override
    {
        resource_tests::ResourceGame::TearDown();
        LoadSave::SetBundleRoot(m_oldBundle.c_str());
    }

    static ALint Offset() { return MixerDevice::Get(MP3_Source(), AL_SAMPLE_OFFSET); }

    std::string m_bundle, m_oldBundle;
};

TEST_F(LegacyMusic, AnMp3PlaysLoopsAndStartsAgainFromTheBeginning)
{
    Call("sound_loop", {Num(0)});
    ASSERT_NE(MP3_Source(), 0u);
    EXPECT_EQ(Number("sound_isplaying", {Num(0)}), 1.0);
    EXPECT_EQ(MixerDevice::Get(MP3_Source(), AL_LOOPING), 1);
    // 40 blocks are longer than the piece: it is heard, and it goes round.
    ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
    std::vector<float> out((size_t)kBlock * (size_t)device->OutputChannels());
    bool heard = false;
    for (int block = 0; block < 40; ++block) {
        aluMixData(device, out.data(), kBlock);
        aluAdvanceSource(device, kBlock);
        for (float v : out)
            heard |= v != 0.0f;
    }
    EXPECT_TRUE(heard);
    EXPECT_EQ(MixerDevice::Get(MP3_Source(), AL_SOURCE_STATE), AL_PLAYING);
    alSourcef(MP3_Source(), AL_SAMPLE_OFFSET, 500);
    ASSERT_EQ(Offset(), 500);
    Call("sound_play", {Num(0)});
    EXPECT_EQ(Offset(), 0) << "a second play starts from the beginning";
    EXPECT_EQ(MixerDevice::Get(MP3_Source(), AL_LOOPING), 0);

    // A music fade is not limited to 1.
    Call("sound_fade", {Num(0), Num(2), Num(1)});
    Frames(1);
    EXPECT_NEAR(Gain(MP3_Source()), 2.0f, 1e-6);
    EXPECT_NEAR(g_MP3UpdateVolume, 2.0f, 1e-6);

    Call("sound_stop", {Num(0)});
    EXPECT_EQ(Number("sound_isplaying", {Num(0)}), 0.0);
}

TEST_F(LegacyMusic, MidiNamesPlayTheirMp3TwinAndMissingFilesPlayNothing)
{
    g_pSoundHW->PlayMIDI("Theme.MID", false);
    EXPECT_TRUE(g_pSoundHW->PlayingMP3());
    g_pSoundHW->StopMusic();
    Call("sound_play", {Num(1)});
    EXPECT_EQ(Number("sound_isplaying", {Num(1)}), 1.0) << "theme.midi plays theme.mp3";

    ErrorLines debug(dbg_csol);
    Call("sound_play", {Num(2)});
    EXPECT_NE(debug.Text().find("MP3 error - "), std::string::npos) << debug.Text();
    EXPECT_EQ(Number("sound_isplaying", {Num(2)}), 0.0);
    EXPECT_EQ(Number("sound_isplaying", {Num(1)}), 0.0) << "one piece at a time";

    g_pSoundHW->PlayMP3((std::string(300, 'a') + ".mp3").c_str(), false);
    EXPECT_FALSE(g_pSoundHW->PlayingMP3()) << "a name of 256 characters or more plays nothing";
    g_pSoundHW->PlayMP3("../theme.mp3", false);
    EXPECT_FALSE(g_pSoundHW->PlayingMP3()) << "a name leaving the bundle is a missing file";
}

// Registering music sets no volume: the music's own stays as it was. A mixer error left pending
// is reported by the next tick, named after it.
TEST_F(LegacyMusic, RegisteringMusicKeepsTheMusicVolumeAndTheTickNamesAnError)
{
    Call("sound_restore", {Num(3)});
    Frames(1);
    EXPECT_EQ(g_MP3UpdateVolume, 1.0f);

    alListenerf(AL_GAIN, -1.0f);
    ErrorLines debug(dbg_csol);
    Frames(1);
    EXPECT_EQ(debug.Text(), "OpenAL error: 40963 (SoundHardware::Tick)\n");
}

} // namespace
