// Sound ids, names and lookup, the length of a sound, and streams. An id's range says which list
// it indexes; each range is tested before the list is indexed, so no id reads outside a list.

#include "audio/Audio.h"

#include "audio/OggAudio.h"
#include "audio/Sound.h"
#include "audio/mixer/AL.h"
#include "core/Console.h"
#include "core/MemoryManager.h"
#include "platform/LoadSave.h"

#include <cstring>

namespace {

// The slot of list that id - base names, or null (an empty slot included).
cAudio_Sound* Slot(const std::vector<cAudio_Sound*>& list, int id, int base)
{
    // The subtraction runs in 64 bits, so an id near the lowest int cannot wrap into a valid slot.
    // With base 100000, id 100003 gives slot 3, while id 5 gives -99995 and so null.
    const int64_t slot = (int64_t)id - base;
    return slot >= 0 && slot < (int64_t)list.size() ? list[(size_t)slot] : nullptr;
}

// The sound id of the voice of a handle; -1 when no active, not stopping voice has it.
int SoundOfHandle(int handle)
{
    const CNoise* voice = Audio_GetNoiseFromID(handle);
    return voice ? voice->m_soundId : -1;
}

// The buffer's length in seconds from the mixer; -1 on a mixer error.
float BufferLength(unsigned buffer)
{
    // All four start at 0, so a query that leaves its variable unwritten is caught by the tests
    // below instead of reaching a division by zero.
    ALint size = 0, bits = 0, channels = 0, frequency = 0;
    alGetBufferi(buffer, AL_SIZE, &size);
    alGetBufferi(buffer, AL_BITS, &bits);
    alGetBufferi(buffer, AL_CHANNELS, &channels);
    alGetBufferi(buffer, AL_FREQUENCY, &frequency);
    const unsigned bytesPerSample = (unsigned)bits / 8;
    if (alGetError() != AL_NO_ERROR || channels <= 0 || bytesPerSample == 0 || frequency <= 0)
        return -1.0f;
    // Bytes over channels over bytes per sample gives the samples per channel. 176400 bytes of
    // 16-bit stereo at 44100 Hz are 176400 / 2 / 2 = 44100, so 1 second.
    return (float)((double)((unsigned)size / (unsigned)channels / bytesPerSample) / (double)frequency);
}

} // namespace

// Destroyed streams are hidden here and not in Slot, so Audio_DestroyStream can still reach a
// record that this function no longer gives out. Voice handles are not translated: a caller that
// accepts them, such as Audio_SoundLength, turns them into a sound id first.
cAudio_Sound* Audio_GetSound(int id)
{
    if (id >= 0 && id < (int)items.size())
        return items[(size_t)id];
    if (cAudio_Sound* sound = Slot(mBufferSounds, id, BUFFER_SOUND_BASE))
        return sound;
    if (cAudio_Sound* sound = Slot(mQueueSounds, id, QUEUE_SOUND_BASE))
        return sound;
    cAudio_Sound* stream = Slot(mStreamSounds, id, STREAM_SOUND_BASE);
    return stream && !stream->m_bDestroyed ? stream : nullptr;
}

int Audio_Number() { return (int)names.size(); }

const char* Audio_Name(int index)
{
    return index >= 0 && index < Audio_Number() && names[(size_t)index] ? names[(size_t)index] : "<undefined>";
}

int Audio_Find(const char* name)
{
    if (!name)
        return -1;
    // Walking down from the end makes the highest index win when several resources share a name.
    for (int i = Audio_Number() - 1; i >= 0; --i)
        if (names[(size_t)i] && strcmp(names[(size_t)i], name) == 0)
            return i;
    return -1;
}

const char* Audio_GetName(int id)
{
    if (!g_UseNewAudio)
        return "<undefined>";
    if (id >= BASE_SOUND_INDEX)
        id = SoundOfHandle(id);
    // A handle without a voice arrives here as -1 and fails the first test. The id is compared
    // with the name count only, so items must be at least as long as names.
    return id >= 0 && id < Audio_Number() && items[(size_t)id] ? Audio_Name(id) : "<undefined>";
}

bool Audio_Exists(int id)
{
    if (g_fNoAudio)
        return false;
    if (id >= BASE_SOUND_INDEX)
        return Audio_NoiseIsPlaying(Audio_GetNoiseFromID(id));
    return id >= 0 && id < (int)items.size() && items[(size_t)id];
}

int Audio_GetSoundType(int id)
{
    const cAudio_Sound* sound = g_fNoAudio ? nullptr : Audio_GetSound(id);
    return sound ? (sound->m_bStreamed ? 1 : 0) : -1;
}

float Audio_GetGainFromSoundID(int id)
{
    const cAudio_Sound* sound = g_fNoAudio ? nullptr : Audio_GetSound(id);
    return sound ? sound->m_gain : 1.0f;
}

float Audio_SoundLength(int id)
{
    if (g_fNoAudio || !g_UseNewAudio)
        return -1.0f;
    // The handle is replaced by its voice's sound id inside the condition, and everything below
    // works on that sound id.
    if (id >= BASE_SOUND_INDEX && (id = SoundOfHandle(id)) < 0)
        return -1.0f;
    cAudio_Sound* sound = Audio_GetSound(id);
    if (!sound)
        return -1.0f;
    // Any value from 0 up counts as already measured, including the 0 that Audio_CreateStream puts
    // into a new stream. Only a negative length leads to a measurement.
    if (sound->m_length >= 0.0f)
        return sound->m_length;
    if (sound->IsOgg()) {
        g_OggAudio.CalcSoundInfo(sound);
        return sound->m_length;
    }
    if (sound->m_alBuffer == (unsigned)-1)
        return sound->m_length;
    const float length = BufferLength(sound->m_alBuffer);
    // Only a successful measurement is kept. After a mixer error the field stays negative and the
    // next call asks the mixer again.
    if (length >= 0.0f)
        sound->m_length = length;
    return length;
}

int Audio_CreateStream(const char* fileName)
{
    char path[2048];
    // The save area comes first, so a saved file hides a bundle file of the same name. If either
    // step fails there, the bundle is tried, and path holds the result of the lookup that
    // succeeded.
    const bool found = fileName && ((LoadSave::SaveFileExists(fileName) &&
                                     LoadSave::_GetSaveFileName(path, (int)sizeof(path), fileName)) ||
                                    (LoadSave::BundleFileExists(fileName) &&
                                     LoadSave::_GetBundleFileName(path, (int)sizeof(path), fileName)));
    if (!found) {
        dbg_csol->Output("audio_create_stream : could not file file '%s'\n", fileName ? fileName : "");
        return -1;
    }
    // The lowest empty slot is reused: with slots 0 and 2 taken, the new id is 300001. A destroyed
    // stream keeps its slot until COggAudio::FreeDestroyedStreams empties it, so its id is not
    // given out again while a channel still holds the record.
    size_t slot = 0;
    while (slot < mStreamSounds.size() && mStreamSounds[slot])
        ++slot;
    if (slot == mStreamSounds.size())
        mStreamSounds.push_back(nullptr);
    cAudio_Sound* stream = new cAudio_Sound;
    stream->m_alBuffer = 0;
    stream->m_length = 0.0f;
    stream->m_bStreamed = stream->m_bCompressed = true;
    stream->m_pFileName = KZStrDup(path);
    // With the path set here, COggAudio::Play_Sound accepts the stream without a bundle lookup,
    // which matters for a file of the save area.
    stream->m_pResolvedPath = KZStrDup(path);
    mStreamSounds[slot] = stream;
    const int id = STREAM_SOUND_BASE + (int)slot;
    dbg_csol->Output("create stream %d\n", id);
    return id;
}

int Audio_DestroyStream(int id)
{
    if (id < STREAM_SOUND_BASE || id >= BASE_SOUND_INDEX) {
        dbg_csol->Output("audio_destroy_stream : Invalid stream id: %d\n", id);
        return -1;
    }
    // Slot also finds a stream that is already marked, so a second call returns 1 until the record
    // is freed.
    cAudio_Sound* stream = Slot(mStreamSounds, id, STREAM_SOUND_BASE);
    if (!stream)
        return -1;
    for (CNoise* voice : playingsounds)
        if (voice->m_soundId == id)
            Audio_StopSoundNoise(voice, true);
    // The record is only marked, because a worker may still be using it.
    // COggAudio::FreeDestroyedStreams deletes it once no channel or sync group holds it.
    stream->m_bDestroyed = true;
    return 1;
}
