// The newer audio engine end to end on builder games: the sound table read from the data file,
// plays heard on the sound card, soft and immediate stops over the frame steps, voices reused
// and stolen by priority, the source pool rebuilt, streams made and destroyed, suspension.
#include "audio/AudioEngine.h"

#include "audio/AudioGroup.h"
#include "support/TestSaveArea.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace audio_engine;

// The "audioGroups" section of a game with a group of its own beside the data file's.
const char* const kTwoGroups = ", \"audioGroups\": [{\"name\": \"audiogroup_default\"}, {\"name\": \"music\"}]";

// Sound 0 a 1 s WAV, sound 1 a 100-frame WAV.
std::string TwoWavs(const std::string& extra = "")
{
    // The "audio" numbers pick entries of the WAV list. The tone's 44100 frames last 1 s at 44100
    // Hz; the click's 100 frames are used up within one mixed block, which the voice reuse test
    // depends on.
    return EngineGame("[{\"name\": \"snd_tone\", \"file\": \"tone.wav\", \"audio\": 0},"
                      " {\"name\": \"snd_click\", \"file\": \"click.wav\", \"audio\": 1}]",
                      "[" + WavEntry(44100) + ", " + WavEntry(100) + "]", extra);
}

// Sounds are added in table order, so a case's index is also its sound id. The game has no audio
// entries: the flags have to come from the kind alone.
TEST(AudioSoundTable, KindsGiveTheirFlagsAndIdsOutsideTheListsNameNoSound)
{
    struct SCase {
        int kind;
        bool streamed, compressed, decompressAtLoad;
    };
    const SCase cases[] = {
        {0, false, false, false},  {2, true, true, false},    {100, true, true, false},  {101, false, false, false},
        {102, false, true, false}, {103, false, false, true}, {104, false, false, false},
    };
    std::string sounds = "[";
    for (const SCase& c : cases)
        sounds += "{\"name\": \"kind" + std::to_string(c.kind) + "\", \"kind\": " + std::to_string(c.kind) + "}, ";
    // The seven kinds take ids 0 to 6, so these three take 7, 8 and 9. The null keeps its slot,
    // which is why the count below is 10 and the second "twice" is found at 9.
    sounds += "{\"name\": \"twice\"}, null, {\"name\": \"twice\"}]";
    std::string out;
    ASSERT_TRUE(LoadGameQuietly(BuildGame(EngineGame(sounds, "[]")), out)) << out;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const SCase& c = cases[i];
        SCOPED_TRACE(c.kind);
        const cAudio_Sound* sound = Audio_GetSound((int)i);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->m_bStreamed, c.streamed);
        EXPECT_EQ(sound->m_bCompressed, c.compressed);
        EXPECT_EQ(sound->m_bDecompressAtLoad, c.decompressAtLoad);
        EXPECT_FALSE(sound->m_bDestroyed);
    }
    EXPECT_EQ(Audio_Number(), 10);
    EXPECT_EQ(Audio_Find("twice"), 9) << "the higher index of two of one name";
    EXPECT_EQ(Audio_Find("Twice"), -1);
    EXPECT_EQ(Audio_GetSound(8), nullptr) << "an empty slot";
    // 10 is one past the last slot. 300000 is the first id a stream gets and 400001 the first
    // handle of a play, and this test makes neither.
    for (int id : {10, -1, 100000, 200000, 300000, 400000, 400001})
        EXPECT_EQ(Audio_GetSound(id), nullptr) << id;
    EXPECT_EQ(Audio_GetSound(9)->m_group, 0) << "without groups every sound is in group 0";
    // A plain TEST has no fixture whose teardown would unload the game.
    UnloadGame();
}

class AudioEngine : public EngineGameTest {};

// On SDL's disk driver, whose output file stands for the speakers.
TEST_F(AudioEngine, APlayedWavIsHeardPausedSilentlyAndResumed)
{
    const std::string path = std::string(RUNNER_TEST_DATA_HOME) + "/engine-disk.raw";
    std::filesystem::create_directories(RUNNER_TEST_DATA_HOME);
    // Samples left by an earlier run could otherwise pass as this run's sound.
    std::filesystem::remove(path);
    // Set before Load, since the mixer device is opened while the game is loaded. The frequency
    // matches the WAVs' 44100 Hz, so the constant samples need no rate conversion.
    EnvSetting driver("SDL_AUDIODRIVER", "disk");
    EnvSetting file("SDL_DISKAUDIOFILE", path);
    EnvSetting rate("SDL_AUDIO_FREQUENCY", "44100");
    Load(TwoWavs());
    EXPECT_EQ(Number("audio_system"), 1.0);
    EXPECT_EQ(g_NumSources, 128);
    EXPECT_EQ(Number("audio_sound_length", {Num(0)}), 1.0);

    const double handle = Number("audio_play_sound", {Num(0), Num(1), Num(1)});
    EXPECT_EQ(handle, 400001.0);
    const std::vector<float> heard = DiskSound(path, 16 * kBlock * 2);
    ASSERT_GE(heard.size(), (size_t)16 * kBlock * 2);
    // 16384 / 32768 is 0.5, and a centred mono sound reaches each of two channels with a gain of
    // sqrt(0.5): 0.5 * 0.70711 = 0.35355. The count is 16 blocks of kBlock frames, two samples a
    // frame.
    for (size_t i = 0; i < 16 * kBlock * 2; ++i)
        ASSERT_NEAR(heard[i], 0.35355f, 1e-5) << "sample " << i;
    EXPECT_EQ(Number("audio_is_playing", {Num(handle)}), 1.0);
    EXPECT_EQ(Number("audio_sound_length", {Num(handle)}), 1.0) << "a handle measures its sound";

    ALCdevice_struct* device = TakeOverDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(Number("audio_play_sound", {Num(1), Num(1), Num(0)}), 400002.0);
    // Stopping by sound id 1 must leave the tone's voice alone, and the resumed level below shows
    // that the click adds nothing to the mix.
    Call("audio_stop_sound", {Num(1)});
    Call("audio_pause_sound", {Num(handle)});
    EXPECT_EQ(Number("audio_is_paused", {Num(handle)}), 1.0);
    EXPECT_EQ(Number("audio_is_paused", {Num(0)}), 1.0) << "by its sound id";
    EXPECT_EQ(Number("audio_is_playing", {Num(handle)}), 1.0) << "a paused voice still plays";
    // MixBlock fills its buffer with -9 first, so a sample the mixer left unwritten fails here
    // too.
    for (float v : MixBlock(device))
        ASSERT_EQ(v, 0.0f) << "paused: silent";
    Call("audio_resume_sound", {Num(0)});
    EXPECT_EQ(Number("audio_is_paused", {Num(handle)}), 0.0);
    const std::vector<float> resumed = MixBlock(device);
    EXPECT_NEAR(resumed[0], 0.35355f, 1e-5);
    EXPECT_NEAR(resumed.back(), 0.35355f, 1e-5);
}

TEST_F(AudioEngine, SoftStopsSilenceAtOnceAndStopTwoFrameStepsLater)
{
    Load(TwoWavs());
    // No block is mixed in this test from here on, so a voice cannot end by running out of
    // samples; the stops seen below come from the requests and the frame steps.
    TakeOverDevice();
    const int handle = (int)Number("audio_play_sound", {Num(0), Num(1), Num(1)});
    // The voice and its source are fetched before the stop, because afterwards the handle finds no
    // voice and the test still has to watch both.
    CNoise* voice = Audio_GetNoiseFromID(handle);
    ASSERT_NE(voice, nullptr);
    const ALuint source = g_pAudioSources[voice->m_sourceIndex];
    Frames(1);
    Call("audio_stop_sound", {Num(handle)});
    EXPECT_EQ(Gain(source), 0.0f) << "silent at the request";
    EXPECT_EQ(Number("audio_is_playing", {Num(handle)}), 0.0) << "the handle no longer names a voice";
    EXPECT_EQ(Number("audio_is_playing", {Num(0)}), 1.0) << "the sound still plays, unheard";
    // After the first step the gain is already 0 but the source still runs, so the sound id still
    // counts as playing.
    Frames(1);
    EXPECT_EQ(SourceState(voice), AL_PLAYING);
    EXPECT_EQ(Number("audio_is_playing", {Num(0)}), 1.0);
    Frames(1);
    EXPECT_EQ(SourceState(voice), AL_STOPPED) << "stopped at the second step after the request";
    EXPECT_EQ(Number("audio_is_playing", {Num(0)}), 0.0);
    EXPECT_FALSE(voice->m_bActive);

    // A suspended engine holds a soft stop where it is; it ends two steps after resuming.
    const int again = (int)Number("audio_play_sound", {Num(0), Num(1), Num(1)});
    {
        ErrorLines lines(dbg_csol);
        Audio_Suspend();
        EXPECT_EQ(lines.Text(), "Suspending Audio...\nAudio Suspended\n");
    }
    Call("audio_stop_sound", {Num(again)});
    // Five steps are more than the two that otherwise end a soft stop, so the count must stand
    // still while suspended.
    Frames(5);
    EXPECT_EQ(Number("audio_is_playing", {Num(0)}), 1.0);
    Audio_Unsuspend();
    Frames(1);
    EXPECT_EQ(Number("audio_is_playing", {Num(0)}), 1.0);
    Frames(1);
    EXPECT_EQ(Number("audio_is_playing", {Num(0)}), 0.0);

    // audio_stop_all stops softly; the end of the game stops at once.
    const int first = (int)Number("audio_play_sound", {Num(0), Num(1), Num(1)});
    const int second = (int)Number("audio_play_sound", {Num(1), Num(1), Num(1)});
    Call("audio_stop_all", {});
    for (int h : {first, second})
        EXPECT_EQ(Number("audio_is_playing", {Num(h)}), 0.0) << h;
    for (const CNoise* v : playingsounds)
        EXPECT_EQ(Gain(g_pAudioSources[v->m_sourceIndex]), 0.0f);
    Frames(2);
    EXPECT_EQ(Number("audio_is_playing", {Num(0)}) + Number("audio_is_playing", {Num(1)}), 0.0);
    Number("audio_play_sound", {Num(0), Num(1), Num(1)});
    Audio_StopAll(true);
    EXPECT_EQ(Number("audio_is_playing", {Num(0)}), 0.0) << "at once";
}

TEST_F(AudioEngine, VoicesAreReusedThenMadeThenStolenByPriority)
{
    Load(TwoWavs(kTwoGroups));
    ALCdevice_struct* device = TakeOverDevice();

    // A finished uncompressed voice is taken again before a new one is made.
    const int click = (int)Number("audio_play_sound", {Num(1), Num(1), Num(0)});
    // The unlooped click runs out within this block, leaving its voice stopped but still in
    // playingsounds, ready to be taken again.
    MixBlock(device);
    ASSERT_EQ(SourceState(playingsounds[0]), AL_STOPPED);
    EXPECT_EQ(Number("audio_is_playing", {Num(click)}), 0.0);
    Number("audio_play_sound", {Num(1), Num(1), Num(0)});
    EXPECT_EQ(playingsounds.size(), 1u);

    // Starts at 1 because the reused click voice already holds one of the 128 sources. The tones
    // are looped, so the full pool has no finished voice to reuse.
    for (int i = 1; i < 128; ++i)
        Number("audio_play_sound", {Num(0), Num(1), Num(1)});
    ASSERT_EQ(playingsounds.size(), 128u);
    const int firstHandle = playingsounds[0]->m_handle;
    EXPECT_EQ(Number("audio_play_sound", {Num(0), Num(1), Num(1)}), -1.0) << "equal priority is never stolen";
    // The voices all have priority 1, so 1.5 beats each of them and the first in the list is
    // taken; its old handle then names nothing.
    const double stolen = Number("audio_play_sound", {Num(0), Num(1.5), Num(1)});
    EXPECT_EQ(playingsounds[0]->m_handle, (int)stolen) << "the first voice of the lowest priority";
    EXPECT_EQ(playingsounds[0]->m_priority, 1.5f);
    EXPECT_EQ(Number("audio_is_playing", {Num(firstHandle)}), 0.0);
    EXPECT_EQ(playingsounds.size(), 128u);

    // A soft-stopped voice goes first.
    Call("audio_stop_sound", {Num(playingsounds[5]->m_handle)});
    // Voice 0 now has 1.5, so by priority alone the first candidate for 1.2 would be voice 1.
    // Taking voice 5 shows that a pending soft stop counts before the order of the list.
    Number("audio_play_sound", {Num(0), Num(1.2), Num(1)});
    EXPECT_EQ(playingsounds[5]->m_priority, 1.2f);

    // A sound of a group that is not loaded.
    Reload(EngineGame("[{\"name\": \"snd_late\", \"group\": 1, \"audio\": 0}]", "[" + WavEntry(100) + "]",
                      kTwoGroups));
    EXPECT_EQ(g_AudioGroups.m_numGroups, 2);
    EXPECT_STREQ(g_AudioGroups.GetGroupName(1), "music");
    EXPECT_EQ(Audio_GetSound(0)->m_pData, nullptr) << "group 1's data is in its own file";
    ErrorLines lines(dbg_csol);
    EXPECT_EQ(Number("audio_play_sound", {Num(0), Num(1), Num(0)}), -1.0);
    EXPECT_EQ(lines.Text(), "snd_late: Audio Group 1 is not loaded\n");
    EXPECT_EQ(Number("audio_play_sound_at", {Num(0), Num(0), Num(0), Num(0), Num(1), Num(100), Num(1), Num(0),
                                             Num(1)}),
              0.0);
    EXPECT_EQ(Number("audio_play_sound", {Num(7), Num(1), Num(0)}), 0.0) << "no such sound";
}

TEST_F(AudioEngine, TheChannelCountRebuildsThePoolAndHandlesKeepRising)
{
    Load(TwoWavs());
    const int before = (int)Number("audio_play_sound", {Num(0), Num(1), Num(1)});
    struct SCase {
        int asked;
        int sources;
        const char* line;
    };
    // The rows run in order on one pool, each starting from what the row before left: 4 after 1
    // changes nothing and prints nothing, and the refused 2000 leaves the 4 sources as they were.
    // A rebuild may give more than was asked, as 5 gives 8 and 30 gives 32.
    const SCase cases[] = {
        {128, 128, ""},
        {5, 8, "Audio setting channel count to 8\n"},
        {1, 4, "Audio setting channel count to 4\n"},
        {4, 4, ""},
        {2000, 4, "audio_channel_num : 2000 channels asked for, at most 1024 are allowed\n"},
        {30, 32, "Audio setting channel count to 32\n"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.asked);
        ErrorLines lines(dbg_csol);
        Call("audio_channel_num", {Num(c.asked)});
        EXPECT_EQ(g_NumSources, c.sources);
        EXPECT_EQ(g_MaxNumPlayingSounds, c.sources);
        EXPECT_EQ(lines.Text(), c.line);
    }
    EXPECT_EQ(Number("audio_is_playing", {Num(before)}), 0.0) << "a rebuild stops every voice";
    EXPECT_TRUE(playingsounds.empty());
    // The handle counter outlives the rebuild, so a handle kept from before cannot come to name a
    // new voice.
    EXPECT_EQ(Number("audio_play_sound", {Num(0), Num(1), Num(1)}), before + 1.0);
    EXPECT_EQ(Number("audio_is_playing", {Num(0)}), 1.0);

    // A game started again has the default pool, whatever the last run asked for.
    for (int run = 0; run < 2; ++run) {
        Reload(TwoWavs());
        EXPECT_EQ(g_NumSources, 128);
        EXPECT_EQ(g_MaxNumPlayingSounds, 128);
    }
}

TEST_F(AudioEngine, StreamsAreMadeFromFilesAndDestroyed)
{
    Load(TwoWavs());
    const std::string root = UseTestSaveArea("audio_");
    // The temporary closes the file at the end of the statement, before the engine looks for it.
    // Four bytes are no playable track: making a stream needs only the file to be there.
    std::ofstream(root + "music.ogg") << "OggS";
    {
        ErrorLines lines(dbg_csol);
        EXPECT_EQ(Number("audio_create_stream", {Str("music.ogg")}), 300000.0);
        EXPECT_EQ(lines.Text(), "create stream 300000\n");
    }
    {
        ErrorLines lines(dbg_csol);
        EXPECT_EQ(Number("audio_create_stream", {Str("missing.ogg")}), -1.0);
        EXPECT_EQ(lines.Text(), "audio_create_stream : could not file file 'missing.ogg'\n");
    }
    const cAudio_Sound* stream = Audio_GetSound(300000);
    ASSERT_NE(stream, nullptr);
    EXPECT_STREQ(stream->m_pFileName, (root + "music.ogg").c_str());
    EXPECT_EQ(Number("audio_get_type", {Num(300000)}), 1.0);
    EXPECT_EQ(Number("audio_exists", {Num(300000)}), 0.0) << "only resources exist";
    // The same file gives a second stream with its own id, and the failed call in between used up
    // none.
    EXPECT_EQ(Number("audio_create_stream", {Str("music.ogg")}), 300001.0);

    EXPECT_EQ(Number("audio_destroy_stream", {Num(300000)}), 1.0);
    EXPECT_EQ(Audio_GetSound(300000), nullptr);
    EXPECT_EQ(Number("audio_get_type", {Num(300000)}), -1.0);
    ErrorLines lines(dbg_csol);
    // 400001 lies outside the stream ids and prints a line; 300007 is in their range but was never
    // given out, and fails without one.
    EXPECT_EQ(Number("audio_destroy_stream", {Num(400001)}), -1.0);
    EXPECT_EQ(Number("audio_destroy_stream", {Num(300007)}), -1.0);
    EXPECT_EQ(lines.Text(), "audio_destroy_stream : Invalid stream id: 400001\n");
    Frames(1);
    // 300001 is still in use, so getting 300000 shows that stream ids follow free slots, unlike
    // play handles, which keep rising.
    EXPECT_EQ(Number("audio_create_stream", {Str("music.ogg")}), 300000.0) << "the freed slot is taken again";
}

// Offsets of the audio group chunk are checked against the file like those of the sounds.
TEST(AudioChunks, BadOffsetsRefuseTheLoadNamingTheChunk)
{
    struct SCase {
        const char* field;
        const char* named;
    };
    const SCase cases[] = {
        {"AGRP[1]", "chunk AGRP: audio group 1"},
        {"AGRP[0].name", "chunk AGRP: audio group 0 name"},
        {"SOND[0].file", "chunk SOND: sound 0 file name"},
        {"AUDO[0]", "chunk AUDO: entry 0"},
    };
    // The second group is needed for AGRP[1] to exist. Each case builds its game afresh, so one
    // spoiled word cannot hide another.
    for (const SCase& c : cases)
        ExpectWordPastEndRefused(TwoWavs(kTwoGroups), c.field, 100, c.named);
}

} // namespace
