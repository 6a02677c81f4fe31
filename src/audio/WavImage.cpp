// Walks the chunks of a RIFF WAVE image the way the WAV decoder does (chunk after chunk from
// byte 12, odd lengths followed by a pad byte, ending at the "data" chunk) and refuses an image
// in which a chunk header or body would run past the end, so that nothing is ever read from
// outside it. Chunks after "data" are never read and so are not checked. The decoder also reads
// AU images (".snd", a 24-byte big-endian header giving the data's offset and size), which get
// the same rule: the data must start and end inside the image.

#include "audio/WavImage.h"

#include "core/Console.h"

#include <cstdint>
#include <cstring>

namespace {

uint32_t LittleEndian32(const uint8_t* at)
{
    return (uint32_t)at[0] | (uint32_t)at[1] << 8 | (uint32_t)at[2] << 16 | (uint32_t)at[3] << 24;
}

uint32_t BigEndian32(const uint8_t* at)
{
    return (uint32_t)at[0] << 24 | (uint32_t)at[1] << 16 | (uint32_t)at[2] << 8 | (uint32_t)at[3];
}

constexpr size_t kAUHeader = 24;
// The data size of a header that does not give it: the data runs to the end of the image.
constexpr uint32_t kAUUnknownSize = 0xFFFFFFFFu;
// What the decoder leaves unread of data of unknown size.
constexpr size_t kAUUnknownShort = 48;

// An AU image: the header whole, the data offset past it and inside the image, and the data
// size no more than is left after the offset (or, not given, enough left for the decoder).
bool AUImageFits(const uint8_t* image, size_t size, const char* name)
{
    if (size < kAUHeader) {
        dbg_csol->Output("Sound %s: AU header is cut (%zu bytes)\n", name, size);
        return false;
    }
    const uint32_t offset = BigEndian32(image + 4);
    const uint32_t dataSize = BigEndian32(image + 8);
    if (offset < kAUHeader || offset > size) {
        dbg_csol->Output("Sound %s: AU data offset %u lies outside the %zu-byte image\n", name, offset, size);
        return false;
    }
    const size_t left = size - offset;
    if (dataSize == kAUUnknownSize) {
        // NOTE: for data of unknown size the decoder takes 48 bytes less than the image holds
        // past the offset; with no more than that left its count wraps to an enormous one.
        if (left <= kAUUnknownShort) {
            dbg_csol->Output("Sound %s: AU data of unknown size has %zu bytes where more than %zu are needed\n", name,
                             left, kAUUnknownShort);
            return false;
        }
        return true;
    }
    if (dataSize > left) {
        dbg_csol->Output("Sound %s: AU data claims %u bytes where %zu are left\n", name, dataSize, left);
        return false;
    }
    return true;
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
    if (!image || length < 4)
        return true;
    const char* name = soundName ? soundName : "";
    const size_t size = (size_t)length;
    if (memcmp(image, ".snd", 4) == 0)
        return AUImageFits(image, size, name);
    if (memcmp(image, "RIFF", 4) != 0)
        return true;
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
