// Audio assets: the sounds of the newer audio engine.
// TODO: placeholder until audio exists: no audio asset is loaded yet.
#pragma once

#include <cstdint>

// The index of the audio asset of that name; -1 when none.
int Audio_Find(const char* name);

// Set by the options chunk: the newer engine reads "SOND", "AGRP" and "AUDO".
extern bool g_UseNewAudio;

// The "SOND", "AGRP" and "AUDO" readers of the newer engine (group: 0 for the data file);
// they accept their chunks until audio exists.
bool Audio_Load(const uint8_t* body, int size, const uint8_t* base);
bool AudioGroup_Load(const uint8_t* body, int size, const uint8_t* base);
bool Audio_WAVs(const uint8_t* body, int size, const uint8_t* base, int group);
// Last preparation step of the loaded audio.
void Audio_Prepare();
// Stops every playing voice.
void Audio_StopAll(bool flag);

// The audio engine's life: start with the sound hardware open, per-frame step, stop before the
// hardware closes. While g_bAudioInterupt is set the legacy hardware's tick does nothing.
// TODO(audio): placeholders until the audio engine exists: they do nothing.
void Audio_Init();
void Audio_Tick();
void Audio_Quit();
extern bool g_bAudioInterupt;

// The audio debug displays of the debug overlay: the mixer's playing sources (audio/mixer/);
// the sync groups.
// TODO(audio): the sync groups' display is a placeholder until they exist: it draws nothing.
void KZAudioDrawDebug();
void OggAudioSyncDrawDebug();

// A playing voice handle or an existing sound index; false when audio is off.
// TODO(audio): placeholder until audio exists: nothing exists.
bool Audio_Exists(int index);
// The name of a sound, or of the sound a live voice plays; "<undefined>" when neither.
const char* Audio_GetName(int index);
