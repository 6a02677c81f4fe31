// A streaming worker: one thread serving every fourth mixer source as its channels. The game
// thread posts requests under the worker's command lock; the worker takes them at the start of
// each pass (about every 16 ms), opens, seeks and stops streams, and refills each buffer its
// source has finished with the next decoded block.
#pragma once

#include "audio/OggChannel.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

class CThread;
class Mutex;
class cAudio_Sound;

// Set while audio is suspended: workers do nothing but sleep until it clears.
extern std::atomic<bool> g_bOggSuspendRequest;

// Milliseconds Suspend waits for one worker before it reports it and goes on.
constexpr int kOggSuspendWaitMs = 2000;

class COggThread {
public:
    COggThread() = default;
    // Quits a created worker.
    ~COggThread();
    COggThread(const COggThread&) = delete;
    COggThread& operator=(const COggThread&) = delete;

    // Makes count channels on sources index, index + stride, ... of the pool and starts the
    // worker; false (everything freed) when a source is outside the pool or the worker cannot start.
    bool Create(int index, int stride, int count);
    // Requests, taken by the worker at its next pass. A play replaces any earlier request; a start
    // above 0 seeks there first.
    void Play_Sound(int channel, cAudio_Sound* sound, bool loop, float start, uint32_t listenerMask);
    void Stop_Sound(int channel);
    void Seek_Sound(int channel, float seconds);
    // Sets or clears the pause bit of a pending play.
    void PauseResume_Sound(int channel, bool pause);
    // Plays the channel's source again (a paused stream resumes), keeping its listener mask.
    void ResumeSource(int channel) { PlaySource(m_pChannels[(size_t)channel], false); }
    // Ends a created worker (which stops every playing channel) and frees the channels.
    void Quit();
    // Waits until the worker has seen the suspend request (2 s at most, then it is reported).
    void Suspend();
    // Game thread, per frame: the worker's error text on the debug console.
    void Tick();
    // The channel's active flag, read under the lock.
    bool IsActive(int channel);
    // True when an active channel plays the sound or has it pending; an idle channel's stale
    // pointers to it are cleared otherwise (the sound is about to be freed).
    bool HoldsSound(const cAudio_Sound* sound);
    // Waits (2 s at most) until a whole pass has run that began after the call; true when it has.
    // Lets tests and benchmarks follow the worker without timed waits.
    bool WaitForPass();

    bool IsCreated() const { return m_bCreated; }
    int ChannelCount() const { return m_channelCount; }
    SOggChannel* Channel(int channel) { return m_pChannels.get() + channel; }

private:
    friend void* ogg_thread_func(void* thread);
    void CleanUp();
    // One pass over the channels; false when the worker is to end.
    bool Pass();
    void Serve(SOggChannel& channel, uint8_t command);
    void StartPlay(SOggChannel& channel, uint8_t command);
    void SeekPlaying(SOggChannel& channel);
    void Refill(SOggChannel& channel);
    // Queues the first one or two decoded blocks of the channel: false when the first is empty
    // (the channel is then stopped).
    bool QueueFirstBlocks(SOggChannel& channel, bool loop);
    // Plays the source with the mask of the channel's play (fresh) or the one it has.
    void PlaySource(SOggChannel& channel, bool fresh);
    void ClearActive(SOggChannel& channel);

    COggErrorText m_errors;
    bool m_bQuitRequest = false;   // locked
    bool m_bCreated = false;
    std::unique_ptr<SOggChannel[]> m_pChannels;
    int m_channelCount = 0;
    int m_threadIndex = -1;
    std::unique_ptr<uint8_t[]> m_pCommands;
    Mutex* m_pLock = nullptr;
    CThread* m_pWorker = nullptr;
    std::atomic<bool> m_bSuspended{false};
    // Passes begun and ended, for WaitForPass.
    COggPassCount m_passes;
};
