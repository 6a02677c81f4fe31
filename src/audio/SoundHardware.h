// The legacy sound hardware: a thin layer over the mixer and freealut. Each sample is one mixer
// buffer made from a WAV file image with four sources attached, so that up to four copies can
// sound at once; volume changes are spread over frames by the per-frame tick. Music plays
// through the music player (audio/MusicPlayer.h), one piece at a time.
#pragma once

#include <AL/al.h>

#include <cstdint>

// One sample: its buffer, its four sources and its volume fade.
struct SoundHardwareSample {
    ALuint m_buffer = 0;
    ALuint m_sources[4] = {};
    // The source the next play uses, cycling 0, 1, 2, 3.
    int32_t m_nextSource = 0;
    float m_volume = 1.0f;
    float m_volumeStep = 0.0f;
    int32_t m_steps = 0;
};

class SoundHardware {
public:
    // Opens the mixer's default device and context through freealut; resets the music.
    void Init();
    // Stops the audio engine, then closes the device and context.
    void Quit();
    // A sample from a WAV file image; null (with the error logged) when it cannot be made.
    SoundHardwareSample* Load(const void* bytes, int length);
    // Plays one copy of the sample on its next source; nothing without a sample.
    void Play(SoundHardwareSample* sample, bool loop);
    // Stops every copy.
    void Stop(SoundHardwareSample* sample);
    // Whether any copy is playing.
    bool Playing(SoundHardwareSample* sample);
    // Pauses every copy when one is playing (true then); plays them all again.
    bool Pause(SoundHardwareSample* sample);
    void Resume(SoundHardwareSample* sample);
    // Fades the sample, or the music, to volume over time ms in whole frames (at least one);
    // the steps. Nothing changes until the next tick.
    int SetVolume(SoundHardwareSample* sample, float volume, int time);
    int SetMusicVolume(float volume, int time);
    // The master volume of the samples: it reaches a sample at its next play or fade step.
    void SetMasterVolume(float volume) { m_masterVolume = volume; }
    // Per frame: one step of every sample fade and of the music fade.
    void Tick();
    // Music by file name: MP3, and MIDI through the MP3 file of the same name.
    void PlayMP3(const char* name, bool loop);
    void PlayMIDI(const char* name, bool loop);
    void StopMusic();
    void PauseMusic();
    void ResumeMusic();
    bool PlayingMP3();
    // Logs a pending mixer error and a pending freealut error.
    void CheckALError();

    float m_masterVolume = 1.0f;
};

// The one sound hardware, made by SND_Init.
extern SoundHardware* g_pSoundHW;
// The file name of the sound being registered: the debug name of its buffer.
extern const char* g_pSoundLoadName;
