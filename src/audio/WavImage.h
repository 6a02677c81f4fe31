// The check every WAV file image passes before the WAV decoder reads it: the decoder follows
// the chunk lengths of a RIFF image without comparing them with the image's own length.
#pragma once

// True when every chunk of a RIFF image, up to and including its "data" chunk, lies inside
// the image (images of other formats pass unchecked); else writes a message naming the sound
// and false.
bool WAV_ImageFits(const void* bytes, int length, const char* soundName);
