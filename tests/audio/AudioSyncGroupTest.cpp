// Sync groups on a builder game of the newer engine whose two Ogg layers (0.5 s each, mono at
// 22050 Hz) are in the data file, the sound card being SDL's disk driver at the layers' rate: the
// layers heard in step as the exact sum of their decodes, the track position, a silent layer
// joining faded in, the group's checks and messages, and a group that cannot open a layer.
#include "audio/AudioEngine.h"

#include "audio/OggAudio.h"
#include "audio/OggSyncThread.h"

#include <tremor/ivorbisfile.h>

#include <cstdio>
#include <list>

namespace {

using namespace audio_engine;

// The 16-bit samples of an Ogg file decoded whole.
std::vector<int16_t> Decode(const std::string& path)
{
    std::vector<int16_t> samples;
    FILE* file = fopen(path.c_str(), "rb");
    OggVorbis_File decoder;
    if (!file || ov_open(file, &decoder, nullptr, 0) != 0) {
        ADD_FAILURE() << "cannot decode " << path;
        if (file)
            fclose(file);
        return samples;
    }
    char block[4096];
    int link = 0;
    for (long n; (n = ov_read(&decoder, block, sizeof(block), &link)) > 0;)
        samples.insert(samples.end(), (int16_t*)block, (int16_t*)(block + n));
    ov_clear(&decoder);
    return samples;
}

// What the mixer makes of a sample of the group's mono stream: centred on both channels.
float Heard(int sample) { return (float)sample / 32768.0f * 0.70710678f; }

class SyncGroups : public EngineGameTest {
protected:
    void SetUp() override
    {
        EngineGameTest::SetUp();
        m_settings.emplace_back("SDL_AUDIODRIVER", "disk");
        m_settings.emplace_back("SDL_DISKAUDIOFILE", std::string(RUNNER_TEST_DATA_HOME) + "/" +
                                                         testing::UnitTest::GetInstance()->current_test_info()->name() +
                                                         "-out.raw");
        m_settings.emplace_back("SDL_AUDIO_FREQUENCY", "22050");
        const std::string dir = AUDIO_TEST_DATA_DIR;
        Load(EngineGame("[{\"name\": \"snd_a\", \"kind\": 102, \"audio\": 0},"
                        " {\"name\": \"snd_b\", \"kind\": 102, \"audio\": 1},"
                        " {\"name\": \"snd_bad\", \"kind\": 102, \"audio\": 2}]",
                        "[{\"file\": \"" + dir + "/layer_a.ogg\"}, {\"file\": \"" + dir +
                            "/layer_b.ogg\"}, {\"hex\": \"4f67675300\"}]"));
        m_a = Decode(dir + "/layer_a.ogg");
        m_b = Decode(dir + "/layer_b.ogg");
        ASSERT_EQ(m_a.size(), 11025u);
        ASSERT_EQ(m_b.size(), 11025u);
        m_device = TakeOverDevice();
        ASSERT_NE(m_device, nullptr);
        // Played sources start at the start of the next block.
        g_audioTimestamp = 0;
    }

    // Mixes blocks until frames frames are out, letting the group's worker refill after each
    // buffer (8192 frames) the source finishes; the left channel of what was heard.
    std::vector<float> Play(int frames)
    {
        std::vector<float> left;
        while ((int)left.size() < frames) {
            const std::vector<float> block = MixBlock(m_device);
            for (size_t i = 0; i < block.size(); i += 2)
                left.push_back(block[i]);
            if (++m_blocks % 16 == 0) {
                EXPECT_TRUE(g_OggAudio.WaitForSyncGroups());
            }
        }
        return left;
    }

    std::list<EnvSetting> m_settings;
    std::vector<int16_t> m_a, m_b;
    ALCdevice_struct* m_device = nullptr;
    int m_blocks = 0;
};

TEST_F(SyncGroups, TwoLayersStartedTogetherAreHeardAsTheirSum)
{
    const double group = Number("audio_create_sync_group", {Num(0)});
    EXPECT_EQ(group, 0.0);
    EXPECT_EQ(Number("audio_sync_group_get_track_pos", {Num(group)}), 0.0) << "no samples rendered yet";
    EXPECT_EQ(Number("audio_play_in_sync_group", {Num(group), Num(0)}), 0.0);
    EXPECT_EQ(Number("audio_play_in_sync_group", {Num(group), Num(1), Num(7), Num(7)}), 1.0);
    EXPECT_EQ(Number("audio_sync_group_is_playing", {Num(group)}), 0.0);
    Call("audio_start_sync_group", {Num(group)});
    EXPECT_EQ(Number("audio_sync_group_is_playing", {Num(group)}), 1.0);
    ASSERT_TRUE(g_OggAudio.WaitForSyncGroups());
    const double started = Number("audio_sync_group_get_track_pos", {Num(group)});
    EXPECT_NEAR(started, 2 * 8192 / 22050.0, 1e-6) << "two blocks rendered";

    const std::vector<float> heard = Play(11025 + 2048);
    for (size_t i = 0; i < 11025; ++i)
        ASSERT_NEAR(heard[i], Heard(std::clamp(m_a[i] + m_b[i], -32767, 32767)), 2e-5) << "frame " << i;
    for (size_t i = 11025; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], 0.0f) << "frame " << i << ": the layers have ended";
    const double later = Number("audio_sync_group_get_track_pos", {Num(group)});
    // 26 blocks mixed: a third block rendered, and the source 5120 frames into it.
    EXPECT_NEAR(later, (3 * 8192 + 5120) / 22050.0, 1e-6);
    EXPECT_GT(later, started);
    EXPECT_EQ(g_OggAudio.SyncGroup(0)->Fails(), 0);
}

TEST_F(SyncGroups, ASilentLayerJoinsAtTheGroupPositionFadedInOverOneBlock)
{
    const double group = Number("audio_create_sync_group", {Num(1)});
    Number("audio_play_in_sync_group", {Num(group), Num(0)});
    Number("audio_play_in_sync_group", {Num(group), Num(1)});
    Call("audio_sound_gain", {Num(1), Num(0), Num(0)});
    Call("audio_start_sync_group", {Num(group)});
    ASSERT_TRUE(g_OggAudio.WaitForSyncGroups());
    // The first two blocks are queued: layer b is silent in both. It is raised before the first
    // buffer comes back, so the block refilled into it, at 16384, fades it in.
    std::vector<float> heard = Play(8192 - kBlock);
    Call("audio_sound_gain", {Num(1), Num(1), Num(0)});
    const std::vector<float> rest = Play(3 * 8192 + kBlock);
    heard.insert(heard.end(), rest.begin(), rest.end());
    auto a = [this](size_t f) { return (int)m_a[f % m_a.size()]; };
    auto b = [this](size_t f) { return (int)m_b[f % m_b.size()]; };
    for (size_t f = 0; f < 16384; ++f)
        ASSERT_NEAR(heard[f], Heard(a(f)), 2e-5) << "frame " << f << ": layer a alone, repeating at its length";
    for (size_t f = 16384; f < 24576; ++f) {
        const float gain = (float)(f - 16384) / 8192.0f;
        ASSERT_NEAR(heard[f], Heard((int)((float)b(f) * gain + (float)a(f))), 5e-5) << "frame " << f << ": fading in";
    }
    for (size_t f = 24576; f < heard.size(); ++f)
        ASSERT_NEAR(heard[f], Heard(std::clamp(a(f) + b(f), -32767, 32767)), 2e-5) << "frame " << f;
    COggSyncThread* sync = g_OggAudio.SyncGroup(0);
    EXPECT_EQ(sync->Channel(1)->m_consumed.load(), sync->Channel(0)->m_consumed.load() - 1)
        << "b was not decoded while silent";
}

TEST_F(SyncGroups, ChecksRefusalsAndFails)
{
    const double group = Number("audio_create_sync_group", {Num(0)});
    Call("audio_start_sync_group", {Num(group)});
    ASSERT_TRUE(g_OggAudio.WaitForSyncGroups());
    EXPECT_EQ(Number("audio_sync_group_is_playing", {Num(group)}), 0.0) << "nothing assigned: nothing started";
    ALint state = 0;
    alGetSourcei(g_OggAudio.SyncGroup(0)->Source(), AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_INITIAL);

    // A group of 32 channels takes 32 plays.
    const double full = Number("audio_create_sync_group", {Num(0)});
    for (int k = 0; k < 32; ++k)
        ASSERT_EQ(Number("audio_play_in_sync_group", {Num(full), Num(k % 2)}), (double)k);
    {
        ErrorLines lines(dbg_csol);
        EXPECT_EQ(Number("audio_play_in_sync_group", {Num(full), Num(0)}), 32.0);
        EXPECT_EQ(lines.Text(), "Too many sounds added to sync group, not adding this one.\n");
    }
    Call("audio_destroy_sync_group", {Num(full)});

    // A stop, then a start: the source read as stopped at that pass is restarted, one fail.
    Number("audio_play_in_sync_group", {Num(group), Num(0)});
    Number("audio_play_in_sync_group", {Num(group), Num(1)});
    COggSyncThread* sync = g_OggAudio.SyncGroup(0);
    Call("audio_start_sync_group", {Num(group)});
    ASSERT_TRUE(g_OggAudio.WaitForSyncGroups());
    {
        ErrorLines lines(dbg_csol);
        Call("audio_start_sync_group", {Num(group)});
        ASSERT_TRUE(g_OggAudio.WaitForSyncGroups());
        Frames(1);
        EXPECT_EQ(lines.Text(), "(0): OggSyncThread already playing, ignoring new play request\n");
    }
    Call("audio_stop_sync_group", {Num(group)});
    EXPECT_EQ(Number("audio_sync_group_is_playing", {Num(group)}), 0.0);
    ASSERT_TRUE(g_OggAudio.WaitForSyncGroups());
    EXPECT_EQ(sync->Fails(), 0);
    Call("audio_start_sync_group", {Num(group)});
    ASSERT_TRUE(g_OggAudio.WaitForSyncGroups());
    EXPECT_EQ(sync->Fails(), 1);
    EXPECT_EQ(Number("audio_sync_group_is_playing", {Num(group)}), 1.0);
    alGetSourcei(sync->Source(), AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);

    // Pause and resume act on the source.
    Call("audio_pause_sync_group", {Num(group)});
    ASSERT_TRUE(g_OggAudio.WaitForSyncGroups());
    alGetSourcei(sync->Source(), AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PAUSED);
    Call("audio_resume_sync_group", {Num(group)});
    ASSERT_TRUE(g_OggAudio.WaitForSyncGroups());
    alGetSourcei(sync->Source(), AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);

    // Slots: an empty one answers the empty results; a destroyed group's slot is reused.
    EXPECT_EQ(Number("audio_sync_group_get_track_pos", {Num(5)}), -1.0);
    EXPECT_EQ(Number("audio_sync_group_is_playing", {Num(5)}), 0.0);
    EXPECT_EQ(Number("audio_play_in_sync_group", {Num(5), Num(0)}), 0.0);
    EXPECT_EQ(Number("audio_create_sync_group", {Num(0)}), 1.0);
    Call("audio_destroy_sync_group", {Num(group)});
    EXPECT_EQ(Number("audio_sync_group_get_track_pos", {Num(group)}), -1.0);
    EXPECT_EQ(Number("audio_create_sync_group", {Num(0)}), 0.0);
    EXPECT_EQ(Number("audio_play_in_sync_group", {Num(0), Num(77)}), -1.0) << "no such sound";
}

TEST_F(SyncGroups, ALayerThatCannotBeOpenedEndsTheGroupAtTheNextTick)
{
    const double group = Number("audio_create_sync_group", {Num(0)});
    Number("audio_play_in_sync_group", {Num(group), Num(0)});
    Number("audio_play_in_sync_group", {Num(group), Num(2)});
    Call("audio_start_sync_group", {Num(group)});
    ASSERT_TRUE(g_OggAudio.WaitForSyncGroups());
    ErrorLines lines(dbg_csol);
    Frames(1);
    EXPECT_EQ(lines.Text(), "(0): failed to open stream file!");
    EXPECT_EQ(g_OggAudio.SyncGroup(0), nullptr) << "destroyed";
    EXPECT_EQ(Number("audio_sync_group_is_playing", {Num(group)}), 0.0);
    EXPECT_EQ(Number("audio_create_sync_group", {Num(0)}), 0.0) << "its slot is free";
}

TEST(SyncGroupDead, AGroupThatCouldNotBeMadeAnswersEveryRequestEmpty)
{
    COggSyncThread group;
    EXPECT_FALSE(group.Create(0, 0, false));
    EXPECT_FALSE(group.IsCreated());
    EXPECT_EQ(group.Play_Sound(nullptr, false, 0.0f, 1), 0);
    group.StartSyncGroup();
    group.StopSyncGroup();
    group.PauseSyncGroup();
    group.ResumeSyncGroup();
    EXPECT_FALSE(group.IsPlaying());
    EXPECT_EQ(group.TrackPosition(), -1.0f);
    EXPECT_FALSE(group.Tick());
    EXPECT_FALSE(group.WaitForPass());
    group.Quit();
}

} // namespace
