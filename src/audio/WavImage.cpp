// Walks the chunks of a RIFF WAVE image the way the WAV decoder does (chunk after chunk from
// byte 12, odd lengths followed by a pad byte, ending at the "data" chunk) and refuses an image
// in which a chunk header or body would run past the end, so that nothing is ever read from
// outside it. Chunks after "data" are never read and so are not checked.

#include "audio/WavImage.h"

#include "core/Console.h"

#include <cstdint>
#include <cstring>

namespace {

uint32_t LittleEndian32(const uint8_t* at)
{
    return (uint32_t)at[0] | (uint32_t)at[1] << 8 | (uint32_t)at[2] << 16 | (uint32_t)at[3] << 24;
}

// The chunk id as printable text (bytes outside ASCII 32..126 shown as '?').
void ChunkName(const uint8_t* id, char (&name)[5])
{
    for (int i = 0; i < 4; ++i)
        name[i] = id[i] >= 32 && id[i] < 127 ? (char)id[i] : '?';
    name[4] = '\0';
}

} // namespace

bool WAV_ImageFits(const void* bytes, int length, const char* soundName)
{
    const uint8_t* image = static_cast<const uint8_t*>(bytes);
    if (!image || length < 4 || memcmp(image, "RIFF", 4) != 0)
        return true;
    const char* name = soundName ? soundName : "";
    const size_t size = (size_t)length;
    size_t at = 12;
    if (size < at) {
        dbg_csol->Output("Sound %s: WAV header is cut (%d bytes)\n", name, length);
        return false;
    }
    for (;;) {
        if (size - at < 8) {
            dbg_csol->Output("Sound %s: WAV chunk header at byte %zu is cut\n", name, at);
            return false;
        }
        const uint32_t chunkLength = LittleEndian32(image + at + 4);
        const size_t left = size - at - 8;
        if (chunkLength > left) {
            char chunk[5];
            ChunkName(image + at, chunk);
            dbg_csol->Output("Sound %s: WAV chunk '%s' claims %u bytes where %zu are left\n", name, chunk,
                             chunkLength, left);
            return false;
        }
        if (memcmp(image + at, "data", 4) == 0)
            return true;
        at += 8 + (size_t)chunkLength + (chunkLength & 1);
        if (at > size)
            at = size;
    }
}
