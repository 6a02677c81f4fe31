// The streaming front end: Ogg Vorbis sounds play through channels of four worker threads (every
// fourth mixer source each) and through sync groups, threads that play several sounds in step.
// TODO(audio streaming): placeholders until Ogg streaming exists: no channel starts (a play
// gives -1, so an Ogg voice stays free), no sync group is made, nothing is decoded, and the
// tick only frees destroyed streams, which no channel can still be playing.
#pragma once

#include <vector>

class CNoise;
class cAudio_Sound;

class COggAudio {
public:
    // Shares source count sources among thread count threads.
    void Init(int threads, int sources);
    // Starts a sound on the channel of a source (or in a sync group): the channel, or -1.
    int Play_Sound(int sourceIndex, cAudio_Sound* sound, bool loop, float start, unsigned listenerMask,
                   int syncGroup);
    void Stop_Sound(int sourceIndex);
    void Seek_Sound(int sourceIndex, float seconds);
    void Pause_Sound(int sourceIndex);
    void Resume_Sound(int sourceIndex);
    // Per frame with the engine's voices: errors written, idle channels' voices freed, destroyed
    // streams freed, finished sync groups deleted.
    void Tick(std::vector<CNoise*>& voices);
    void Quit();
    void Suspend();
    void Unsuspend();
    // Fills a sound's length, rate, channels and sample count from its Ogg data.
    void CalcSoundInfo(cAudio_Sound* sound);
    // Decodes a sound whole into a new mixer buffer; 0 on failure.
    unsigned DecompressOgg(cAudio_Sound* sound);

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
};

extern COggAudio g_OggAudio;
