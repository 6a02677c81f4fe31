// The streaming front end: Ogg Vorbis sounds play through channels of four worker threads (every
// fourth mixer source each, audio/OggThread.h) and through sync groups, threads that play several
// sounds in step. Also the stream information of a sound and its whole decode into one buffer.
// Everything here is called on the game thread.
#pragma once

#include "audio/OggChannel.h"

#include <cstdint>
#include <memory>
#include <vector>

class CNoise;
class COggSyncThread;
class COggThread;
class cAudio_Sound;

class COggAudio {
public:
    COggAudio();
    ~COggAudio();

    // Shares source count sources among thread count threads (sources beyond the last whole
    // multiple of the thread count never stream); the threads start at their first request.
    void Init(int threads, int sources);
    // Starts a sound on the channel of a source (sync group -1) or in a sync group: the channel,
    // or -1 (a streamed sound without its file, a source that cannot stream, a worker that
    // cannot start).
    int Play_Sound(int sourceIndex, cAudio_Sound* sound, bool loop, float start, unsigned listenerMask,
                   int syncGroup);
    void Stop_Sound(int sourceIndex);
    void Seek_Sound(int sourceIndex, float seconds);
    // A playing source pauses (a paused one resumes) at once; a play still pending is marked.
    void Pause_Sound(int sourceIndex);
    void Resume_Sound(int sourceIndex);
    // The channel of a source (sync group -1) or of a sync group playing on it; null for none.
    SOggChannel* GetOggChannel(int sourceIndex, int syncGroup);
    // Per frame with the engine's voices (indexed by source): errors written, the voices of idle
    // channels freed, destroyed streams that no channel holds freed, finished sync groups deleted.
    void Tick(std::vector<CNoise*>& voices);
    // Ends every worker (stopping its channels) and every sync group.
    void Quit();
    // Holds every worker (each waited for 2 s at most) until Unsuspend.
    void Suspend();
    void Unsuspend();
    // Fills a sound's length, rate, channels and sample count from its Ogg data (a streamed sound
    // finds its file in the bundle first).
    void CalcSoundInfo(cAudio_Sound* sound);
    // The same without the path lookup of a sound that has one.
    void GetStreamInfo(cAudio_Sound* sound);
    // Decodes a sound's Ogg bytes whole into a new mixer buffer; 0 on failure.
    unsigned DecompressOgg(cAudio_Sound* sound);
    // Waits until every started worker has run one whole pass begun after the call (tests and
    // benchmarks follow the workers with it); false when one did not within 2 s.
    bool WaitForWorkers();

    // Waits until every created sync group has run one whole pass begun after the call; false
    // when one did not within 2 s.
    bool WaitForSyncGroups();

    // A new sync group in the lowest free slot: its index. A group that cannot be made whole
    // keeps its slot, dead: every request on it gives the empty result.
    int Create_SyncThread(bool loop);
    void Delete_SyncThread(int group);
    void StartSyncGroup(int group);
    void StopSyncGroup(int group);
    void PauseSyncGroup(int group);
    void ResumeSyncGroup(int group);
    bool IsSyncGroupPlaying(int group);
    float GetSyncGroupTrackPos(int group);
    void DebugSyncGroup(int group);
    void SyncDrawDebug();
    // The live group of a slot; null for an empty slot, an index beyond the table or a dead group.
    COggSyncThread* SyncGroup(int group);
    // A sound's resource name, else its file name, else "NULL".
    static const char* SoundName(const cAudio_Sound* sound);

    int m_threadCount = 0;
    int m_usableSources = 0;
    int m_debugGroup = -1;

private:
    // The thread serving a source (started when it is not) and the source's channel on it; null
    // when the source cannot stream or the thread cannot start.
    COggThread* ThreadFor(int sourceIndex, int& channel);
    // A playing source pauses (a paused one resumes) at once; otherwise a pending play is marked.
    void PauseOrResume(int sourceIndex, bool pause);
    void FreeDestroyedStreams();

    std::unique_ptr<COggThread[]> m_pThreads;
    // The sync-group table: a slot is empty (null) or holds a group, live or dead.
    std::vector<std::unique_ptr<COggSyncThread>> m_syncGroups;
};

extern COggAudio g_OggAudio;

// The most decoded bytes one buffer takes: the mixer sizes its buffers in 32 bits.
constexpr int64_t kMaxDecodedBytes = INT32_MAX;
// The bytes of a whole decode of samples per channel: 2 a sample for one channel, else 4 (any
// stream of more channels decodes as stereo); saturating; -1 for a negative count (a decoder
// error).
int64_t Ogg_DecodedBytes(int64_t samples, int channels);
