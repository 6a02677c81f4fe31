// Keyboard, mouse and typed-text state.
// TODO: placeholder until input exists; there is no input state to clear yet.

#include "platform/IO.h"

void IO_Clear() {}

void IO_Init() {}

void IO_Quit() {}

void IO_Setup(IniFile*) {}
