// The music player: the bundle file of the lower-cased name, decoded whole with libmpg123 into
// 16-bit samples, in a mixer buffer played by the player's own source, relative to the listener
// at its position so that it is heard evenly. Playing the same file again reuses its buffer and
// starts it from the beginning.

#include "audio/MusicPlayer.h"

#include "audio/mixer/AL.h"
#include "core/Console.h"
#include "core/MemoryManager.h"
#include "platform/LoadSave.h"

#include <mpg123.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>
#include <strings.h>
#include <vector>

float g_MP3Volume = 1.0f;
float g_MP3UpdateVolume = 1.0f;

namespace {

// A factor on the music volume that no operation changes.
constexpr float g_MasterVolume = 1.0f;

ALuint s_source = 0;
ALuint s_buffer = 0;
// The path of the file in s_buffer, empty when none.
std::string g_MP3FileName;

struct SDecoded {
    std::vector<int16_t> samples;
    long rate = 0;
    int channels = 0;
};

// The whole MP3 image as 16-bit samples; false when it holds no decodable audio.
bool Decode(const uint8_t* bytes, size_t length, SDecoded& out)
{
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    if (!handle)
        return false;
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    mpg123_format_none(handle);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    bool ok = mpg123_open_feed(handle) == MPG123_OK && mpg123_feed(handle, bytes, length) == MPG123_OK;
    std::vector<uint8_t> block(16384);
    while (ok) {
        size_t done = 0;
        const int result = mpg123_read(handle, block.data(), block.size(), &done);
        const int16_t* samples = reinterpret_cast<const int16_t*>(block.data());
        out.samples.insert(out.samples.end(), samples, samples + done / sizeof(int16_t));
        if (result == MPG123_NEW_FORMAT) {
            int encoding = 0;
            mpg123_getformat(handle, &out.rate, &out.channels, &encoding);
        } else if (result != MPG123_OK) {
            ok = result == MPG123_NEED_MORE || result == MPG123_DONE;
            break;
        }
    }
    mpg123_delete(handle);
    return ok && out.rate > 0 && (out.channels == 1 || out.channels == 2) && !out.samples.empty() &&
           out.samples.size() * sizeof(int16_t) <= (size_t)INT_MAX;
}

// Fills the player's buffer from the file at path; false when it cannot be read or decoded.
bool LoadFile(const std::string& path)
{
    int length = 0;
    char* bytes = LoadSave::_ReadFile(path.c_str(), &length);
    SDecoded decoded;
    const bool ok = bytes && Decode(reinterpret_cast<const uint8_t*>(bytes), (size_t)length, decoded);
    MemoryManager::Free(bytes);
    if (!ok)
        return false;
    if (s_source == 0) {
        alGenSources(1, &s_source);
        alSourcei(s_source, AL_SOURCE_RELATIVE, 1);
    }
    alSourceStop(s_source);
    alSourcei(s_source, AL_BUFFER, 0);
    if (s_buffer == 0)
        alGenBuffers(1, &s_buffer);
    alBufferData(s_buffer, decoded.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, decoded.samples.data(),
                 (ALsizei)(decoded.samples.size() * sizeof(int16_t)), (ALsizei)decoded.rate);
    alSourcei(s_source, AL_BUFFER, (ALint)s_buffer);
    return alGetError() == AL_NO_ERROR;
}

void Forget()
{
    g_MP3FileName.clear();
    if (s_source != 0) {
        alSourceStop(s_source);
        alSourcei(s_source, AL_BUFFER, 0);
    }
}

} // namespace

void MP3_Play(const char* name, bool loop)
{
    std::string lower(name ? name : "");
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return (char)tolower(c); });
    // Only the bundle: a name that maps outside it is a missing file.
    char path[4096];
    const bool mapped = !lower.empty() && LoadSave::_GetBundleFileName(path, (int)sizeof(path), lower.c_str()) &&
                        LoadSave::_FileExists(path);
    const std::string where = mapped ? path : lower;
    if (!mapped || g_MP3FileName.empty() || strcasecmp(where.c_str(), g_MP3FileName.c_str()) != 0) {
        Forget();
        if (mapped && LoadFile(where))
            g_MP3FileName = where;
        else
            dbg_csol->Output("MP3 error - %s\n", where.c_str());
    }
    if (g_MP3FileName.empty()) {
        dbg_csol->Output("MP3 error - %s\n", where.c_str());
        return;
    }
    alSourceStop(s_source);
    MP3_SetVolume(g_MP3Volume);
    alSourcef(s_source, AL_SAMPLE_OFFSET, 0.0f);
    alSourcei(s_source, AL_LOOPING, loop ? 1 : 0);
    alSourcePlay(s_source);
}

void MP3_SetVolume(float volume)
{
    g_MP3Volume = volume;
    // A fade may take the volume below 0; the source's gain stops at 0.
    if (s_source != 0)
        alSourcef(s_source, AL_GAIN, std::max(0.0f, volume * g_MasterVolume));
}

void MP3_Stop()
{
    if (s_source != 0)
        alSourceStop(s_source);
}

void MP3_Pause()
{
    if (s_source != 0)
        alSourcePause(s_source);
}

void MP3_Resume()
{
    if (s_source != 0 && !g_MP3FileName.empty())
        alSourcePlay(s_source);
}

bool MP3_Playing()
{
    if (s_source == 0 || g_MP3FileName.empty())
        return false;
    ALint state = 0;
    alGetSourcei(s_source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

unsigned MP3_Source() { return s_source; }

void MP3_Quit()
{
    if (s_source != 0)
        alDeleteSources(1, &s_source);
    if (s_buffer != 0)
        alDeleteBuffers(1, &s_buffer);
    s_source = s_buffer = 0;
    g_MP3FileName.clear();
    g_MP3Volume = g_MP3UpdateVolume = 1.0f;
}
