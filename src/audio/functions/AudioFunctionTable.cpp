// The registration of the audio_ functions: the rows of the family's files taken in the one
// order of the script names, which fixes the functions' indices.

#include "audio/functions/AudioFunctions.h"

#include "core/Console.h"

#include <cstring>
#include <iterator>

namespace {

// Registers the script functions one at a time in the order of this list, looking up each name's
// row in the tables of the three family files. The position in the list decides the index a
// function gets, so inserting, removing or moving a name shifts the functions after it. A new
// function needs both a name here and a row in one of the tables; a row whose name is not listed
// is never registered, and nothing reports it.
const char* const kOrder[] = {
    "audio_listener_position", "audio_listener_velocity", "audio_listener_orientation", "audio_emitter_position",
    "audio_emitter_velocity", "audio_system", "audio_emitter_create", "audio_emitter_free", "audio_play_sound",
    "audio_play_sound_on", "audio_play_sound_at", "audio_falloff_set_model", "audio_stop_sound",
    "audio_pause_sound", "audio_resume_sound", "audio_pause_all", "audio_resume_all", "audio_is_playing",
    "audio_is_paused", "audio_exists", "audio_master_gain", "audio_emitter_exists", "audio_get_type",
    "audio_emitter_gain", "audio_emitter_pitch", "audio_emitter_falloff", "audio_channel_num",
    "audio_play_music", "audio_stop_music", "audio_pause_music", "audio_resume_music", "audio_music_is_playing",
    "audio_music_gain", "audio_sound_gain", "audio_sound_pitch", "audio_stop_all", "audio_sound_length",
    "audio_emitter_get_gain", "audio_emitter_get_pitch", "audio_emitter_get_x", "audio_emitter_get_y",
    "audio_emitter_get_z", "audio_emitter_get_vx", "audio_emitter_get_vy", "audio_emitter_get_vz",
    "audio_listener_set_position", "audio_listener_set_velocity", "audio_listener_set_orientation",
    "audio_listener_get_data", "audio_set_master_gain", "audio_get_master_gain", "audio_sound_get_gain",
    "audio_sound_get_pitch", "audio_get_name", "audio_sound_set_track_position",
    "audio_sound_get_track_position", "audio_group_load", "audio_group_unload", "audio_group_is_loaded",
    "audio_group_load_progress", "audio_group_name", "audio_group_stop_all", "audio_group_set_gain",
    "audio_create_buffer_sound", "audio_free_buffer_sound", "audio_create_play_queue", "audio_free_play_queue",
    "audio_queue_sound", "audio_start_recording", "audio_stop_recording", "audio_get_recorder_count",
    "audio_get_recorder_info", "audio_sound_get_listener_mask", "audio_sound_set_listener_mask",
    "audio_emitter_get_listener_mask", "audio_emitter_set_listener_mask", "audio_get_listener_mask",
    "audio_set_listener_mask", "audio_get_listener_info", "audio_get_listener_count", "audio_create_sync_group",
    "audio_destroy_sync_group", "audio_play_in_sync_group", "audio_start_sync_group", "audio_pause_sync_group",
    "audio_resume_sync_group", "audio_stop_sync_group", "audio_sync_group_get_track_pos",
    "audio_sync_group_debug", "audio_sync_group_is_playing", "audio_create_stream", "audio_destroy_stream",
    "audio_debug",
};

const SFunctionEntry* Row(const char* name)
{
    // Each of these functions returns its table and writes the number of rows through the
    // reference. A further table of rows has to be added here to be found.
    const SFunctionEntry* (*const files[])(size_t&) = {AudioPlayFunctions, AudioGainEmitterFunctions,
                                                       AudioGroupBufferFunctions};
    for (auto file : files) {
        size_t count = 0;
        const SFunctionEntry* rows = file(count);
        for (size_t i = 0; i < count; ++i)
            if (strcmp(rows[i].name, name) == 0)
                return &rows[i];
    }
    return nullptr;
}

} // namespace

void InitAudioFunctions()
{
    // A name without a row is logged and skipped with nothing registered in its place, so the
    // later functions move up: if one of the first five were missing, "audio_system" would be
    // registered fifth instead of sixth.
    for (const char* name : kOrder) {
        if (const SFunctionEntry* row = Row(name))
            Family_Register(row, 1);
        else
            rel_csol->Output("ERROR: audio function %s has no wrapper\n", name);
    }
}
