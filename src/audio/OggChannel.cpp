// Streaming channels: opening a sound's Ogg Vorbis stream (its own file, or its bytes in memory
// read in place through the memory callbacks below), decoding it a block at a time into the
// halves of the decode block, and stopping the channel's source. Buffer k is always filled from
// half k: both toggle in step, and buffers come back from the source in queue order.

#include "audio/OggChannel.h"

#include "audio/Audio.h"
#include "audio/AudioSound.h"
#include "audio/mixer/AL.h"
#include "core/Console.h"
#include "core/Mutex.h"

#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The memory callbacks: the channel is the data source, its data the stream.
size_t ogg_read(void* destination, size_t size, size_t count, void* source)
{
    SOggChannel* channel = static_cast<SOggChannel*>(source);
    size_t wanted = 0;
    // A product too large for size_t becomes SIZE_MAX, and the minimum below then cuts it to the
    // bytes left, so such a request reads up to the end of the data.
    if (__builtin_mul_overflow(size, count, &wanted))
        wanted = SIZE_MAX;
    const int64_t left = channel->m_dataLength - channel->m_readPosition;
    const size_t n = left > 0 ? (size_t)std::min<uint64_t>(wanted, (uint64_t)left) : 0;
    if (n > 0)
        memcpy(destination, channel->m_pData + channel->m_readPosition, n);
    channel->m_readPosition += (int64_t)n;
    return n;
}

int ogg_seek(void* source, ogg_int64_t offset, int whence)
{
    SOggChannel* channel = static_cast<SOggChannel*>(source);
    int64_t base = 0;
    switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = channel->m_readPosition; break;
    case SEEK_END: base = channel->m_dataLength; break;
    default: return -1;
    }
    int64_t position = 0;
    // A position equal to the length is valid and makes the next read return 0. With 1000 bytes,
    // SEEK_END and -200 give 800, while SEEK_END and 1 give 1001, which fails and leaves the
    // position at 1000.
    if (__builtin_add_overflow(base, (int64_t)offset, &position) || position < 0 ||
        position > channel->m_dataLength) {
        channel->m_readPosition = channel->m_dataLength;
        return -1;
    }
    channel->m_readPosition = position;
    return 0;
}

// The bytes belong to whoever passed them to OpenMemory, so ov_clear has nothing to release
// through this callback.
int ogg_close(void*) { return 0; }

long ogg_tell(void* source) { return (long)static_cast<SOggChannel*>(source)->m_readPosition; }

const ov_callbacks Ogg_ov_callbacks = {ogg_read, ogg_seek, ogg_close, ogg_tell};

} // namespace

void COggErrorText::LogErrorV(const char* format, va_list args)
{
    char line[256];
    // The line is formatted on the stack before the lock is taken, so the other thread waits only
    // for the append.
    vsnprintf(line, sizeof(line), format, args);
    if (m_pLock)
        m_pLock->Lock();
    m_bPending = true;
    const size_t used = strlen(m_text);
    // One byte is kept back because strncat writes its terminator after the characters it copies.
    // With 2000 bytes used, room is 47 and the terminator lands at index 2047 at the latest.
    const size_t room = sizeof(m_text) - 1 - used;
    strncat(m_text + used, line, room);
    if (m_pLock)
        m_pLock->Unlock();
}

void COggErrorText::LogError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogErrorV(format, args);
    va_end(args);
}

void COggErrorText::Flush(int index)
{
    // Printing and clearing happen under one hold of the lock, so a line appended meanwhile waits
    // and is kept for the next flush.
    if (m_pLock)
        m_pLock->Lock();
    if (m_bPending) {
        dbg_csol->Output("(%d): ", index);
        dbg_csol->Output("%s", m_text);
        m_text[0] = '\0';
        m_bPending = false;
    }
    if (m_pLock)
        m_pLock->Unlock();
}

SOggChannel::~SOggChannel()
{
    if (m_bBuffersMade)
        alDeleteBuffers(2, m_buffers);
    free(m_pBlock);
    // The decoder must be cleared before its record is deleted, since ov_clear works on that
    // record.
    Close();
    delete m_pDecoder;
}

bool SOggChannel::Init(unsigned source)
{
    m_source = source;
    checkAL("SOggChannel before alGenBuffers");
    alGenBuffers(2, m_buffers);
    checkAL("SOggChannel alGenBuffers");
    m_bBuffersMade = true;
    m_pBlock = (uint8_t*)malloc(2 * kOggBlockBytes);
    m_pDecoder = new (std::nothrow) OggVorbis_File{};
    // Whichever allocation succeeded stays in its member and is released by the destructor, so a
    // failed Init needs no clean-up of its own.
    if (!m_pBlock || !m_pDecoder)
        return false;
    m_pHalves[0] = m_pBlock;
    m_pHalves[1] = m_pBlock + kOggBlockBytes;
    return true;
}

int SOggChannel::OpenMemory(const uint8_t* data, int64_t length)
{
    Close();
    // A channel can be opened without Init, as the stream information and whole decode code does.
    // The record is made here on first use and kept for later opens.
    if (!m_pDecoder && !(m_pDecoder = new (std::nothrow) OggVorbis_File{}))
        return OV_EFAULT;
    m_pData = data;
    m_dataLength = data ? std::max<int64_t>(length, 0) : 0;
    m_readPosition = 0;
    // The channel itself is the callbacks' data source, so it must stay at its address, and the
    // bytes must stay valid, until Close.
    const int error = ov_open_callbacks(this, m_pDecoder, nullptr, 0, Ogg_ov_callbacks);
    if (error == 0)
        TakeStreamInfo();
    return error;
}

int SOggChannel::OpenFile(FILE* file)
{
    Close();
    if (!m_pDecoder && !(m_pDecoder = new (std::nothrow) OggVorbis_File{}))
        return OV_EFAULT;
    // The decoder closes the file with itself once it is open.
    const int error = ov_open(file, m_pDecoder, nullptr, 0);
    if (error == 0)
        TakeStreamInfo();
    return error;
}

void SOggChannel::TakeStreamInfo()
{
    m_bOpen = true;
    const vorbis_info* info = ov_info(m_pDecoder, -1);
    m_streamChannels = info ? info->channels : 0;
    m_streamRate = info ? (int)info->rate : 0;
}

bool SOggChannel::Open(cAudio_Sound* sound, COggErrorText* log)
{
    if (!sound)
        return false;
    if (sound->m_bStreamed) {
        const char* path = sound->m_pResolvedPath ? sound->m_pResolvedPath : "";
        FILE* file = fopen(path, "rb");
        if (!file) {
            if (log)
                log->LogError("Could not open Ogg file %s\n", path);
            return false;
        }
        const int error = OpenFile(file);
        if (error != 0) {
            fclose(file);
            if (log)
                log->LogError("ov_open error %d\n", error);
            return false;
        }
        return true;
    }
    const int error = OpenMemory(sound->m_pCompressedData, sound->m_compressedLength);
    if (error != 0 && log)
        log->LogError("ov_open_callbacks error %d\n", error);
    return error == 0;
}

void SOggChannel::Close()
{
    // The flag makes repeated calls harmless to the decoder, so every open, StopChannel and the
    // destructor can call this without checking first. The record stays allocated for the next
    // open.
    if (m_bOpen)
        ov_clear(m_pDecoder);
    m_bOpen = false;
}

int SOggChannel::FillHalf(COggErrorText& log, bool loop)
{
    if (!m_bOpen || !m_pBlock)
        return 0;
    char* half = (char*)m_pHalves[m_nextHalf];
    int filled = 0;
    // NOTE: a looping stream that gives nothing right after a rewind holds no samples at all;
    // rewinding it again would never end the fill.
    bool readSinceRewind = true;
    while (filled < kOggBlockBytes) {
        int link = 0;
        // One ov_read often returns much less than was asked for, so the loop gathers pieces.
        // After a first 4096 bytes, the next read lands at offset 4096 and asks for at most 12288.
        const long n = ov_read(m_pDecoder, half + filled, kOggBlockBytes - filled, &link);
        if (n < 0) {
            log.LogError("ov_read error: %d\n", (int)n);
            // Bytes already gathered for this block are dropped, so the caller sees an error as an
            // empty block.
            return 0;
        }
        if (n > 0) {
            filled += (int)n;
            readSinceRewind = true;
            continue;
        }
        if (!loop || !readSinceRewind)
            break;
        // The rewind happens in mid-block, so a loop has no gap: if the stream ends after 10000
        // bytes of the half, its first 6384 bytes fill the rest.
        const int error = ov_raw_seek(m_pDecoder, 0);
        if (error != 0) {
            log.LogError("ov_raw_seek error %d\n", error);
            break;
        }
        readSinceRewind = false;
    }
    return filled;
}

int SOggChannel::DecodeBuffer(COggErrorText& log, unsigned buffer, bool loop)
{
    const int bytes = FillHalf(log, loop);
    if (bytes >= 1)
        alBufferData(buffer, m_streamChannels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, m_pHalves[m_nextHalf],
                     bytes, m_streamRate);
    // The toggle also follows an empty or failed fill. In that case the buffer was given no new
    // data, which the returned count tells the caller.
    m_nextHalf ^= 1;
    return bytes;
}

void Ogg_StopAndUnqueue(unsigned source)
{
    // OpenAL lets only processed buffers be unqueued, and stopping the source marks its whole
    // queue as processed, so the stop has to come first.
    alSourceStop(source);
    ALint queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    for (ALint i = 0; i < queued; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
    }
}

void SOggChannel::StopSource() { Ogg_StopAndUnqueue(m_source); }

void SOggChannel::StopChannel(Mutex* lock)
{
    StopSource();
    Close();
    m_state = eOggState_Idle;
    m_consumed = 0;
    // The active flag falls last: the game thread releases the voice on it, and by then the source
    // is stopped and the decoder closed.
    if (lock) {
        lock->Lock();
        m_bActive = false;
        lock->Unlock();
    }
}
