// One streaming channel: an Ogg Vorbis decoder over a sound's own file or its bytes in memory, a
// decode block of two 16,384-byte halves and two mixer buffers that take turns on the channel's
// source. The streaming workers (audio/OggThread.h) and the sync groups both drive channels
// through this interface; everything not marked "locked" is the driving worker's alone.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <mutex>

class Mutex;
class cAudio_Sound;
struct OggVorbis_File;

// Bytes of one decoded block: one half of a channel's decode block, one queued buffer.
constexpr int kOggBlockBytes = 16384;

// Channel command bits (locked): what the game thread asked for since the worker's last pass.
enum : uint8_t {
    eOggCmd_Play = 1,
    eOggCmd_Loop = 2,
    eOggCmd_Pause = 4,
    eOggCmd_Stop = 8,
    eOggCmd_Seek = 16,
};

// Channel states.
enum : int {
    eOggState_Idle = 0,
    eOggState_Once = 1,
    eOggState_Looping = 2,
    // The decoder has run dry: the queue drains, then the channel stops.
    eOggState_Draining = 3,
};

// Counts a worker's passes, so that the game thread can wait for the next whole one.
class COggPassCount {
public:
    void Begin()
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        ++m_begun;
    }
    void End()
    {
        {
            std::lock_guard<std::mutex> hold(m_mutex);
            ++m_ended;
        }
        m_done.notify_all();
    }
    // Waits up to ms for a pass begun after this call to end: false on time-out.
    bool WaitForNext(int ms)
    {
        std::unique_lock<std::mutex> hold(m_mutex);
        const uint64_t after = m_begun;
        return m_done.wait_for(hold, std::chrono::milliseconds(ms), [&] { return m_ended > after; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    uint64_t m_begun = 0;
    uint64_t m_ended = 0;
};

// Stops the mixer source and unqueues every buffer it holds.
void Ogg_StopAndUnqueue(unsigned source);

// A worker's error text: lines appended by the worker and written on the debug console by the game
// thread's tick, both under the worker's command lock. Workers never print themselves.
class COggErrorText {
public:
    // Appends one formatted line (at most 255 bytes) as far as the 2048-byte text has room.
    void LogError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void LogErrorV(const char* format, va_list args);
    // Writes a pending text on the debug console after "(index): " and clears it.
    void Flush(int index);

    char m_text[2048] = {};
    bool m_bPending = false;
    // The owner's command lock; set while the owner is created.
    Mutex* m_pLock = nullptr;
};

struct SOggChannel {
    SOggChannel() = default;
    // Deletes the buffers when made, frees the block and closes the decoder.
    ~SOggChannel();
    SOggChannel(const SOggChannel&) = delete;
    SOggChannel& operator=(const SOggChannel&) = delete;

    // Makes the decoder record, the decode block and (for a source other than 0) the two buffers;
    // false when memory runs out.
    bool Init(unsigned source);
    // Opens the sound's stream: its file (resolved path) when it is streamed, else its bytes in
    // memory. Failures are logged through log when one is given; false leaves the decoder closed.
    bool Open(cAudio_Sound* sound, COggErrorText* log);
    // Opens bytes in memory (read in place, never copied) or an open file (which the decoder then
    // owns): 0, or the decoder's error (the file is left to the caller then).
    int OpenMemory(const uint8_t* data, int64_t length);
    int OpenFile(FILE* file);
    // Closes the decoder when open.
    void Close();
    bool IsOpen() const { return m_bOpen; }
    // Fills the next half from the decoder, rewinding at the end when looping: the bytes in it
    // (0 after a read error). The half is not toggled.
    int FillHalf(COggErrorText& log, bool loop);
    // FillHalf, the bytes given to buffer when there are any, and the halves toggled: the bytes.
    int DecodeBuffer(COggErrorText& log, unsigned buffer, bool loop);
    // Stops the source and unqueues every buffer it holds.
    void StopSource();
    // StopSource, then closes the decoder, state idle and no buffers consumed; active cleared
    // under lock when lock is given.
    void StopChannel(Mutex* lock);

    OggVorbis_File* m_pDecoder = nullptr;
    // The open stream's channel count and rate (from its current link).
    int m_streamChannels = 0;
    int m_streamRate = 0;
    uint8_t* m_pBlock = nullptr;
    uint8_t* m_pHalves[2] = {nullptr, nullptr};
    uint8_t m_nextHalf = 0;
    unsigned m_buffers[2] = {0, 0};
    unsigned m_source = 0;
    int m_sourceIndex = -1;
    cAudio_Sound* m_pSound = nullptr;
    // The in-memory stream being read by the memory callbacks, and where they stand in it.
    const uint8_t* m_pData = nullptr;
    int64_t m_dataLength = 0;
    int64_t m_readPosition = 0;
    int m_state = eOggState_Idle;
    bool m_bBuffersMade = false;
    // Locked: set by a play request, cleared when the channel stops; the game thread reads it to
    // release the voice.
    std::atomic<bool> m_bActive{false};
    uint8_t m_command = 0;                     // locked
    cAudio_Sound* m_pPendingSound = nullptr;   // locked
    uint32_t m_listenerMask = 1;               // locked
    // Blocks that finished playing since the stream last started or seeked (read by the game
    // thread for track positions).
    std::atomic<int> m_consumed{0};
    // Milliseconds, converted from the start time at each pass.
    int m_seekTarget = 0;
    // Seconds: the start offset of a play or the target of a seek; 0 when none (locked writes).
    std::atomic<float> m_startTime{0.0f};
    // Sync groups only: the gain of the last mixed block and the stream's total samples.
    float m_gain = 1.0f;
    int64_t m_length = INT64_MAX;

private:
    void TakeStreamInfo();

    bool m_bOpen = false;
};
