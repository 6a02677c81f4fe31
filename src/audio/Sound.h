// Legacy sounds: the table of sound resources of the older sound layer.
// TODO: placeholder until audio exists: no sound is loaded yet.
#pragma once

// The index of the legacy sound of that name; -1 when none.
int Sound_Find(const char* name);
