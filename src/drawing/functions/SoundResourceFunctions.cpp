// The sound resource functions: existence and names for whichever sound engine the game uses,
// and the legacy sound table's kind, preload flag, discard, restore, add, replace and delete,
// which do nothing when the game uses the newer engine.

#include "drawing/functions/ResourceFunctions.h"
#include "drawing/functions/ResourceSupport.h"

#include "audio/Audio.h"
#include "audio/Sound.h"
#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"

#include <iterator>

namespace {

// The engine flag is tested on every call, so the same index is looked up in the audio engine's
// assets or in the legacy table, never in both.
void F_SoundExists(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int index = KZGetInt32(args, 0);
    Result_SetReal(result, (g_UseNewAudio ? Audio_Exists(index) : Sound_Exists(index)) ? 1.0 : 0.0);
}

void F_SoundGetName(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int index = KZGetInt32(args, 0);
    Result_SetString(result, g_UseNewAudio ? Audio_GetName(index) : Sound_Name(index));
}

// The kind and preload flag come from the legacy table with either engine.
void F_SoundGetKind(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const CSound* sound = Sound_Data(KZGetInt32(args, 0));
    // A missing sound answers -1, which tells it apart from a sound whose kind is 0; the preload
    // query below answers 0 for a missing sound instead.
    Result_SetReal(result, sound ? (double)sound->m_kind : -1.0);
}

void F_SoundGetPreload(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const CSound* sound = Sound_Data(KZGetInt32(args, 0));
    Result_SetReal(result, sound && sound->m_preload ? 1.0 : 0.0);
}

// A missing sound is ignored without a message here and in F_SoundRestore, unlike F_SoundDelete,
// which reports it.
void F_SoundDiscard(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    CSound* sound = Sound_Data(KZGetInt32(args, 0));
    if (!g_UseNewAudio && sound)
        sound->Discard();
}

void F_SoundRestore(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    CSound* sound = Sound_Data(KZGetInt32(args, 0));
    if (!g_UseNewAudio && sound)
        sound->Restore();
}

void F_SoundAdd(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // Returning before any argument is read leaves result exactly as the caller passed it in;
    // F_SoundReplace and F_SoundDelete do the same.
    if (g_UseNewAudio)
        return;
    const char* name = KZGetString(args, 0);
    const int kind = KZGetInt32(args, 1);
    const bool preload = KZGetBool(args, 2);
    Result_SetReal(result, (double)Sound_Add(name, kind, preload));
}

void F_SoundReplace(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (g_UseNewAudio)
        return;
    const int index = KZGetInt32(args, 0);
    const char* name = KZGetString(args, 1);
    const int kind = KZGetInt32(args, 2);
    const bool preload = KZGetBool(args, 3);
    // The existence test comes first, so Sound_Replace is not called for a missing index. The
    // answer is a success flag, 1 or 0, and not the sound's index as in F_SoundAdd.
    Result_SetReal(result, Sound_Exists(index) && Sound_Replace(index, name, kind, preload) ? 1.0 : 0.0);
}

void F_SoundDelete(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (g_UseNewAudio)
        return;
    // A false return is taken to mean that there was no such sound: it is reported and answered
    // with 0.
    if (!Sound_Delete(KZGetInt32(args, 0))) {
        Error_Show_Action("Trying to delete non-existing sound.", false);
        Result_SetReal(result, 0.0);
        return;
    }
    Result_SetReal(result, 1.0);
}

// The number is the count of arguments the handler reads, so it must change together with the
// indices used there. Two names may share one handler, as sound_delete and audio_delete do.
const SFunctionEntry s_functions[] = {
    {"sound_exists", F_SoundExists, 1},
    {"sound_get_name", F_SoundGetName, 1},
    {"sound_name", F_SoundGetName, 1},
    {"sound_get_kind", F_SoundGetKind, 1},
    {"sound_get_preload", F_SoundGetPreload, 1},
    {"sound_discard", F_SoundDiscard, 1},
    {"sound_restore", F_SoundRestore, 1},
    {"sound_add", F_SoundAdd, 3, true},
    {"sound_replace", F_SoundReplace, 4, true},
    {"sound_delete", F_SoundDelete, 1, true},
    {"audio_delete", F_SoundDelete, 1, true},
};

} // namespace

void InitSoundResourceFunctions() { Family_Register(s_functions, std::size(s_functions)); }
