// Ogg Vorbis sounds on builder games: streamed from their own file beside the game, decoded in
// memory while playing, or decoded whole at load; heard through the mixer, which the tests run
// block by block, while the streaming workers refill it. The tests follow the workers pass by
// pass (WaitForWorkers) and hold them with the suspend request where requests must meet one
// pass. The fixtures in data/ were made once with oggenc from generated sine tones: tone_half.ogg
// (0.5 s, mono, 22050 Hz), click.ogg (0.1 s, mono, 22050 Hz), music.ogg (3 s, stereo, 44100 Hz),
// empty.ogg (no samples).
#include "audio/AudioEngine.h"

#include "audio/OggAudio.h"
#include "audio/OggThread.h"
#include "platform/LoadSave.h"
#include "support/TestSaveArea.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

using namespace audio_engine;

std::vector<uint8_t> Fixture(const char* name)
{
    std::ifstream in(std::string(AUDIO_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Entry(const std::vector<uint8_t>& bytes) { return "{\"hex\": \"" + Hex(bytes) + "\"}"; }

// The sounds, by index.
enum {
    kHalf = 0,      // 102: tone_half.ogg in memory
    kClick = 1,     // 102: click.ogg in memory
    kMusic = 2,     // 100: music.ogg beside the game
    kDecoded = 3,   // 103: tone_half.ogg decoded at load
    kWav = 4,       // 101: a 1 s WAV
    kGarbage = 5,   // 102: bytes that are no Vorbis stream
    kMissing = 6,   // 100: a file the bundle does not hold
    kEmpty = 7,     // 102: empty.ogg, a stream of no samples
};

std::string OggGame()
{
    std::vector<uint8_t> garbage(200, 7);
    std::memcpy(garbage.data(), "OggS", 4);
    return EngineGame("[{\"name\": \"snd_half\", \"kind\": 102, \"file\": \"half.ogg\", \"audio\": 0},"
                      " {\"name\": \"snd_click\", \"kind\": 102, \"file\": \"click.ogg\", \"audio\": 1},"
                      " {\"name\": \"snd_music\", \"kind\": 100, \"file\": \"music.ogg\"},"
                      " {\"name\": \"snd_decoded\", \"kind\": 103, \"file\": \"decoded.ogg\", \"audio\": 0},"
                      " {\"name\": \"snd_wav\", \"file\": \"tone.wav\", \"audio\": 2},"
                      " {\"name\": \"snd_garbage\", \"kind\": 102, \"file\": \"garbage.ogg\", \"audio\": 3},"
                      " {\"name\": \"snd_missing\", \"kind\": 100, \"file\": \"missing.ogg\"},"
                      " {\"name\": \"snd_empty\", \"kind\": 102, \"file\": \"empty.ogg\", \"audio\": 4}]",
                      "[" + Entry(Fixture("tone_half.ogg")) + ", " + Entry(Fixture("click.ogg")) + ", " +
                          WavEntry(44100) + ", " + Entry(garbage) + ", " + Entry(Fixture("empty.ogg")) + "]");
}

float Peak(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (float v : samples)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

ALint SourceValue(const CNoise* voice, ALenum param) { return MixerDevice::Get(g_pAudioSources[voice->m_sourceIndex], param); }

class OggStreams : public EngineGameTest {
protected:
    void SetUp() override
    {
        EngineGameTest::SetUp();
        // One bundle per test: tests run in parallel.
        m_bundle = std::string(RUNNER_TEST_DATA_HOME) + "/ogg-bundle-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        std::filesystem::remove_all(m_bundle);
        std::filesystem::create_directories(m_bundle);
        std::filesystem::copy_file(std::string(AUDIO_TEST_DATA_DIR) + "/music.ogg", m_bundle + "music.ogg");
        m_oldBundle = GetFilePrePend();
        LoadSave::SetBundleRoot(m_bundle.c_str());
        m_rate = std::make_unique<EnvSetting>("SDL_AUDIO_FREQUENCY", "44100");
        Load(OggGame());
        m_device = TakeOverDevice();
        ASSERT_NE(m_device, nullptr);
    }
    void TearDown() override
    {
        g_OggAudio.Unsuspend();
        EngineGameTest::TearDown();
        LoadSave::SetBundleRoot(m_oldBundle.c_str());
        m_rate.reset();
    }
    // One whole pass of every started worker.
    void Pass() { ASSERT_TRUE(g_OggAudio.WaitForWorkers()); }
    // Frames of the device mixed, in blocks of at most 441 (10 ms): every sample. A source the
    // workers started since the last block starts at the block's start.
    std::vector<float> Mix(int frames)
    {
        std::vector<float> all;
        while (frames > 0) {
            const int n = std::min(frames, 441);
            g_mixerTimestamp = 0;
            const std::vector<float> block = MixBlock(m_device, n);
            all.insert(all.end(), block.begin(), block.end());
            frames -= n;
        }
        return all;
    }
    CNoise* Play(int sound, double priority = 1, int loop = 0)
    {
        return Audio_GetNoiseFromID((int)Number("audio_play_sound", {Num(sound), Num(priority), Num(loop)}));
    }

    std::unique_ptr<EnvSetting> m_rate;
    ALCdevice_struct* m_device = nullptr;
    std::string m_bundle, m_oldBundle;
};

TEST_F(OggStreams, StreamedInMemoryAndDecodedAtLoadSoundsPlayAndAreHeard)
{
    const struct {
        int sound;
        double length;
        bool streams;
    } cases[] = {{kMusic, 3.0, true}, {kHalf, 0.5, true}, {kDecoded, 0.5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sound);
        EXPECT_EQ(Number("audio_sound_length", {Num(c.sound)}), c.length);
        CNoise* voice = Play(c.sound);
        ASSERT_NE(voice, nullptr);
        EXPECT_EQ(voice->m_bOgg, c.streams);
        if (c.streams) {
            Pass();
            EXPECT_EQ(SourceValue(voice, AL_BUFFERS_QUEUED), 2);
        }
        EXPECT_GT(Peak(Mix(441)), 0.1f);
        Audio_StopAll(true);
        Pass();
        Frames(1);
        EXPECT_FALSE(voice->m_bActive);
    }
    EXPECT_EQ(items[kMusic]->m_sampleRate, 44100);
    EXPECT_EQ(items[kMusic]->m_channels, 2);
    EXPECT_EQ(items[kHalf]->m_sampleCount, 11025);
    EXPECT_NE(items[kDecoded]->m_alBuffer, 0u);
}

TEST_F(OggStreams, AStreamShorterThanABlockPlaysFromOneBufferAndLoopedWraps)
{
    CNoise* once = Play(kClick);
    CNoise* looped = Play(kClick, 1, 1);
    ASSERT_TRUE(once && looped);
    Pass();
    EXPECT_EQ(SourceValue(once, AL_BUFFERS_QUEUED), 1);
    EXPECT_EQ(SourceValue(looped, AL_BUFFERS_QUEUED), 2);
    const SOggChannel* channel = g_OggAudio.GetOggChannel(looped->m_sourceIndex, -1);
    ASSERT_NE(channel, nullptr);
    ALint size = 0;
    alGetBufferi(channel->m_buffers[0], AL_SIZE, &size);
    EXPECT_EQ(size, kOggBlockBytes) << "the looped block is full";
    const int16_t* block = (const int16_t*)channel->m_pHalves[0];
    for (int i = 0; i < kOggBlockBytes / 2 - 2 * 2205; i += 97)
        ASSERT_EQ(block[i], block[i + 2205]) << "the 2205-sample stream repeats at " << i;

    // 2205 samples at 22050 Hz are 4410 frames of the device: the single play ends there.
    Mix(4410 + 441);
    Pass();
    Frames(1);
    EXPECT_FALSE(once->m_bActive) << "released once its one buffer played";
    Mix(4410);
    Pass();
    Frames(1);
    EXPECT_TRUE(looped->m_bActive);
    EXPECT_EQ(SourceValue(looped, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_GT(Peak(Mix(441)), 0.1f);
}

TEST_F(OggStreams, RequestsBeforeAPassMergeTwoPlaysStartTheSecondAStopReleasesTheVoice)
{
    // Source 5 is thread 1's channel 1.
    g_OggAudio.Suspend();
    EXPECT_EQ(g_OggAudio.Play_Sound(5, items[kHalf], false, 0.0f, 1, -1), 1);
    EXPECT_EQ(g_OggAudio.Play_Sound(5, items[kClick], false, 0.0f, 1, -1), 1);
    const SOggChannel* channel = g_OggAudio.GetOggChannel(5, -1);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->m_sourceIndex, 5);
    EXPECT_EQ(g_OggAudio.GetOggChannel(128, -1), nullptr);
    EXPECT_EQ(g_OggAudio.Play_Sound(128, items[kHalf], false, 0.0f, 1, -1), -1) << "no such source";
    g_OggAudio.Stop_Sound(128);
    g_OggAudio.Seek_Sound(-1, 1.0f);
    Pass();
    EXPECT_EQ(channel->m_state, 0) << "held while suspended";
    g_OggAudio.Unsuspend();
    Pass();
    EXPECT_EQ(channel->m_pSound, items[kClick]);
    EXPECT_EQ(MixerDevice::Get(g_pAudioSources[5], AL_BUFFERS_QUEUED), 1) << "the click, not the tone";
    // A seek after a stop in the same pass does not keep the stream going.
    g_OggAudio.Suspend();
    g_OggAudio.Stop_Sound(5);
    g_OggAudio.Seek_Sound(5, 0.05f);
    g_OggAudio.Unsuspend();
    Pass();
    EXPECT_EQ(channel->m_state, 0);
    EXPECT_FALSE(channel->m_bActive);

    // A stop sent before the worker took the play: the voice is released at the next step,
    // its source never played.
    g_OggAudio.Suspend();
    CNoise* voice = Play(kHalf);
    ASSERT_NE(voice, nullptr);
    Audio_StopSoundNoise(voice, true);
    Frames(1);
    EXPECT_TRUE(voice->m_bActive);
    g_OggAudio.Unsuspend();
    Pass();
    Frames(1);
    EXPECT_FALSE(voice->m_bActive);
    EXPECT_NE(SourceValue(voice, AL_SOURCE_STATE), AL_PLAYING);

    // A pause asked for before the play started holds it at its start.
    g_OggAudio.Suspend();
    CNoise* paused = Play(kHalf);
    Audio_PauseSoundNoise(paused);
    g_OggAudio.Unsuspend();
    Pass();
    EXPECT_EQ(SourceValue(paused, AL_SOURCE_STATE), AL_PAUSED);
}

TEST_F(OggStreams, MissingAndUndecodableStreamsReleaseTheirVoicesUnheard)
{
    const std::string root = UseTestSaveArea("ogg_");
    std::filesystem::copy_file(std::string(AUDIO_TEST_DATA_DIR) + "/click.ogg", root + "gone.ogg",
                               std::filesystem::copy_options::overwrite_existing);
    const int stream = (int)Number("audio_create_stream", {Str("gone.ogg")});
    ASSERT_EQ(stream, 300000);
    std::filesystem::remove(root + "gone.ogg");
    const struct {
        int sound;
        int loop;
        std::string atPlay, atTick;
    } cases[] = {
        {kMissing, 0, "COggAudio::PlaySound- could not find audio file for sound missing.ogg\n", ""},
        {kGarbage, 0, "", "ov_open_callbacks error -132\n"},
        {stream, 0, "", "Could not open Ogg file " + root + "gone.ogg\n"},
        // Looped, a stream of no samples must not rewind for ever.
        {kEmpty, 1, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sound);
        ErrorLines lines(dbg_csol);
        const int handle = (int)Number("audio_play_sound", {Num(c.sound), Num(1), Num(c.loop)});
        CNoise* voice = nullptr;
        for (CNoise* v : playingsounds)
            if (v->m_handle == handle)
                voice = v;
        ASSERT_NE(voice, nullptr);
        EXPECT_EQ(lines.Text(), c.atPlay);
        Pass();
        Frames(1);
        EXPECT_FALSE(voice->m_bActive);
        const std::string thread = std::to_string(voice->m_sourceIndex % 4);
        EXPECT_EQ(lines.Text(), c.atPlay + (c.atTick.empty() ? "" : "(" + thread + "): " + c.atTick));
        EXPECT_EQ(Peak(Mix(441)), 0.0f);
    }
    ErrorLines lines(dbg_csol);
    EXPECT_EQ(Number("audio_sound_length", {Num(kMissing)}), -1.0);
    EXPECT_EQ(lines.Text(), "can't find file for missing.ogg at " + m_bundle + "missing.ogg\n");
}

TEST_F(OggStreams, TrackPositionsCountConsumedBlocksAndWrapWhenLooping)
{
    // 0.5 s at 22050 Hz, 8192 samples a block; the device runs at 44100 Hz.
    CNoise* looped = Play(kHalf, 1, 1);
    ASSERT_NE(looped, nullptr);
    const double handle = looped->m_handle;
    Pass();
    Mix(8820);
    EXPECT_NEAR(Number("audio_sound_get_track_position", {Num(handle)}), 0.2, 1e-6);
    Mix(17640);
    Pass();
    const SOggChannel* channel = g_OggAudio.GetOggChannel(looped->m_sourceIndex, -1);
    EXPECT_EQ(channel->m_consumed.load(), 1);
    EXPECT_NEAR(Number("audio_sound_get_track_position", {Num(handle)}), 0.1, 1e-6) << "0.6 s modulo 0.5";

    // A play from a start position seeks there and counts from it.
    Call("audio_sound_set_track_position", {Num(kMusic), Num(1.25)});
    CNoise* music = Play(kMusic);
    Call("audio_sound_set_track_position", {Num(kMusic), Num(0)});
    Pass();
    // Past the first block of 4096 stereo frames: counted once the worker has taken it back.
    Mix(4410);
    Pass();
    EXPECT_NEAR(Number("audio_sound_get_track_position", {Num(music->m_handle)}), 1.35, 1e-6);
}

TEST_F(OggStreams, APausedStreamThatSeeksStaysPausedAndResumesThere)
{
    CNoise* voice = Play(kMusic);
    ASSERT_NE(voice, nullptr);
    const double handle = voice->m_handle;
    Pass();
    Mix(4410);
    Call("audio_pause_sound", {Num(handle)});
    EXPECT_EQ(SourceValue(voice, AL_SOURCE_STATE), AL_PAUSED) << "paused at once";
    Call("audio_sound_set_track_position", {Num(handle), Num(2.0)});
    Pass();
    EXPECT_EQ(SourceValue(voice, AL_SOURCE_STATE), AL_PAUSED);
    EXPECT_EQ(SourceValue(voice, AL_BUFFERS_QUEUED), 2);
    EXPECT_NEAR(Number("audio_sound_get_track_position", {Num(handle)}), 2.0, 1e-6);
    EXPECT_EQ(Peak(Mix(441)), 0.0f);
    Call("audio_resume_sound", {Num(handle)});
    EXPECT_GT(Peak(Mix(441)), 0.1f);
    EXPECT_NEAR(Number("audio_sound_get_track_position", {Num(handle)}), 2.01, 1e-6);

    // A resumed stream keeps the listener mask its voice has now: here none the device hears.
    Call("audio_pause_sound", {Num(handle)});
    Call("audio_sound_set_listener_mask", {Num(handle), Num(2)});
    Call("audio_resume_sound", {Num(handle)});
    EXPECT_EQ(Peak(Mix(441)), 0.0f);
    EXPECT_NEAR(Number("audio_sound_get_track_position", {Num(handle)}), 2.02, 1e-6) << "yet it advances";

    // A seek far past any length saturates and leaves the stream where its decoder can go.
    Call("audio_sound_set_track_position", {Num(handle), Num(1e30)});
    Pass();
    Frames(1);
    EXPECT_TRUE(voice->m_bActive);
}

TEST_F(OggStreams, UncompressedPlaysNeverStealOggVoicesOggPlaysStealEither)
{
    Call("audio_channel_num", {Num(4)});
    CNoise* ogg = Play(kMusic, 0);
    CNoise* wavLow = Play(kWav, 1);
    Play(kWav, 5);
    Play(kWav, 5);
    ASSERT_EQ(playingsounds.size(), 4u);
    const int oggSource = ogg->m_sourceIndex, wavSource = wavLow->m_sourceIndex;
    Pass();

    CNoise* overLow = Play(kWav, 3);
    ASSERT_NE(overLow, nullptr);
    EXPECT_EQ(overLow->m_sourceIndex, wavSource) << "the WAV at 1, not the Ogg voice at 0";
    EXPECT_EQ(Number("audio_play_sound", {Num(kWav), Num(3), Num(0)}), -1.0) << "only the Ogg voice is lower";
    CNoise* stolen = Play(kHalf, 4);
    ASSERT_NE(stolen, nullptr);
    EXPECT_EQ(stolen->m_sourceIndex, oggSource);
    Pass();
    EXPECT_EQ(g_OggAudio.GetOggChannel(oggSource, -1)->m_pSound, items[kHalf]);
    CNoise* overWav = Play(kClick, 9);
    ASSERT_NE(overWav, nullptr);
    EXPECT_EQ(overWav->m_sourceIndex, wavSource) << "the WAV at 3 is the lowest";
    Pass();
    EXPECT_EQ(g_OggAudio.GetOggChannel(wavSource, -1)->m_pSound, items[kClick]);
    EXPECT_GT(Peak(Mix(441)), 0.1f);
}

TEST_F(OggStreams, ADestroyedStreamLivesUntilNoChannelHoldsIt)
{
    const std::string root = UseTestSaveArea("ogg_");
    std::filesystem::copy_file(std::string(AUDIO_TEST_DATA_DIR) + "/music.ogg", root + "stream.ogg",
                               std::filesystem::copy_options::overwrite_existing);
    // Played, then destroyed before the worker saw the stop; then destroyed while its play was
    // still pending.
    for (bool started : {true, false}) {
        SCOPED_TRACE(started);
        const int stream = (int)Number("audio_create_stream", {Str("stream.ogg")});
        ASSERT_EQ(stream, 300000);
        if (!started)
            g_OggAudio.Suspend();
        CNoise* voice = Play(stream);
        ASSERT_NE(voice, nullptr);
        if (started) {
            Pass();
            g_OggAudio.Suspend();
        }
        EXPECT_EQ(Number("audio_destroy_stream", {Num(stream)}), 1.0);
        Frames(1);
        EXPECT_NE(mStreamSounds[0], nullptr) << "its channel still holds it";
        EXPECT_TRUE(voice->m_bActive);
        g_OggAudio.Unsuspend();
        Pass();
        Frames(1);
        EXPECT_FALSE(voice->m_bActive);
        EXPECT_EQ(mStreamSounds[0], nullptr);
    }
}

TEST_F(OggStreams, SuspendWaitsForEveryStartedWorkerAndAQuitEndsThemEvenSuspended)
{
    CNoise* a = Play(kHalf, 1, 1);
    CNoise* b = Play(kHalf, 1, 1);
    ASSERT_EQ(a->m_sourceIndex + 1, b->m_sourceIndex);
    Pass();
    ASSERT_EQ(a->m_sourceIndex, 0);
    {
        ErrorLines lines(dbg_csol);
        Audio_Suspend();
        EXPECT_EQ(lines.Text(), "Suspending Audio...\nOgg thread 0 suspended\nOgg thread 1 suspended\nAudio Suspended\n");
    }
    // 8820 samples: past the first block of 8192.
    Mix(17640);
    EXPECT_EQ(SourceValue(a, AL_BUFFERS_PROCESSED), 1) << "nothing refilled while suspended";
    g_OggAudio.Quit();
    EXPECT_EQ(g_OggAudio.GetOggChannel(a->m_sourceIndex, -1), nullptr);
    Audio_Unsuspend();
}

TEST(OggDecode, WholeDecodesAreSizedIn64BitsAndRefusedAboveOneBuffer)
{
    const struct {
        int64_t samples;
        int channels;
        int64_t bytes;
        bool fits;
    } cases[] = {
        {11025, 1, 22050, true},
        {11025, 6, 44100, true},
        {(1 << 30) - 1, 1, INT32_MAX - 1, true},
        {1 << 30, 1, (int64_t)1 << 31, false},
        {(int64_t)1 << 62, 2, INT64_MAX, false},
        {-131, 2, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.samples);
        EXPECT_EQ(Ogg_DecodedBytes(c.samples, c.channels), c.bytes);
        EXPECT_EQ(c.bytes > 0 && c.bytes <= kMaxDecodedBytes, c.fits);
    }
    // An undecodable whole decode leaves the sound without a buffer.
    const std::vector<uint8_t> garbage(100, 'x');
    cAudio_Sound sound;
    sound.m_pFileName = KZStrDup("bad.ogg");
    sound.m_pCompressedData = garbage.data();
    sound.m_compressedLength = (int32_t)garbage.size();
    ErrorLines lines(dbg_csol);
    EXPECT_EQ(g_OggAudio.DecompressOgg(&sound), 0u);
    EXPECT_EQ(lines.Text(), "Decoding ogg bad.ogg ...\nError -132 opening ogg stream for bad.ogg\n");
}

} // namespace
