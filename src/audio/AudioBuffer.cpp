// Buffer sounds and play queues. A buffer sound is a stretch of a byte buffer turned into a mixer
// buffer (the mixer copies the samples, so the sound does not depend on the byte buffer's memory;
// the byte buffer's use count is still raised while the sound exists, so buffer_delete refuses
// it). A play queue is a voice whose source plays queued stretches one after another; each
// stretch is a buffer sound that lives until its mixer buffer comes back from the source, and
// is then freed and reported with the playback event.

#include "audio/AudioBuffer.h"

#include "audio/Audio.h"
#include "audio/Sound.h"
#include "audio/mixer/AL.h"
#include "containers/BufferTable.h"
#include "containers/DsHelpers.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "platform/AsyncMapEvent.h"

#include <algorithm>

namespace {

constexpr int kBufferFormatU8 = 1;
constexpr int kBufferFormatS16 = 4;
constexpr int kChannelsStereo = 1;
// Buffer sounds are made in blocks of this many slots.
constexpr size_t kBufferSoundGrowth = 16;
// The priority of a queue's voice.
constexpr float kQueuePriority = 10.0f;

bool EngineOff() { return g_fNoAudio || !g_UseNewAudio; }

bool ValidFormat(int format) { return format == kBufferFormatU8 || format == kBufferFormatS16; }

bool ValidChannels(int channels) { return channels >= 0 && channels <= 2; }

int ClampRate(int rate) { return std::clamp(rate, 1000, 48000); }

// The mixer's sample format of a buffer format and channel layout.
ALenum MixerFormat(int format, int channels)
{
    const bool stereo = channels == kChannelsStereo;
    if (format == kBufferFormatU8)
        return stereo ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
    return stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// The occupied slot of list that id - base names, or -1.
int SlotOf(const std::vector<cAudio_Sound*>& list, int id, int base)
{
    const int64_t slot = (int64_t)id - base;
    return slot >= 0 && slot < (int64_t)list.size() && list[(size_t)slot] ? (int)slot : -1;
}

size_t FreeBufferSoundSlot()
{
    const auto empty = std::find(mBufferSounds.begin(), mBufferSounds.end(), nullptr);
    if (empty != mBufferSounds.end())
        return (size_t)(empty - mBufferSounds.begin());
    const size_t slot = mBufferSounds.size();
    mBufferSounds.resize(slot + kBufferSoundGrowth, nullptr);
    return slot;
}

ALuint SourceOf(const CNoise* voice) { return g_pAudioSources[voice->m_sourceIndex]; }

// Writes the message when the mixer has an error pending; true when it had.
bool ReportALError(const char* message)
{
    if (alGetError() == AL_NO_ERROR)
        return false;
    dbg_csol->Output("%s", message);
    return true;
}

// The voice now playing the queue: the one whose sound is the queue and is not stopping. A voice
// the queue held before may have been taken by another sound or deleted with the pool, so the
// queue's record is never trusted for it.
CNoise* QueueVoice(int queueId) { return Audio_GetNoiseFromQueuedSoundID(queueId); }

// A voice for the queue's first stretch, set up to play the queue; null when none can be had.
CNoise* TakeQueueVoice(cAudio_Sound* queue, int queueId)
{
    CNoise* voice = Audio_GetSoundSourceToPlay(queueId, kQueuePriority);
    if (!voice)
        return nullptr;
    Audio_TakeVoice(voice, queueId, 0, kQueuePriority);
    Audio_SetVoiceUnplaced(voice, queue);
    queue->m_pQueueNoise = voice;
    return voice;
}

// Drops the use of the buffer sound's byte buffer, when that buffer still exists.
void ReleaseByteBuffer(const cAudio_Sound* sound)
{
    IBuffer* buffer = GetIBuffer(sound->m_sourceBuffer);
    if (buffer && buffer->m_UseCount > 0)
        --buffer->m_UseCount;
}

} // namespace

int Audio_CreateBufferSound(int bufferId, int format, int rate, int offset, int length, int channels)
{
    if (EngineOff())
        return -1;
    if (!ValidFormat(format)) {
        Error_Show("audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)", false);
        return -1;
    }
    IBuffer* buffer = GetIBuffer(bufferId);
    if (!buffer) {
        dbg_csol->Output("audio_create_buffer_sound: Invalid buffer id: %d\n", bufferId);
        return -1;
    }
    if (buffer->m_UsedSize == 0) {
        dbg_csol->Output("audio_create_buffer_sound: not queueing data, buffer %d is empty\n", bufferId);
        return -1;
    }
    rate = ClampRate(rate);
    if (!ValidChannels(channels)) {
        Error_Show("audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d", false);
        return -1;
    }
    offset = std::max(offset, 0);
    // In 64 bits: an offset near the top of the int range must not wrap past the check. A
    // negative length names no stretch either.
    if (length < 0 || (int64_t)offset + length > buffer->m_UsedSize) {
        dbg_csol->Output("audio_create_buffer_sound: not enough data in buffer to create sound with offset %d length %d",
                         offset, length);
        return -1;
    }
    const int dataLength = length != 0 ? length : buffer->m_UsedSize - offset;

    const size_t slot = FreeBufferSoundSlot();
    ALuint alBuffer = 0;
    alGenBuffers(1, &alBuffer);
    checkAL("Audio_CreateBufferSound(1)");
    alBufferData(alBuffer, MixerFormat(format, channels), buffer->m_pData + offset, dataLength, rate);
    checkAL("Audio_CreateBufferSound(2)");

    cAudio_Sound* sound = new cAudio_Sound;
    sound->m_alBuffer = alBuffer;
    sound->m_channels = channels == kChannelsStereo ? 2 : 1;
    const int bytesPerSample = format == kBufferFormatU8 ? 1 : 2;
    sound->m_length = (float)((double)dataLength / (sound->m_channels * bytesPerSample) / rate);
    sound->m_sourceBuffer = bufferId;
    ++buffer->m_UseCount;
    mBufferSounds[slot] = sound;
    return BUFFER_SOUND_BASE + (int)slot;
}

int Audio_FreeBufferSound(int id)
{
    const int slot = SlotOf(mBufferSounds, id, BUFFER_SOUND_BASE);
    if (slot < 0)
        return 0;
    for (CNoise* voice : playingsounds)
        if (voice->m_soundId == id)
            Audio_StopSoundNoise(voice, true);
    cAudio_Sound* sound = mBufferSounds[(size_t)slot];
    mBufferSounds[(size_t)slot] = nullptr;
    ReleaseByteBuffer(sound);
    delete sound;
    return 1;
}

int Audio_CreatePlayQueue(int format, int rate, int channels)
{
    if (EngineOff())
        return -1;
    if (!ValidChannels(channels)) {
        Error_Show("audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d", false);
        return -1;
    }
    if (!ValidFormat(format)) {
        Error_Show("audio_create_play_queue: unsupported format (use buffer_u8,buffer_s16)", false);
        return -1;
    }
    const auto empty = std::find(mQueueSounds.begin(), mQueueSounds.end(), nullptr);
    const size_t slot = (size_t)(empty - mQueueSounds.begin());
    if (empty == mQueueSounds.end())
        mQueueSounds.push_back(nullptr);
    cAudio_Sound* queue = new cAudio_Sound;
    queue->m_bIsQueue = true;
    queue->m_length = 0.0f;
    queue->m_sampleRate = ClampRate(rate);
    queue->m_queueFormat = format;
    queue->m_queueChannels = channels;
    mQueueSounds[slot] = queue;
    const int id = QUEUE_SOUND_BASE + (int)slot;
    dbg_csol->Output("create queue %d\n", id);
    return id;
}

int Audio_QueueBufferSound(int queueId, int bufferId, int offset, int length)
{
    if (EngineOff())
        return -1;
    const int slot = SlotOf(mQueueSounds, queueId, QUEUE_SOUND_BASE);
    if (slot < 0) {
        dbg_csol->Output("audio_queue_buffer_sound : Invalid queue id: %d\n", queueId);
        return -1;
    }
    cAudio_Sound* queue = mQueueSounds[(size_t)slot];
    const int soundId =
        Audio_CreateBufferSound(bufferId, queue->m_queueFormat, queue->m_sampleRate, offset, length, queue->m_queueChannels);
    const int soundSlot = SlotOf(mBufferSounds, soundId, BUFFER_SOUND_BASE);
    if (soundSlot < 0) {
        dbg_csol->Output("audio_queue_buffer_sound : Invalid buffer sound id: %d\n", soundId);
        return -1;
    }
    CNoise* voice = QueueVoice(queueId);
    if (!voice)
        voice = TakeQueueVoice(queue, queueId);
    if (!voice) {
        // No voice to queue on: the stretch would never be released, so it is not kept.
        Audio_FreeBufferSound(soundId);
        return -1;
    }
    const cAudio_Sound* stretch = mBufferSounds[(size_t)soundSlot];
    if (stretch->m_alBuffer != (unsigned)-1) {
        const ALuint source = SourceOf(voice);
        const ALuint alBuffer = stretch->m_alBuffer;
        alSourceQueueBuffers(source, 1, &alBuffer);
        ReportALError("audio_queue_buffer_sound : OpenAL Error queueing buffer\n");
        alSourcei(source, AL_LOOPING, 0);
    }
    ReportALError("audio_queue_buffer_sound : OpenAL Error playing queued sound\n");
    return voice->m_handle;
}

void Audio_Unqueue_Processed_Buffers(CNoise* voice, int queueId, bool shutdown)
{
    if (!voice || !g_pAudioSources)
        return;
    const ALuint source = SourceOf(voice);
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint alBuffer = 0;
        alSourceUnqueueBuffers(source, 1, &alBuffer);
        int bufferId = -1;
        for (size_t slot = 0; slot < mBufferSounds.size(); ++slot) {
            const cAudio_Sound* sound = mBufferSounds[slot];
            if (sound && sound->m_alBuffer == alBuffer) {
                bufferId = sound->m_sourceBuffer;
                Audio_FreeBufferSound(BUFFER_SOUND_BASE + (int)slot);
                break;
            }
        }
        if (voice->m_soundId >= QUEUE_SOUND_BASE && voice->m_soundId < STREAM_SOUND_BASE) {
            const char* const null = nullptr;
            const int map = CreateDsMap(3, "queue_id", (double)queueId, null, "buffer_id", (double)bufferId, null,
                                        "queue_shutdown", shutdown ? 1.0 : 0.0, null);
            CreateAsynEventWithDSMap(map, kAsyncAudioPlayback);
        }
    }
}

void Audio_UpdatePlayQueues()
{
    for (size_t slot = 0; slot < mQueueSounds.size(); ++slot)
        if (mQueueSounds[slot]) {
            const int id = QUEUE_SOUND_BASE + (int)slot;
            Audio_Unqueue_Processed_Buffers(QueueVoice(id), id, false);
        }
}

int Audio_FreePlayQueue(int id)
{
    const int slot = SlotOf(mQueueSounds, id, QUEUE_SOUND_BASE);
    if (slot < 0)
        return 0;
    if (CNoise* voice = QueueVoice(id); voice && g_pAudioSources) {
        // Playing and stopping at once marks every queued buffer processed.
        const ALuint source = SourceOf(voice);
        alSourcePlay(source);
        alSourceStop(source);
        Audio_Unqueue_Processed_Buffers(voice, id, true);
        Audio_StopSoundNoise(voice, true);
        // The voice no longer belongs to the queue: a queue made later in this slot gets its own.
        voice->m_soundId = -1;
    }
    cAudio_Sound* queue = mQueueSounds[(size_t)slot];
    mQueueSounds[(size_t)slot] = nullptr;
    delete queue;
    return 1;
}

void Audio_FreeAllBufferSounds()
{
    for (size_t slot = 0; slot < mBufferSounds.size(); ++slot)
        if (mBufferSounds[slot])
            Audio_FreeBufferSound(BUFFER_SOUND_BASE + (int)slot);
}
