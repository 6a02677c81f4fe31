// What the engine learns of an Ogg sound without playing it: its stream information (length,
// rate, channels, samples), read on a decoder that is opened and closed at once, and its whole
// decode into one mixer buffer for sounds that ask to be decoded at load.

#include "audio/OggAudio.h"

#include "audio/Audio.h"
#include "audio/mixer/AL.h"
#include "core/Console.h"
#include "core/MemoryManager.h"

#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cstdio>

namespace {

const char* NameOf(const cAudio_Sound* sound) { return sound->m_pFileName ? sound->m_pFileName : ""; }

// Read errors in a row after which a whole decode gives up on a corrupt stream.
constexpr int kMaxReadErrors = 8;

} // namespace

int64_t Ogg_DecodedBytes(int64_t samples, int channels)
{
    int64_t bytes = -1;
    if (samples >= 0 && __builtin_mul_overflow(samples, (int64_t)(channels == 1 ? 2 : 4), &bytes))
        bytes = INT64_MAX;
    return bytes;
}

void COggAudio::CalcSoundInfo(cAudio_Sound* sound)
{
    if (!sound)
        return;
    if (sound->m_bStreamed && !sound->m_pResolvedPath)
        sound->ResolveStreamPath(nullptr, 0);
    GetStreamInfo(sound);
}

void COggAudio::GetStreamInfo(cAudio_Sound* sound)
{
    if (!sound)
        return;
    if (sound->m_bStreamed && !sound->m_pResolvedPath) {
        char path[1024] = "";
        if (!sound->ResolveStreamPath(path, (int)sizeof(path))) {
            dbg_csol->Output("can't find file for %s at %s\n", NameOf(sound), path);
            return;
        }
    }
    SOggChannel stream;
    if (!stream.Open(sound, nullptr))
        return;
    const ogg_int64_t total = ov_pcm_total(stream.m_pDecoder, -1);
    sound->m_sampleCount = total;
    sound->m_sampleRate = stream.m_streamRate;
    sound->m_channels = stream.m_streamChannels;
    sound->m_length = total == OV_EINVAL || stream.m_streamRate <= 0 ? 0.0f : (float)total / (float)stream.m_streamRate;
}

unsigned COggAudio::DecompressOgg(cAudio_Sound* sound)
{
    if (!sound || !sound->m_pCompressedData || sound->m_compressedLength <= 0)
        return 0;
    dbg_csol->Output("Decoding ogg %s ...\n", NameOf(sound));
    SOggChannel stream;
    const int error = stream.OpenMemory(sound->m_pCompressedData, sound->m_compressedLength);
    if (error != 0) {
        dbg_csol->Output("Error %d opening ogg stream for %s\n", error, NameOf(sound));
        return 0;
    }
    const bool mono = stream.m_streamChannels == 1;
    // Sized in 64 bits: a stream of more samples than one buffer holds is refused, not wrapped.
    const int64_t bytes = Ogg_DecodedBytes(ov_pcm_total(stream.m_pDecoder, -1), stream.m_streamChannels);
    uint8_t* block = bytes > 0 && bytes <= kMaxDecodedBytes ? (uint8_t*)KZ_ALLOC((size_t)bytes, true) : nullptr;
    if (!block) {
        dbg_csol->Output("ERROR: failed to allocate buffer of %" PRId64 " bytes for sound %s\n", bytes, NameOf(sound));
        return 0;
    }
    int64_t read = 0;
    int errors = 0;
    while (read < bytes && errors < kMaxReadErrors) {
        int link = 0;
        const long n = ov_read(stream.m_pDecoder, (char*)block + read, (int)std::min<int64_t>(bytes - read, INT_MAX), &link);
        if (n == 0)
            break;
        if (n < 0) {
            dbg_csol->Output("ov_read error: %d\n", (int)n);
            ++errors;
            continue;
        }
        errors = 0;
        read += n;
    }
    if (read != bytes)
        dbg_csol->Output("Ogg unexpected decompressed size: %d (expected: %d)\n", (int)read, (int)bytes);
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, mono ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, block, (ALsizei)read, stream.m_streamRate);
    checkAL("DecompressOgg: alBufferData");
    // The mixer's buffer keeps a copy of the samples.
    MemoryManager::Free(block);
    return buffer;
}
