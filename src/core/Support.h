// Small shared utilities: the legacy '#' line breaks, text width conversions, the byte order,
// environment variables and the audio-CD interface (which does nothing on this platform).
#pragma once

#include <cstdint>

class CFontWZ;

// Old format (g_isTolvar clear): rewrites text in place, each '#' becoming CR and "\#" a plain
// '#'. Returns the number of UTF-8 characters of the result (0 for null).
int String_Replace_Hash(char* text);
// A memory-manager block of 16-bit units, one per byte (sign-extended), 0-terminated; null for null.
uint16_t* ASCIIToUnicode(const char* text);
// A memory-manager text of the low byte of each unit, 0-terminated; null for null.
char* UnicodeToASCII(const uint16_t* text);
// Not available: shows "StringToFont() not implemented yet" and changes nothing.
void StringToFont(const char* text, CFontWZ* font);
// False: this platform is little-endian.
bool IsBigEndian();
// A KZStrDup copy of the environment variable's value (the caller frees it); null when not set.
char* EnvironmentGetVariable(const char* name);

// The audio-CD interface kept for the cd_* script functions: no CD is ever played.
void CD_Init();
bool CD_Present();
int CD_NumberOfTracks();
bool CD_Playing();
bool CD_Paused();
int CD_Track();
int CD_Length();
int CD_TrackLength(int track);
int CD_Position();
int CD_TrackPosition();
void CD_Play(int firstTrack, int lastTrack);
void CD_Stop();
void CD_Pause();
void CD_Resume();
void CD_SetPosition(int ms);
void CD_SetTrackPosition(int ms);
void CD_OpenDoor();
void CD_CloseDoor();
