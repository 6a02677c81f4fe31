// Keyboard, mouse and typed-text state.
// TODO: placeholder until input exists.
#pragma once

// Clears the input state (keys, buttons, wheel, typed text; the key map stays).
void IO_Clear();
