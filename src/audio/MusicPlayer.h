// The music player: one piece at a time, an MP3 file of the bundle decoded whole and played on
// a mixer source of its own (made at the first play). Its volume is the source's gain.
#pragma once

// Plays the bundle file of the lower-cased name from its start; "MP3 error - ..." on the debug
// console when it cannot be read or decoded (nothing plays then).
void MP3_Play(const char* name, bool loop);
// The music's volume (times the fixed master factor of the music).
void MP3_SetVolume(float volume);
void MP3_Stop();
void MP3_Pause();
void MP3_Resume();
// True while the music source plays.
bool MP3_Playing();
// The music's mixer source; 0 before the first play.
unsigned MP3_Source();
// Frees the music's source and buffer (before the mixer's context goes).
void MP3_Quit();

// The music volume last applied, and the volume as faded by the hardware's tick.
extern float g_MP3Volume;
extern float g_MP3UpdateVolume;
