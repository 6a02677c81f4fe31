// A sync group: several Ogg sounds played in lockstep as layers of one piece of music. One worker
// per group decodes every layer block by block, mixes them at their sounds' gains into one 16-bit
// stream and feeds it to the group's own source, keeping one sample position for the whole group.
// A layer whose gain is below 0.01 is not decoded at all; it is brought back to the group's
// position when it becomes audible again, faded in over one block.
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

class COggSyncThread {
public:
    COggSyncThread() = default;
    // Quits a created group.
    ~COggSyncThread();
    COggSyncThread(const COggSyncThread&) = delete;
    COggSyncThread& operator=(const COggSyncThread&) = delete;

    // Makes count channels, the mix block, the group's source and its two buffers, and starts the
    // worker as group index; false (everything freed: the group is dead) when it cannot.
    bool Create(int index, int count, bool loop);
    // Assigns the sound to the next channel: that channel's number, also when the group is full
    // (then with its message, and nothing assigned).
    int Play_Sound(cAudio_Sound* sound, bool loop, float start, uint32_t listenerMask);
    // Requests taken by the worker at its next pass. A start needs a sound assigned.
    void StartSyncGroup();
    void StopSyncGroup();
    void PauseSyncGroup();
    void ResumeSyncGroup();
    // Ends the worker and frees the channels, the block, the source and the buffers.
    void Quit();
    // Game thread, per frame: the worker's error text on the debug console; true when the worker
    // has ended itself (a stream could not be opened) and the group is to be destroyed.
    bool Tick();
    // What scripts see: the group playing (started and not stopped).
    bool IsPlaying();
    // Seconds played: (samples rendered + the source's offset) / the first layer's rate.
    float TrackPosition();
    // True when an assigned channel holds the sound (it must not be freed yet).
    bool HoldsSound(const cAudio_Sound* sound);
    // Waits (2 s at most) until a whole pass has run that began after the call.
    bool WaitForPass();
    // Draws the group's page of the debug overlay (after its title line).
    void DrawDebug(float y);

    bool IsCreated() const { return m_bCreated; }
    int Assigned() const { return m_assigned; }
    int ChannelCount() const { return m_channelCount; }
    int Fails() const { return m_fails.load(); }
    int64_t SampleCounter() const { return m_sampleCounter.load(); }
    unsigned Source() const { return m_source; }
    SOggChannel* Channel(int channel) { return m_pChannels.get() + channel; }

private:
    friend void* ogg_sync_thread_func(void* thread);
    void CleanUp();
    // Sets a request (start needs a sound assigned); start and stop set what scripts see.
    void Request(int request);
    // One pass; false when the worker is to end. wait: sleep out the pass period after it.
    bool Pass(bool& wait);
    // The start request: every assigned stream opened from position 0, two blocks queued, played;
    // false when a stream cannot be opened (the worker then ends).
    bool Start(int state);
    void StopSource();
    // Mixes the next block of every audible layer at the group position into the current half.
    void UpdateStreams();
    // Decodes the channel's next block and adds it into the current half at a gain moving from
    // its last block's to its sound's: the bytes decoded.
    int DecodeAndMix(SOggChannel& channel, bool loop);
    // Closes a channel's stream and clears its active flag.
    void EndChannel(SOggChannel& channel);
    // Gives the current half to buffer and moves position on by one block.
    void FillBuffer(unsigned buffer);

    COggErrorText m_errors;
    bool m_bQuit = false;            // locked
    bool m_bDestroyRequest = false;  // locked
    bool m_bCreated = false;
    std::unique_ptr<SOggChannel[]> m_pChannels;
    int m_channelCount = 0;
    int m_assigned = 0;
    int m_groupIndex = -1;
    std::atomic<int64_t> m_sampleCounter{0};
    int64_t m_position = 0;
    std::atomic<int> m_fails{0};
    Mutex* m_pLock = nullptr;
    CThread* m_pWorker = nullptr;
    std::atomic<bool> m_bSuspended{false};
    bool m_bAutoAssign = true;
    // Requests (locked): start, stop, pause, resume.
    bool m_requests[4] = {};
    bool m_bLoop = false;
    bool m_bPlaying = false;  // locked
    // The mix block: two halves of one block each, the first on a 128-byte boundary.
    uint8_t* m_pMixBlock = nullptr;
    int16_t* m_pHalves[2] = {nullptr, nullptr};
    unsigned m_buffers[2] = {0, 0};
    unsigned m_source = 0;
    uint8_t m_currentHalf = 0;
    // The worker's own: channels in use, and the mixed stream's layout.
    int m_inUse = 0;
    int m_frames = 0;
    int m_format = 0;
    int m_rate = 0;
    // Passes begun and ended, for WaitForPass.
    COggPassCount m_passes;
};
