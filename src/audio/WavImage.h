// The check every WAV or AU file image passes before the decoder reads it: the decoder follows
// the chunk lengths of a RIFF image, and the data offset and size of an AU header, without
// comparing them with the image's own length.
#pragma once

// True when every chunk of a RIFF image, up to and including its "data" chunk, lies inside
// the image, or when the data an AU header gives does (images of other formats, which the
// decoder refuses unread, pass unchecked); else writes a message naming the sound and false.
bool WAV_ImageFits(const void* bytes, int length, const char* soundName);
