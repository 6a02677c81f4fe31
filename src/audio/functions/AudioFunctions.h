// The audio_ script functions: thin wrappers that test the audio-off flag, read their arguments,
// call one entry point of the audio engine and store its answer. Each file of the family offers
// its rows; the registration takes them in the one fixed order of the script names.
#pragma once

#include "audio/Sound.h"
#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"

#include <cstddef>

// The rows of each file of the family.
const SFunctionEntry* AudioPlayFunctions(size_t& count);
const SFunctionEntry* AudioGainEmitterFunctions(size_t& count);
const SFunctionEntry* AudioGroupBufferFunctions(size_t& count);

// Registers the 93 audio_ functions in their order (after the legacy sound functions).
void InitAudioFunctions();

// Wrapper shapes shared by the family's files.
namespace audio_functions {

// One integer argument, no result.
template <void (*Act)(int)>
void F_AudioOfId(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (!g_fNoAudio)
        Act(KZGetInt32(args, 0));
}

// One integer argument, a bool result.
template <bool (*Ask)(int)>
void F_AudioAskBool(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (!g_fNoAudio)
        Result_SetReal(result, Ask(KZGetInt32(args, 0)) ? 1.0 : 0.0);
}

// One integer argument, a number result.
template <typename T, T (*Ask)(int)>
void F_AudioAskNumber(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (!g_fNoAudio)
        Result_SetReal(result, (double)Ask(KZGetInt32(args, 0)));
}

// Reads count real arguments from first on, in order.
inline void ReadReals(const RValue* args, int first, double* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = KZGetReal(args, first + i);
}

} // namespace audio_functions
