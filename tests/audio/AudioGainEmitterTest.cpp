// Gains, fades and pitches of sounds and voices over frame steps, emitters and their voices heard
// through the listener, and listener masks, on builder games of the newer audio engine.
#include "audio/AudioEngine.h"

#include "audio/AudioEmitter.h"
#include "audio/mixer/ALContext.h"
#include "core/GameFlags.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"

namespace {

using namespace audio_engine;

// Sound 0 a 1 s WAV at half scale.
std::string OneWav() { return EngineGame("[{\"name\": \"snd_tone\", \"audio\": 0}]", "[" + WavEntry(44100) + "]"); }

// Reads one float property straight from the OpenAL source the voice occupies, so a test sees what
// is heard and not just what the engine stores. The result starts at -1, which is neither a legal
// gain nor a legal pitch, so a query that writes nothing cannot pass for an answer.
float SourceF(const CNoise* voice, ALenum param)
{
    float value = -1.0f;
    alGetSourcef(g_pAudioSources[voice->m_sourceIndex], param, &value);
    return value;
}

// Fades depend on the speed of the current room, so this fixture supplies its own at 60 frames a
// second. The room and the format flag are put in place by Load, not by SetUp, so a test calls
// Load before it starts a fade.
class AudioGain : public EngineGameTest {
protected:
    void SetUp() override
    {
        EngineGameTest::SetUp();
        m_room.m_speed = 60;
        // Read before Load clears the flag, so that TearDown has the earlier value to put back.
        m_newFormat = g_isTolvar;
    }
    // Fades count frames at the room's speed in the old format.
    void Load(const std::string& json)
    {
        // The base load comes first, so nothing it does to the flag or the current room can undo
        // the two settings made after it.
        EngineGameTest::Load(json);
        g_isTolvar = false;
        m_savedRoom = Run_Room;
        Run_Room = &m_room;
    }
    void TearDown() override
    {
        g_isTolvar = m_newFormat;
        // Run_Room points at a member of this fixture and would dangle if it were not put back
        // before the fixture is destroyed.
        Run_Room = m_savedRoom;
        EngineGameTest::TearDown();
    }
    CRoom m_room;
    bool m_newFormat = false;
    CRoom* m_savedRoom = nullptr;
};

TEST_F(AudioGain, FadesRunInWholeFramesAndNeverEndAboveOne)
{
    Load(OneWav());
    TakeOverDevice();
    // 1000 ms at 60 frames per second: 16 ms a frame, 62 frames.
    Call("audio_sound_gain", {Num(0), Num(0), Num(1000)});
    EXPECT_EQ(Number("audio_sound_get_gain", {Num(0)}), 1.0) << "a timed change starts at the next step";
    for (int frame = 1; frame <= 62; ++frame) {
        Frames(1);
        // The gain drops by 1/62 a step, so frame 31 gives 0.5; the tolerance absorbs float
        // rounding.
        ASSERT_NEAR(Number("audio_sound_get_gain", {Num(0)}), 1.0 - frame / 62.0, 1e-5) << frame;
    }
    // Compared exactly, unlike the steps before: the last step has to land on the target without a
    // rounding residue, and the three further frames must not carry the gain past it.
    EXPECT_EQ(Number("audio_sound_get_gain", {Num(0)}), 0.0);
    Frames(3);
    EXPECT_EQ(Number("audio_sound_get_gain", {Num(0)}), 0.0);

    // Puts the sound back to full gain, so that the source gains read below come from the voice's
    // own changes.
    Call("audio_sound_gain", {Num(0), Num(1), Num(0)});
    const int handle = (int)Number("audio_play_sound", {Num(0), Num(1), Num(1)});
    const CNoise* voice = Audio_GetNoiseFromID(handle);
    ASSERT_NE(voice, nullptr);
    Call("audio_sound_gain", {Num(handle), Num(3), Num(0)});
    EXPECT_EQ(SourceF(voice, AL_GAIN), 3.0f) << "an immediate change is heard at once, above 1";
    EXPECT_EQ(Number("audio_sound_get_gain", {Num(handle)}), 3.0);
    Call("audio_sound_gain", {Num(handle), Num(0.5), Num(0)});
    // 500 ms: 31 frames from 0.5 toward 3, clamped at 1 from the step that passes it.
    Call("audio_sound_gain", {Num(handle), Num(3), Num(500)});
    Frames(31);
    // Each step adds 2.5 / 31, about 0.081. The sixth gives 0.984 and the seventh would give
    // 1.065, so the fade stays at 1 although an immediate change to 3 was kept above.
    EXPECT_EQ(Number("audio_sound_get_gain", {Num(handle)}), 1.0);
    EXPECT_EQ(SourceF(voice, AL_GAIN), 1.0f);
    Call("audio_sound_gain", {Num(handle), Num(-2), Num(0)});
    EXPECT_EQ(Number("audio_sound_get_gain", {Num(handle)}), 0.0) << "a negative gain is 0";
    EXPECT_EQ(SourceF(voice, AL_GAIN), 0.0f);

    // A room speed of 0 counts as one frame a second: a second's fade takes one frame.
    m_room.m_speed = 0;
    Call("audio_sound_gain", {Num(handle), Num(1), Num(1000)});
    Frames(1);
    EXPECT_EQ(Number("audio_sound_get_gain", {Num(handle)}), 1.0);
}

TEST_F(AudioGain, PitchesAreClampedAndMultipliedByTheEmitters)
{
    Load(OneWav());
    TakeOverDevice();
    // The order matters: the last case leaves sound 0 at pitch 1.5, and the voice started below is
    // expected to take that over.
    const struct {
        double asked;
        float stored;
    } cases[] = {{1000, 256.0f}, {0, 0.0039f}, {-3, 0.0039f}, {1.5, 1.5f}};
    for (const auto& c : cases) {
        Call("audio_sound_pitch", {Num(0), Num(c.asked)});
        EXPECT_FLOAT_EQ((float)Number("audio_sound_get_pitch", {Num(0)}), c.stored) << c.asked;
    }
    const int emitter = (int)Number("audio_emitter_create");
    const int handle = (int)Number("audio_play_sound_on", {Num(emitter), Num(0), Num(1), Num(1)});
    const CNoise* voice = Audio_GetNoiseFromID(handle);
    ASSERT_NE(voice, nullptr);
    EXPECT_FLOAT_EQ(SourceF(voice, AL_PITCH), 1.5f);
    Call("audio_emitter_pitch", {Num(emitter), Num(2)});
    // The sound's 1.5 times the emitter's 2, applied to the playing voice without a frame step.
    EXPECT_FLOAT_EQ(SourceF(voice, AL_PITCH), 3.0f);
    Call("audio_emitter_pitch", {Num(emitter), Num(-1)});
    EXPECT_EQ(Number("audio_emitter_get_pitch", {Num(emitter)}), 2.0) << "a negative pitch is refused";
    Call("audio_sound_pitch", {Num(handle), Num(0.5)});
    // The emitter is still at 2, so a multiplied pitch would read 1.0 here.
    EXPECT_FLOAT_EQ(SourceF(voice, AL_PITCH), 0.5f) << "a voice's own pitch stands alone";
    EXPECT_FLOAT_EQ((float)Number("audio_sound_get_pitch", {Num(handle)}), 0.5f);

    // Track positions: a sound's next start below its length; a queue id only writes its message.
    Call("audio_sound_set_track_position", {Num(0), Num(0.25)});
    EXPECT_EQ(Number("audio_sound_get_track_position", {Num(0)}), 0.25);
    // The sound lasts exactly 1 s, so 1.0 is the first position refused, and the earlier 0.25
    // stays.
    Call("audio_sound_set_track_position", {Num(0), Num(1.0)});
    EXPECT_EQ(Number("audio_sound_get_track_position", {Num(0)}), 0.25) << "not below the length";
    ErrorLines lines(dbg_csol);
    Call("audio_sound_set_track_position", {Num(200000), Num(1)});
    EXPECT_EQ(lines.Text(), "Error: audio_sound_set_track_position not supported on sound queues.\n");
}

class AudioEmitters : public EngineGameTest {};

TEST_F(AudioEmitters, IdsGrowByEightAndAFreedIdIsHandedOutAgainReset)
{
    Load(OneWav());
    EXPECT_EQ(Number("audio_emitter_create"), 0.0);
    EXPECT_EQ(emitters.size(), 8u);
    // Takes the remaining seven ids of the first block of eight, so the next create has to grow
    // the list.
    for (int i = 1; i < 8; ++i)
        Number("audio_emitter_create");
    EXPECT_EQ(Number("audio_emitter_create"), 8.0);
    EXPECT_EQ(emitters.size(), 16u);

    // Every property is moved off its default, so the checks after the id is reused can tell a
    // reset emitter from the old one.
    Call("audio_emitter_position", {Num(3), Num(5), Num(6), Num(7)});
    Call("audio_emitter_falloff", {Num(3), Num(1), Num(2), Num(3)});
    Call("audio_emitter_gain", {Num(3), Num(4)});
    Call("audio_emitter_pitch", {Num(3), Num(2)});
    EXPECT_EQ(Number("audio_emitter_get_y", {Num(3)}), 6.0);
    Call("audio_emitter_free", {Num(3)});
    EXPECT_EQ(Number("audio_emitter_exists", {Num(3)}), 0.0);
    {
        ErrorLines lines(dbg_csol);
        // Id 3 is inside the list of 16 but freed, which is reported; 99 is outside it. Both plays
        // return -1.
        EXPECT_EQ(Number("audio_play_sound_on", {Num(3), Num(0), Num(0), Num(1)}), -1.0);
        EXPECT_EQ(Number("audio_play_sound_on", {Num(99), Num(0), Num(0), Num(1)}), -1.0);
        EXPECT_EQ(lines.Text(), "Audio_PlaySound Attempting to play sound on inactive emitter 3\n")
            << "an index beyond the list is silent";
    }
    // Ids 9 to 15 are free as well, so this also shows that the lowest free id is taken first.
    EXPECT_EQ(Number("audio_emitter_create"), 3.0);
    const CEmitter* e = emitters[3];
    // Without the reset this sum would be 5 + 6 + 7 = 18.
    EXPECT_EQ(e->m_position[0] + e->m_position[1] + e->m_position[2], 0.0f);
    EXPECT_EQ(e->m_falloffRef, 100.0f);
    EXPECT_EQ(e->m_falloffMax, 100000.0f);
    EXPECT_EQ(e->m_falloffFactor, 1.0f);
    EXPECT_EQ(Number("audio_emitter_get_gain", {Num(3)}), 1.0);
    EXPECT_EQ(Number("audio_emitter_get_pitch", {Num(3)}), 1.0);
    EXPECT_EQ(Number("audio_emitter_get_gain", {Num(40)}), 0.0) << "outside the list: the default";
    EXPECT_EQ(Number("audio_listener_get_data", {Num(1)}), -1.0);
    EXPECT_EQ(Number("audio_get_listener_info", {Num(1)}), -1.0);
}

TEST_F(AudioEmitters, AMovedEmitterIsHeardOnOneSideFromTheNextFrame)
{
    // SDL picks its driver and output file from the environment when audio starts, so both are set
    // before the game is loaded.
    EnvSetting driver("SDL_AUDIODRIVER", "disk");
    EnvSetting file("SDL_DISKAUDIOFILE", std::string(RUNNER_TEST_DATA_HOME) + "/emitter-disk.raw");
    Load(OneWav());
    ALCdevice_struct* device = TakeOverDevice();
    ASSERT_NE(device, nullptr);
    // The checks below read the block as left and right pairs, which holds for two channels only.
    ASSERT_EQ(device->OutputChannels(), 2);
    // No render pass of the device's own any more: a play starts at the next mixed block.
    g_mixerTimestamp = 0;
    g_audioTimestamp = 0;
    const int emitter = (int)Number("audio_emitter_create");
    Number("audio_play_sound_on", {Num(emitter), Num(0), Num(1), Num(1)});
    std::vector<float> block = MixBlock(device);
    EXPECT_NEAR(block[block.size() - 2], block.back(), 1e-6) << "at the listener: both sides";
    // Two silent sides would also be equal, so the sound has to be shown to be there.
    EXPECT_GT(block.back(), 0.0f);

    Call("audio_emitter_position", {Num(emitter), Num(200), Num(0), Num(0)});
    block = MixBlock(device);
    EXPECT_NEAR(block[0], block[1], 1e-6) << "unchanged until the frame step";
    Frames(1);
    block = MixBlock(device);
    // Taking the larger and the smaller side keeps the test independent of which speaker the
    // emitter moved towards.
    EXPECT_GT(std::max(std::abs(block[0]), std::abs(block[1])), 0.0f);
    EXPECT_EQ(std::min(std::abs(block[0]), std::abs(block[1])), 0.0f) << "one side only";

    ErrorLines lines(dbg_csol);
    const ALCcontext_struct* context = alcGetCurrentContext();
    EXPECT_EQ(context->m_distanceModel, AL_INVERSE_DISTANCE) << "the engine's start";
    Call("audio_falloff_set_model", {Num(3)});
    EXPECT_EQ(context->m_distanceModel, AL_LINEAR_DISTANCE);
    Call("audio_falloff_set_model", {Num(7)});
    EXPECT_EQ(context->m_distanceModel, AL_LINEAR_DISTANCE) << "an unknown model keeps the current one";
    EXPECT_EQ(lines.Text(), "Attempting to set audio falloff to unknown model\n");
}

TEST_F(AudioEmitters, AVoiceOutsideTheListenerMaskIsSilentYetAdvances)
{
    Load(OneWav());
    ALCdevice_struct* device = TakeOverDevice();
    // The mask is kept as 32 unsigned bits, so -1 reads back as 2^32 - 1.
    Call("audio_set_listener_mask", {Num(-1)});
    EXPECT_EQ(Number("audio_get_listener_mask"), 4294967295.0);
    Call("audio_set_listener_mask", {Num(1)});
    const int emitter = (int)Number("audio_emitter_create");
    // The masks share no bit, 1 & 2 = 0, so the listener does not hear this emitter's voices.
    Call("audio_emitter_set_listener_mask", {Num(emitter), Num(2)});
    const int handle = (int)Number("audio_play_sound_on", {Num(emitter), Num(0), Num(1), Num(1)});
    EXPECT_EQ(Number("audio_sound_get_listener_mask", {Num(handle)}), 2.0) << "the emitter's mask";
    for (float v : MixBlock(device))
        ASSERT_EQ(v, 0.0f);
    EXPECT_GT(Number("audio_sound_get_track_position", {Num(handle)}), 0.0) << "yet it advances";
    Call("audio_sound_set_listener_mask", {Num(handle), Num(3)});
    Call("audio_sound_set_track_position", {Num(handle), Num(0.5)});
    // No block is mixed between setting and reading, so the position has not moved on; 1e-4 s is
    // about four samples at 44100 Hz.
    EXPECT_NEAR(Number("audio_sound_get_track_position", {Num(handle)}), 0.5, 1e-4);
}

} // namespace
