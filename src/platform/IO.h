// Keyboard, mouse and typed-text state: current and last key, button and character, the typed
// text and the pointer positions in window coordinates.
// TODO: placeholder until input exists: the state the built-in variables read and write.
#pragma once

#include <cstdint>

class IniFile;

// Pointer positions 0 to 9 in window coordinates.
constexpr int IO_MAX_POINTERS = 10;
extern int g_MousePosX[IO_MAX_POINTERS];
extern int g_MousePosY[IO_MAX_POINTERS];

// Clears the input state (keys, buttons, wheel, typed text; the key map stays).
void IO_Clear();
// The mouse button currently held and the last one pressed by a device (0 outside 0 to 9).
int32_t IO_Button_Current_Get(int device);
int32_t IO_Button_Last_Get(int device);
// Overwrite those values (ignored outside devices 0 to 9).
void IO_Button_Current_Set(int button, int device);
void IO_Button_Last_Set(int button, int device);
// The current and the last key code, read and overwritten.
int32_t IO_Key_Current_Get();
int32_t IO_Key_Last_Get();
void IO_Key_Current_Set(int key);
void IO_Key_Last_Set(int key);
// The last typed character (a code point); overwritten with one byte.
uint32_t IO_Char_Last_Get();
void IO_Char_Last_Set(char c);
// The typed text (UTF-8, never null); replaced by a copy of text (null empties it).
const char* IO_String_Get();
void IO_String_Set(const char* text);
// Clears the input state and opens the record or playback file of the command line.
void IO_Init();
// Input teardown.
void IO_Quit();
// Reads the virtual-button sections of options.ini.
void IO_Setup(IniFile* ini);
