// Audio assets: the sounds of the newer audio engine.
// TODO: placeholder until audio exists: no audio asset is loaded yet.
#pragma once

// The index of the audio asset of that name; -1 when none.
int Audio_Find(const char* name);
