// Keyboard, mouse and typed-text state.
// TODO: placeholder until input exists.
#pragma once

class IniFile;

// Clears the input state (keys, buttons, wheel, typed text; the key map stays).
void IO_Clear();
// Clears the input state and opens the record or playback file of the command line.
void IO_Init();
// Input teardown.
void IO_Quit();
// Reads the virtual-button sections of options.ini.
void IO_Setup(IniFile* ini);
