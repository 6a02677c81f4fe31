// The legacy sample table: one entry per registered sound, each holding the sound hardware's
// sample (audio/SoundHardware.h), and the operations the legacy script functions play, stop
// and fade through. Music (".mp3", ".mid", ".midi" names) is played by file name instead.
#pragma once

#include <cstdint>
#include <functional>

struct SoundHardwareSample;

// Makes the sound hardware and opens it, empties the table, then starts the audio engine.
void SND_Init();
// Closes the sound hardware.
void SND_End();
// Frees the table.
void SND_Clear();
// Per frame from the main loop: the hardware's volume steps, then the audio engine's step.
void Sound_Tick();

// A new entry for a sound of that kind (3 is stored as 1) whose sample is the hardware's load
// of the file image (none without data, or for kind 1); its index.
int SND_AddFromMemory(const void* data, int length, int kind);
// Calls visit with the sample of every entry in use that has one.
void SND_ForEachSample(const std::function<void(SoundHardwareSample*)>& visit);
// Entries are never freed: nothing happens.
void SND_Delete(int index);
// Plays music by name (".mp3", ".mid", ".midi", lower case) or else the entry's sample.
void SND_Play(const char* name, int index, bool loop);
// Stops the music of that name, or else the entry's sample.
void SND_Stop(const char* name, int index);
// Whether the music of that name, or else the entry's sample, is playing.
bool SND_IsPlaying(const char* name, int index);
// Stops every sample and the music.
void SND_StopAll();
// Fades an entry (its sample, or the music for an entry of kind 1) to volume over time ms.
void SND_Set_Volume(int index, double volume, int time);
// The master volume of the samples.
void SND_Set_Global_Volume(double volume);
// Pauses every playing sample, noting which were playing; resumes those.
void SND_PlatformPause();
void SND_PlatformResume();

// Settings the legacy layer keeps no state for on this platform: they do nothing.
int SND_AddFromFile(const char* file, int kind);
void SND_Set_Search_Directory(const char* folder);
void SND_Set_Global_Tempo(double tempo);
void SND_Set_Panning(int index, double pan);
void SND_Set_Effect(int index, int effects);
void SND_Set_Effect_Chorus(int index, double wetDry, double depth, double feedback, double frequency, int wave,
                           double delay, int phase);
void SND_Set_Effect_Compressor(int index, double gain, double attack, double release, double threshold, double ratio,
                               double delay);
void SND_Set_Effect_Echo(int index, double wetDry, double feedback, double leftDelay, double rightDelay, int panDelay);
void SND_Set_Effect_Flanger(int index, double wetDry, double depth, double feedback, double frequency, int wave,
                            double delay, int phase);
void SND_Set_Effect_Gargle(int index, int rate, int wave);
void SND_Set_Effect_Equalizer(int index, double centre, double bandwidth, double gain);
void SND_Set_Effect_Reverb(int index, double gain, double mix, double time, double ratio);
void SND_Set_Effect_Distortion(int index, double gain, double edge, double centre, double bandwidth, double cutoff);
void SND_Set_Effect_Environmental(int index, int preset);
// The effect getters leave what they point at as it is.
void SND_Get_Effect_Chorus(int index, double* wetDry, double* depth, double* feedback, double* frequency, int* wave,
                           double* delay, int* phase);
void SND_Get_Effect_Compressor(int index, double* gain, double* attack, double* release, double* threshold,
                               double* ratio, double* delay);
void SND_Get_Effect_Echo(int index, double* wetDry, double* feedback, double* leftDelay, double* rightDelay,
                         int* panDelay);
void SND_Get_Effect_Flanger(int index, double* wetDry, double* depth, double* feedback, double* frequency, int* wave,
                            double* delay, int* phase);
void SND_Get_Effect_Gargle(int index, int* rate, int* wave);
void SND_Get_Effect_Equalizer(int index, double* centre, double* bandwidth, double* gain);
void SND_Get_Effect_Reverb(int index, double* gain, double* mix, double* time, double* ratio);
void SND_Get_Effect_Distortion(int index, double* gain, double* edge, double* centre, double* bandwidth,
                               double* cutoff);
void SND_Get_Effect_Environmental(int index, int* preset);
void SND_3D_Set_Sound_Position(int index, double x, double y, double z);
void SND_3D_Set_Sound_Velocity(int index, double x, double y, double z);
void SND_3D_Set_Sound_Distance(int index, double minimum, double maximum);
void SND_3D_Set_Sound_Cone(int index, double x, double y, double z, int inside, int outside, double volume);
