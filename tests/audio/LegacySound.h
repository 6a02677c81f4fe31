// A builder game of legacy sounds (the older sound layer), loaded and prepared so that the sound
// hardware is open on SDL's dummy driver; the script functions are called through the function
// table. Frames of the sound layer are runs of Sound_Tick, as the main loop makes them.
#pragma once

#include "audio/MixerDevice.h"

#include "audio/Sound.h"
#include "audio/SoundHardware.h"
#include "audio/SoundTable.h"
#include "drawing/ResourceFunctionsGame.h"
#include "support/Values.h"

#include <cstdio>
#include <string>
#include <vector>

namespace legacy_sound {

using namespace resource_tests;

inline std::string Hex(const std::vector<uint8_t>& bytes)
{
    std::string text;
    char pair[3];
    for (uint8_t b : bytes) {
        snprintf(pair, sizeof(pair), "%02x", b);
        text += pair;
    }
    return text;
}

// A 16-bit mono WAV of frames samples of one value.
inline std::vector<uint8_t> ConstantWav(int frames, int16_t value)
{
    return WavImage(std::vector<int16_t>((size_t)frames, value), 1, 44100);
}

// The samples of the table's entries in entry order (entries without a sample left out).
inline std::vector<SoundHardwareSample*> Samples()
{
    std::vector<SoundHardwareSample*> samples;
    SND_ForEachSample([&samples](SoundHardwareSample* sample) { samples.push_back(sample); });
    return samples;
}

inline float Gain(ALuint source)
{
    float gain = -1.0f;
    alGetSourcef(source, AL_GAIN, &gain);
    return gain;
}

inline void Frames(int n)
{
    for (int i = 0; i < n; ++i)
        Sound_Tick();
}

// A game description with the sounds and audio entries given (JSON arrays), old format unless
// new, the newer audio engine when newAudio.
inline std::string SoundGame(const std::string& sounds, const std::string& audio, bool newFormat = false,
                             bool newAudio = false)
{
    return std::string("{\"header\": {\"projectName\": \"sounds\", \"newFormat\": ") + (newFormat ? "true" : "false") +
           "}, \"options\": {\"newAudio\": " + (newAudio ? "true" : "false") + "}, \"sounds\": " + sounds +
           ", \"audio\": " + audio + "}";
}

// The description built with the word of a layout field set to past bytes beyond the end of the
// file (an offset outside it, or an entry length reaching past it): the load is refused with a
// message naming what was wrong.
inline void ExpectWordPastEndRefused(const std::string& json, const char* field, uint32_t past, const char* named)
{
    SCOPED_TRACE(field);
    SDataBuilderLayout layout;
    std::vector<uint8_t> bytes = BuildGame(json, &layout);
    SetImageWord(bytes, FieldAt(layout, field), (uint32_t)bytes.size() + past);
    ErrorLines lines;
    std::string out;
    EXPECT_FALSE(LoadGameQuietly(bytes, out));
    EXPECT_NE(lines.Text().find(named), std::string::npos) << lines.Text();
    UnloadGame();
}

} // namespace legacy_sound
