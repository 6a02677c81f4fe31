// The streaming front end.
// TODO(audio streaming): placeholders until Ogg streaming exists.

#include "audio/OggAudio.h"

#include "audio/AudioSound.h"

COggAudio g_OggAudio;

void COggAudio::Init(int, int) {}
int COggAudio::Play_Sound(int, cAudio_Sound*, bool, float, unsigned, int) { return -1; }
void COggAudio::Stop_Sound(int) {}
void COggAudio::Seek_Sound(int, float) {}
void COggAudio::Pause_Sound(int) {}
void COggAudio::Resume_Sound(int) {}

void COggAudio::Tick(std::vector<CNoise*>&)
{
    for (cAudio_Sound*& stream : mStreamSounds)
        if (stream && stream->m_bDestroyed) {
            delete stream;
            stream = nullptr;
        }
}

void COggAudio::Quit() {}
void COggAudio::Suspend() {}
void COggAudio::Unsuspend() {}
void COggAudio::CalcSoundInfo(cAudio_Sound*) {}
unsigned COggAudio::DecompressOgg(cAudio_Sound*) { return 0; }
int COggAudio::Create_SyncThread(bool) { return -1; }
void COggAudio::Delete_SyncThread(int) {}
void COggAudio::StartSyncGroup(int) {}
void COggAudio::StopSyncGroup(int) {}
void COggAudio::PauseSyncGroup(int) {}
void COggAudio::ResumeSyncGroup(int) {}
bool COggAudio::IsSyncGroupPlaying(int) { return false; }
float COggAudio::GetSyncGroupTrackPos(int) { return -1.0f; }
void COggAudio::DebugSyncGroup(int) {}
void COggAudio::SyncDrawDebug() {}
