// The streaming front end. Source s is served by thread s mod 4 as its channel s div 4; a thread
// and its channels are made at the first request for one of its sources. Requests only post
// commands: the workers act on them at their next pass, and the game thread's tick releases the
// voices of channels that have gone idle.

#include "audio/OggAudio.h"

#include "audio/Audio.h"
#include "audio/OggSyncThread.h"
#include "audio/OggThread.h"
#include "audio/mixer/AL.h"
#include "core/Console.h"
#include "render/GraphicsPerf.h"

#include <new>

COggAudio g_OggAudio;

// Constructor and destructor are defined here because the header only declares the thread classes,
// and the unique_ptr members need the complete types to delete them.
COggAudio::COggAudio() = default;
COggAudio::~COggAudio() = default;

void COggAudio::Init(int threads, int sources)
{
    // A repeated Init first ends the workers and groups of the previous one. If the arguments are
    // then refused, the counts stay 0 and no source can stream.
    Quit();
    if (threads < 1 || sources < threads)
        return;
    m_threadCount = threads;
    // Rounds down to a whole number of channels per thread: 130 sources on 4 threads leave 128
    // usable, and sources 128 and 129 never stream.
    m_usableSources = sources - sources % threads;
    m_pThreads.reset(new (std::nothrow) COggThread[(size_t)threads]);
    if (!m_pThreads)
        m_threadCount = m_usableSources = 0;
}

COggThread* COggAudio::ThreadFor(int sourceIndex, int& channel)
{
    if (!m_pThreads || sourceIndex < 0 || sourceIndex >= m_usableSources)
        return nullptr;
    // With 4 threads, source 9 is served by thread 1 as its channel 2.
    COggThread& thread = m_pThreads[(size_t)(sourceIndex % m_threadCount)];
    channel = sourceIndex / m_threadCount;
    // A thread that fails to start stays uncreated, so the next request for one of its sources
    // tries again. Stop, seek and pause requests come through here too and can therefore start a
    // thread.
    if (!thread.IsCreated() &&
        !thread.Create(sourceIndex % m_threadCount, m_threadCount, m_usableSources / m_threadCount))
        return nullptr;
    return &thread;
}

int COggAudio::Play_Sound(int sourceIndex, cAudio_Sound* sound, bool loop, float start, unsigned listenerMask,
                          int syncGroup)
{
    if (!sound)
        return -1;
    if (sound->m_bStreamed && !sound->m_pResolvedPath) {
        dbg_csol->Output("COggAudio::PlaySound- could not find audio file for sound %s\n",
                         sound->m_pFileName ? sound->m_pFileName : "");
        return -1;
    }
    // A sync group chooses its own channel, so sourceIndex is not used on this path. Without a
    // live group the result is 0, not -1.
    if (syncGroup != -1) {
        COggSyncThread* group = SyncGroup(syncGroup);
        return group ? group->Play_Sound(sound, loop, start, listenerMask) : 0;
    }
    int channel = 0;
    COggThread* thread = ThreadFor(sourceIndex, channel);
    if (!thread)
        return -1;
    thread->Play_Sound(channel, sound, loop, start, listenerMask);
    // This is the channel within its thread, not the source: source 9 on 4 threads returns 2.
    return channel;
}

void COggAudio::Stop_Sound(int sourceIndex)
{
    int channel = 0;
    if (COggThread* thread = ThreadFor(sourceIndex, channel))
        thread->Stop_Sound(channel);
}

void COggAudio::Seek_Sound(int sourceIndex, float seconds)
{
    int channel = 0;
    if (COggThread* thread = ThreadFor(sourceIndex, channel))
        thread->Seek_Sound(channel, seconds);
}

void COggAudio::Pause_Sound(int sourceIndex) { PauseOrResume(sourceIndex, true); }

void COggAudio::Resume_Sound(int sourceIndex) { PauseOrResume(sourceIndex, false); }

void COggAudio::PauseOrResume(int sourceIndex, bool pause)
{
    int channel = 0;
    COggThread* thread = ThreadFor(sourceIndex, channel);
    if (!thread)
        return;
    const ALuint source = thread->Channel(channel)->m_source;
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // Already where it is asked to be.
    if (state == (pause ? AL_PAUSED : AL_PLAYING))
        return;
    // Only a source that is really playing or paused is switched directly. In any other state,
    // such as a play the worker has not started yet, the request goes to the thread, which marks
    // the channel.
    if (state == AL_PLAYING && pause)
        alSourcePause(source);
    else if (state == AL_PAUSED && !pause)
        thread->ResumeSource(channel);
    else
        thread->PauseResume_Sound(channel, pause);
}

SOggChannel* COggAudio::GetOggChannel(int sourceIndex, int syncGroup)
{
    if (syncGroup != -1) {
        COggSyncThread* group = SyncGroup(syncGroup);
        for (int k = 0; group && k < group->ChannelCount(); ++k)
            if (group->Channel(k)->m_sourceIndex == sourceIndex)
                return group->Channel(k);
        return nullptr;
    }
    if (!m_pThreads || sourceIndex < 0 || sourceIndex >= m_usableSources)
        return nullptr;
    // Unlike ThreadFor, this lookup never starts a thread; a source whose thread is not running
    // simply has no channel.
    COggThread& thread = m_pThreads[(size_t)(sourceIndex % m_threadCount)];
    return thread.IsCreated() ? thread.Channel(sourceIndex / m_threadCount) : nullptr;
}

void COggAudio::Tick(std::vector<CNoise*>& voices)
{
    for (int t = 0; m_pThreads && t < m_threadCount; ++t) {
        COggThread& thread = m_pThreads[(size_t)t];
        if (!thread.IsCreated())
            continue;
        thread.Tick();
        for (int k = 0; k < thread.ChannelCount(); ++k) {
            const int index = thread.Channel(k)->m_sourceIndex;
            // Leaving the loop instead of skipping one channel relies on a thread's source indexes
            // rising with the channel number.
            if (index < 0 || index >= (int)voices.size())
                break;
            CNoise* voice = voices[(size_t)index];
            // The voice on this source may be playing an ordinary buffer sound, for which an idle
            // streaming channel means nothing, so only Ogg voices are released.
            if (voice->m_bActive && voice->m_bOgg && !thread.IsActive(k))
                Audio_SetNoiseInactive(voice);
        }
    }
    // A finished group empties its slot but the table keeps its size, so the indexes of the other
    // groups stay valid.
    for (size_t g = 0; g < m_syncGroups.size(); ++g)
        if (m_syncGroups[g] && m_syncGroups[g]->Tick())
            Delete_SyncThread((int)g);
    // This runs last so that a stream held only by a group deleted just above can be freed in the
    // same frame.
    FreeDestroyedStreams();
}

void COggAudio::FreeDestroyedStreams()
{
    for (size_t i = mStreamSounds.size(); i-- > 0;) {
        cAudio_Sound* stream = mStreamSounds[i];
        if (!stream || !stream->m_bDestroyed)
            continue;
        // A channel holds the stream while it plays it and while a play of it is still pending:
        // the worker would otherwise open a freed record.
        bool held = false;
        for (int t = 0; m_pThreads && t < m_threadCount && !held; ++t)
            held = m_pThreads[(size_t)t].HoldsSound(stream);
        for (size_t g = 0; g < m_syncGroups.size() && !held; ++g)
            held = m_syncGroups[g] && m_syncGroups[g]->HoldsSound(stream);
        if (held)
            continue;
        delete stream;
        // The slot is emptied, not erased: a stream's id is its position, and erasing would shift
        // the ids of all later streams.
        mStreamSounds[i] = nullptr;
    }
}

void COggAudio::Quit()
{
    m_syncGroups.clear();
    m_pThreads.reset();
    m_threadCount = 0;
    m_usableSources = 0;
}

void COggAudio::Suspend()
{
    if (!m_pThreads)
        return;
    // The flag goes up before the first wait, so all workers can begin to hold at once while the
    // loop waits for them one by one.
    g_bOggSuspendRequest = true;
    for (int t = 0; t < m_threadCount; ++t)
        m_pThreads[(size_t)t].Suspend();
}

void COggAudio::Unsuspend() { g_bOggSuspendRequest = false; }

bool COggAudio::WaitForWorkers()
{
    bool all = true;
    for (int t = 0; m_pThreads && t < m_threadCount; ++t)
        if (m_pThreads[(size_t)t].IsCreated())
            all = m_pThreads[(size_t)t].WaitForPass() && all;
    return all;
}

bool COggAudio::WaitForSyncGroups()
{
    bool all = true;
    for (const auto& group : m_syncGroups)
        if (group && group->IsCreated())
            all = group->WaitForPass() && all;
    return all;
}

COggSyncThread* COggAudio::SyncGroup(int group)
{
    if (group < 0 || group >= (int)m_syncGroups.size())
        return nullptr;
    COggSyncThread* thread = m_syncGroups[(size_t)group].get();
    // Requests on a group pass through this test, which makes a dead group look like an empty
    // slot. Delete_SyncThread goes to the table directly and can therefore remove a dead one.
    return thread && thread->IsCreated() ? thread : nullptr;
}

int COggAudio::Create_SyncThread(bool loop)
{
    size_t slot = 0;
    while (slot < m_syncGroups.size() && m_syncGroups[slot])
        ++slot;
    if (slot == m_syncGroups.size())
        m_syncGroups.emplace_back();
    m_syncGroups[slot].reset(new COggSyncThread);
    // A group gets as many channels as one streaming thread serves, for example 128 / 4 = 32, and
    // 0 when Init has set up no threads.
    const int channels = m_threadCount > 0 ? m_usableSources / m_threadCount : 0;
    m_syncGroups[slot]->Create((int)slot, channels, loop);
    return (int)slot;
}

void COggAudio::Delete_SyncThread(int group)
{
    // The freed index can be handed out again by the next Create_SyncThread, so a caller must not
    // keep using it.
    if (group >= 0 && group < (int)m_syncGroups.size())
        m_syncGroups[(size_t)group].reset();
}

void COggAudio::StartSyncGroup(int group)
{
    if (COggSyncThread* thread = SyncGroup(group))
        thread->StartSyncGroup();
}

void COggAudio::StopSyncGroup(int group)
{
    if (COggSyncThread* thread = SyncGroup(group))
        thread->StopSyncGroup();
}

void COggAudio::PauseSyncGroup(int group)
{
    if (COggSyncThread* thread = SyncGroup(group))
        thread->PauseSyncGroup();
}

void COggAudio::ResumeSyncGroup(int group)
{
    if (COggSyncThread* thread = SyncGroup(group))
        thread->ResumeSyncGroup();
}

bool COggAudio::IsSyncGroupPlaying(int group)
{
    COggSyncThread* thread = SyncGroup(group);
    return thread && thread->IsPlaying();
}

float COggAudio::GetSyncGroupTrackPos(int group)
{
    COggSyncThread* thread = SyncGroup(group);
    return thread ? thread->TrackPosition() : -1.0f;
}

// The index is not checked here: -1 turns the display off, and one without a live group shows only
// the count.
void COggAudio::DebugSyncGroup(int group) { m_debugGroup = group; }

void COggAudio::SyncDrawDebug()
{
    if (m_debugGroup == -1)
        return;
    // Counts occupied slots, so dead groups are included.
    int used = 0;
    for (const auto& group : m_syncGroups)
        used += group ? 1 : 0;
    constexpr uint32_t kOutline = 0xFF000000;
    constexpr uint32_t kWhite = 0xFFFFFFFF;
    COggSyncThread* group = SyncGroup(m_debugGroup);
    if (!group) {
        GraphicsPerf::oprintf(10, 100, kOutline, kWhite, "Audio Sync Count %d", used);
        return;
    }
    GraphicsPerf::oprintf(10, 100, kOutline, kWhite, "Audio Sync Count %d Debug %d, %d channels, %d fails", used,
                          m_debugGroup, group->Assigned(), group->Fails());
    group->DrawDebug(100 + 2 * GraphicsPerf::ms_heightFont);
}

const char* COggAudio::SoundName(const cAudio_Sound* sound)
{
    // Compares addresses, not names. Buffer sounds and streams are not in items, so they fall
    // through to their file name.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == sound)
            return Audio_Name((int)i);
    return sound && sound->m_pFileName ? sound->m_pFileName : "NULL";
}
