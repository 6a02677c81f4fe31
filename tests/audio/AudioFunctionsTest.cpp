// The audio_ script functions: their registration after the legacy sound functions, the
// audio-off rule (results left undefined, but audio_stop_recording still asks the engine), the
// music functions kept by name, and audio_system under either sound layer.
#include "audio/AudioEngine.h"

#include "render/GraphicsPerf.h"

namespace {

using namespace audio_engine;

// EngineGame always asks for the newer engine, so the tests here build their game through
// SoundGame, whose last argument chooses the layer.
std::string OneWav(bool newAudio)
{
    return SoundGame("[{\"name\": \"snd_tone\", \"audio\": 0}]", "[" + WavEntry(100) + "]", true, newAudio);
}

// The text a call answers ("" for a result that is not a string).
std::string TextOf(const char* name, const std::vector<KZRValue>& args)
{
    // The result stays in a local until its text is copied, since RV_Text is given its address and
    // the text may belong to it. A null text becomes "", as a std::string must not be built from a
    // null pointer.
    const KZRValue r = Call(name, args);
    const char* text = RV_Text(&r);
    return text ? text : "";
}

class AudioFunctions : public EngineGameTest {};

TEST_F(AudioFunctions, TheNinetyThreeFollowTheLegacyFortyTwoInOrder)
{
    Load(OneWav(true));
    // Ties the start of the block to the last legacy function; the list below then fixes each
    // later place relative to this one.
    EXPECT_EQ(IndexOf("audio_listener_position"), IndexOf("MCI_command") + 1);
    // 46 rows of two and audio_debug make the 93. Order matters as much as the names: a function
    // added, dropped or moved in the middle shifts the index of those after it.
    ExpectConsecutive({
        {"audio_listener_position", 3, true},         {"audio_listener_velocity", 3, true},
        {"audio_listener_orientation", 6, true},      {"audio_emitter_position", 4, true},
        {"audio_emitter_velocity", 4, true},          {"audio_system", 0, true},
        {"audio_emitter_create", 0, true},            {"audio_emitter_free", 1, true},
        {"audio_play_sound", 3, true},                {"audio_play_sound_on", 4, true},
        {"audio_play_sound_at", 9, true},             {"audio_falloff_set_model", 1, true},
        {"audio_stop_sound", 1, true},                {"audio_pause_sound", 1, true},
        {"audio_resume_sound", 1, true},              {"audio_pause_all", 0, true},
        {"audio_resume_all", 0, true},                {"audio_is_playing", 1, true},
        {"audio_is_paused", 1, true},                 {"audio_exists", 1, true},
        {"audio_master_gain", 1, true},               {"audio_emitter_exists", 1, true},
        {"audio_get_type", 1, true},                  {"audio_emitter_gain", 2, true},
        {"audio_emitter_pitch", 2, true},             {"audio_emitter_falloff", 4, true},
        {"audio_channel_num", 1, true},               {"audio_play_music", 2, false},
        {"audio_stop_music", 0, true},                {"audio_pause_music", 0, true},
        {"audio_resume_music", 0, true},              {"audio_music_is_playing", 0, true},
        {"audio_music_gain", 2, true},                {"audio_sound_gain", 3, true},
        {"audio_sound_pitch", 2, true},               {"audio_stop_all", 0, true},
        {"audio_sound_length", 1, true},              {"audio_emitter_get_gain", 1, true},
        {"audio_emitter_get_pitch", 1, true},         {"audio_emitter_get_x", 1, true},
        {"audio_emitter_get_y", 1, true},             {"audio_emitter_get_z", 1, true},
        {"audio_emitter_get_vx", 1, true},            {"audio_emitter_get_vy", 1, true},
        {"audio_emitter_get_vz", 1, true},            {"audio_listener_set_position", 4, true},
        {"audio_listener_set_velocity", 4, true},     {"audio_listener_set_orientation", 7, true},
        {"audio_listener_get_data", 1, true},         {"audio_set_master_gain", 2, true},
        {"audio_get_master_gain", 1, true},           {"audio_sound_get_gain", 1, true},
        {"audio_sound_get_pitch", 1, true},           {"audio_get_name", 1, true},
        {"audio_sound_set_track_position", 2, true},  {"audio_sound_get_track_position", 1, true},
        {"audio_group_load", 1, false},               {"audio_group_unload", 1, false},
        {"audio_group_is_loaded", 1, false},          {"audio_group_load_progress", 1, false},
        {"audio_group_name", 1, false},               {"audio_group_stop_all", 1, false},
        {"audio_group_set_gain", 3, false},           {"audio_create_buffer_sound", 6, false},
        {"audio_free_buffer_sound", 1, false},        {"audio_create_play_queue", 3, false},
        {"audio_free_play_queue", 1, false},          {"audio_queue_sound", 4, false},
        {"audio_start_recording", 1, false},          {"audio_stop_recording", 1, false},
        {"audio_get_recorder_count", 0, false},       {"audio_get_recorder_info", 1, false},
        {"audio_sound_get_listener_mask", 1, true},   {"audio_sound_set_listener_mask", 2, true},
        {"audio_emitter_get_listener_mask", 1, true}, {"audio_emitter_set_listener_mask", 2, true},
        {"audio_get_listener_mask", 0, true},         {"audio_set_listener_mask", 1, true},
        {"audio_get_listener_info", 1, true},         {"audio_get_listener_count", 0, true},
        {"audio_create_sync_group", 1, false},        {"audio_destroy_sync_group", 1, false},
        {"audio_play_in_sync_group", 4, false},       {"audio_start_sync_group", 1, false},
        {"audio_pause_sync_group", 1, false},         {"audio_resume_sync_group", 1, false},
        {"audio_stop_sync_group", 1, false},          {"audio_sync_group_get_track_pos", 1, false},
        {"audio_sync_group_debug", 1, false},         {"audio_sync_group_is_playing", 1, false},
        {"audio_create_stream", 1, false},            {"audio_destroy_stream", 1, false},
        {"audio_debug", 1, false},
    });
}

TEST_F(AudioFunctions, ResultsUnderEitherLayerAndWithAudioOff)
{
    Load(OneWav(true));
    EXPECT_EQ(Number("audio_system"), 1.0);
    EXPECT_EQ(TextOf("audio_get_name", {Num(0)}), "snd_tone");
    // Id 1 is one past the only sound. The answer is a string that reads "<undefined>", not an
    // undefined value, for which TextOf would give "".
    EXPECT_EQ(TextOf("audio_get_name", {Num(1)}), "<undefined>");
    EXPECT_EQ(Number("audio_exists", {Num(0)}), 1.0);
    EXPECT_EQ(Number("audio_get_type", {Num(0)}), 0.0);
    {
        ErrorLines lines(dbg_csol);
        // Both music functions only print their line, but they answer differently: the gain call
        // leaves its result undefined, while the query gives the number 0.
        EXPECT_EQ(Call("audio_music_gain", {Num(0.5), Num(10)}).kind, (uint32_t)KIND_UNDEFINED);
        EXPECT_EQ(Number("audio_music_is_playing"), 0.0);
        EXPECT_EQ(lines.Text(),
                  "audio_music_gain :: deprecated function\naudio_music_is_playing :: deprecated function\n");
    }
    // The sync-group controls and the debug switch answer 0 after the engine call.
    EXPECT_EQ(Number("audio_debug", {Num(0.9)}), 0.0);
    EXPECT_EQ(Number("audio_sync_group_debug", {Num(-1)}), 0.0);
    Audio_SyncGroupDebug(2);
    Call("audio_debug", {Num(1)});
    // Compared for equality, not as a bit test, so the switch must leave no other display flag on.
    EXPECT_EQ(GraphicsPerf::ms_DisplayFlags, ePerfFlag_AudioDebug);
    // The flags are static and do not belong to the loaded game, so the switch is turned off again
    // before the reload.
    Call("audio_debug", {Num(0)});

    Reload(OneWav(false));
    EXPECT_EQ(Number("audio_system"), 0.0);
    // The same function names stay callable under the legacy layer. Sound 0 exists in this game
    // too, yet audio_get_name below answers "<undefined>" for it.
    EXPECT_EQ(Number("audio_play_sound", {Num(0), Num(1), Num(0)}), -1.0) << "the legacy layer plays it";
    EXPECT_EQ(TextOf("audio_get_name", {Num(0)}), "<undefined>");

    // Has to be set before the load, which decides whether the newer engine is used. Reload calls
    // the base class's TearDown, not the fixture's own, so the flag survives it and is cleared
    // only when the test ends.
    g_fNoAudio = true;
    Reload(OneWav(true));
    EXPECT_FALSE(Audio_Model()) << "audio off switches the newer engine off";
    EXPECT_EQ(Call("audio_play_sound", {Num(0), Num(1), Num(0)}).kind, (uint32_t)KIND_UNDEFINED);
    // With audio off the answer is undefined, not the 0 that stands for the legacy layer, so the
    // kind is compared here and not a number.
    EXPECT_EQ(Call("audio_system", {}).kind, (uint32_t)KIND_UNDEFINED);
    ErrorLines lines(dbg_csol);
    // With audio off the deprecated function does not even print its line: the text compared below
    // holds the recorder message alone.
    EXPECT_EQ(Call("audio_music_gain", {Num(0.5), Num(10)}).kind, (uint32_t)KIND_UNDEFINED);
    // The exception to the audio-off rule: the call still reaches the engine, which finds no
    // recording under way, prints its line and gives -1 where the others leave the result
    // undefined.
    EXPECT_EQ(Number("audio_stop_recording", {Num(0)}), -1.0) << "still asks the engine";
    EXPECT_EQ(lines.Text(), "audio_stop_recording : recorder 0 is not currently recording\n");
}

} // namespace
