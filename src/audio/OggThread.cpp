// The streaming workers. Each pass snapshots the channels' commands under the command lock, then
// serves every channel with a command or a stream: a stop, a play (open, decode two blocks,
// queue them, play), a seek (restart the queue from the new position in the same state), and the
// refill of every buffer the source has finished. A worker never prints: its errors wait in its
// text for the game thread's tick.

#include "audio/OggThread.h"

#include "audio/AudioNoise.h"
#include "audio/AudioSound.h"
#include "audio/mixer/AL.h"
#include "audio/mixer/ALContext.h"
#include "core/Console.h"
#include "core/Mutex.h"
#include "core/TextHelpers.h"
#include "core/Timing.h"

#include <tremor/ivorbisfile.h>

#include <chrono>
#include <new>

std::atomic<bool> g_bOggSuspendRequest{false};

namespace {

// Milliseconds of one worker pass, slept out when the work took less.
constexpr int kPassMs = 16;

} // namespace

void* ogg_thread_func(void* thread)
{
    COggThread* worker = static_cast<COggThread*>(static_cast<CThread*>(thread)->m_pArgument);
    for (;;) {
        const int64_t noted = Timing_Time();
        worker->m_passes.Begin();
        const bool goOn = worker->Pass();
        worker->m_passes.End();
        if (!goOn)
            return nullptr;
        const int elapsed = (int)((double)(Timing_Time() - noted) * 0.001);
        if (elapsed < kPassMs)
            CThread::Sleep(kPassMs - elapsed);
    }
}

COggThread::~COggThread() { Quit(); }

bool COggThread::Create(int index, int stride, int count)
{
    if (m_bCreated)
        return true;
    if (!g_pAudioSources || count < 1 || index < 0 || (int64_t)index + (int64_t)stride * (count - 1) >= g_NumSources)
        return false;
    m_pChannels.reset(new (std::nothrow) SOggChannel[(size_t)count]);
    m_pCommands.reset(new (std::nothrow) uint8_t[(size_t)count]());
    if (!m_pChannels || !m_pCommands) {
        CleanUp();
        return false;
    }
    m_channelCount = count;
    for (int k = 0; k < count; ++k) {
        SOggChannel& channel = m_pChannels[(size_t)k];
        const int source = index + k * stride;
        if (!channel.Init(g_pAudioSources[source])) {
            CleanUp();
            return false;
        }
        channel.m_sourceIndex = source;
    }
    m_bQuitRequest = false;
    m_bSuspended = false;
    m_threadIndex = index;
    m_pLock = new Mutex("COggThread");
    m_errors.m_pLock = m_pLock;
    m_pWorker = new CThread;
    if (!m_pWorker->Start(ogg_thread_func, this, 0)) {
        dbg_csol->Output("Error %d creating ogg thread\n", m_pWorker->m_result);
        CleanUp();
        return false;
    }
    m_bCreated = true;
    return true;
}

void COggThread::CleanUp()
{
    delete m_pWorker;
    m_pWorker = nullptr;
    m_pChannels.reset();
    m_pCommands.reset();
    m_channelCount = 0;
    m_errors.m_pLock = nullptr;
    delete m_pLock;
    m_pLock = nullptr;
    m_bCreated = false;
}

void COggThread::Play_Sound(int channel, cAudio_Sound* sound, bool loop, float start, uint32_t listenerMask)
{
    SOggChannel& c = m_pChannels[(size_t)channel];
    m_pLock->Lock();
    c.m_command = (uint8_t)(eOggCmd_Play | (loop ? eOggCmd_Loop : 0));
    if (start > 0.0f) {
        c.m_startTime = start;
        c.m_command |= eOggCmd_Seek;
    } else {
        c.m_startTime = 0.0f;
    }
    c.m_pPendingSound = sound;
    c.m_listenerMask = listenerMask;
    c.m_bActive = true;
    c.m_consumed = 0;
    m_pLock->Unlock();
}

void COggThread::Stop_Sound(int channel)
{
    m_pLock->Lock();
    m_pChannels[(size_t)channel].m_command = eOggCmd_Stop;
    m_pLock->Unlock();
}

void COggThread::Seek_Sound(int channel, float seconds)
{
    SOggChannel& c = m_pChannels[(size_t)channel];
    m_pLock->Lock();
    c.m_command |= eOggCmd_Seek;
    c.m_startTime = seconds;
    m_pLock->Unlock();
}

void COggThread::PauseResume_Sound(int channel, bool pause)
{
    SOggChannel& c = m_pChannels[(size_t)channel];
    m_pLock->Lock();
    if (c.m_command & eOggCmd_Play)
        c.m_command = (uint8_t)(pause ? c.m_command | eOggCmd_Pause : c.m_command & ~eOggCmd_Pause);
    m_pLock->Unlock();
}

void COggThread::Quit()
{
    if (!m_bCreated)
        return;
    m_pLock->Lock();
    m_bQuitRequest = true;
    m_pLock->Unlock();
    m_pWorker->WaitForExit();
    CleanUp();
}

void COggThread::Suspend()
{
    if (!m_bCreated)
        return;
    // A flag left from an earlier suspension must not answer for this one: the worker sets it
    // again at the top of its next pass.
    m_bSuspended = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOggSuspendWaitMs);
    while (!m_bSuspended.load()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            dbg_csol->Output("Ogg thread %d did not suspend\n", m_threadIndex);
            return;
        }
        CThread::Sleep(1);
    }
    dbg_csol->Output("Ogg thread %d suspended\n", m_threadIndex);
}

void COggThread::Tick()
{
    if (m_bCreated)
        m_errors.Flush(m_threadIndex);
}

bool COggThread::IsActive(int channel)
{
    m_pLock->Lock();
    const bool active = m_pChannels[(size_t)channel].m_bActive;
    m_pLock->Unlock();
    return active;
}

bool COggThread::HoldsSound(const cAudio_Sound* sound)
{
    if (!m_bCreated)
        return false;
    bool held = false;
    m_pLock->Lock();
    for (int k = 0; k < m_channelCount && !held; ++k) {
        const SOggChannel& c = m_pChannels[(size_t)k];
        held = c.m_bActive && (c.m_pSound == sound || c.m_pPendingSound == sound);
    }
    if (!held)
        for (int k = 0; k < m_channelCount; ++k) {
            SOggChannel& c = m_pChannels[(size_t)k];
            if (c.m_pSound == sound)
                c.m_pSound = nullptr;
            if (c.m_pPendingSound == sound)
                c.m_pPendingSound = nullptr;
        }
    m_pLock->Unlock();
    return held;
}

bool COggThread::WaitForPass()
{
    return m_bCreated && m_passes.WaitForNext(kOggSuspendWaitMs);
}

bool COggThread::Pass()
{
    const bool suspended = g_bOggSuspendRequest.load();
    m_bSuspended = suspended;
    m_pLock->Lock();
    const bool quit = m_bQuitRequest;
    // NOTE: a suspended worker still takes no commands, but it does see a quit: otherwise a quit
    // while audio is suspended would wait for ever.
    if (!suspended)
        for (int k = 0; k < m_channelCount; ++k) {
            SOggChannel& c = m_pChannels[(size_t)k];
            m_pCommands[(size_t)k] = c.m_command;
            c.m_pSound = c.m_pPendingSound;
            c.m_seekTarget = Trunc((double)c.m_startTime.load() * 1000.0);
            c.m_command = 0;
        }
    m_pLock->Unlock();
    if (quit) {
        m_pLock->Lock();
        for (int k = 0; k < m_channelCount; ++k) {
            SOggChannel& c = m_pChannels[(size_t)k];
            if (c.m_state != eOggState_Idle)
                c.StopChannel(nullptr);
            c.m_bActive = false;
        }
        m_pLock->Unlock();
        return false;
    }
    if (suspended)
        return true;
    for (int k = 0; k < m_channelCount; ++k)
        Serve(m_pChannels[(size_t)k], m_pCommands[(size_t)k]);
    return true;
}

void COggThread::ClearActive(SOggChannel& channel)
{
    m_pLock->Lock();
    channel.m_bActive = false;
    m_pLock->Unlock();
}

void COggThread::Serve(SOggChannel& channel, uint8_t command)
{
    if (command == 0 && channel.m_state == eOggState_Idle)
        return;
    // A stop ends the stream whatever else was asked after it, unless a new play followed.
    const bool play = (command & eOggCmd_Play) != 0;
    const bool stop = (command & eOggCmd_Stop) != 0 && !play;
    if ((stop || play) && channel.m_state != eOggState_Idle)
        channel.StopChannel(stop ? m_pLock : nullptr);
    else if (stop)
        ClearActive(channel);
    if (play)
        StartPlay(channel, command);
    else if ((command & eOggCmd_Seek) && channel.m_state != eOggState_Idle)
        SeekPlaying(channel);
    if (channel.m_state != eOggState_Idle)
        Refill(channel);
}

bool COggThread::QueueFirstBlocks(SOggChannel& channel, bool loop)
{
    channel.m_nextHalf = 0;
    if (channel.DecodeBuffer(m_errors, channel.m_buffers[0], loop) < 1) {
        if (channel.m_state != eOggState_Idle)
            channel.StopChannel(m_pLock);
        else
            ClearActive(channel);
        return false;
    }
    const int second = channel.DecodeBuffer(m_errors, channel.m_buffers[1], loop);
    alSourceQueueBuffers(channel.m_source, second >= 1 ? 2 : 1, channel.m_buffers);
    return true;
}

void COggThread::PlaySource(SOggChannel& channel, bool fresh)
{
    uint32_t mask = 1;
    if (fresh) {
        m_pLock->Lock();
        mask = channel.m_listenerMask;
        m_pLock->Unlock();
    }
    // Played and masked under the mixer's lock, so that no render pass sees the source with
    // another mask, and without touching the context's mask, which the game thread sets for its
    // own plays. A new stream takes the mask of its play; a restart keeps the source's own, which
    // the voice's mask may have changed since.
    ALCGuard guard;
    if (!fresh) {
        const ALsource* source = guard.Source(channel.m_source);
        mask = source ? source->m_listenerMask : mask;
    }
    alSourcePlay(channel.m_source);
    alSourceSetListenerMask(channel.m_source, mask);
}

void COggThread::StartPlay(SOggChannel& channel, uint8_t command)
{
    const int startMs = (command & eOggCmd_Seek) ? channel.m_seekTarget : 0;
    if (!channel.Open(channel.m_pSound, &m_errors)) {
        ClearActive(channel);
        return;
    }
    const bool loop = (command & eOggCmd_Loop) != 0;
    channel.m_state = loop ? eOggState_Looping : eOggState_Once;
    channel.m_consumed = 0;
    alSourcei(channel.m_source, AL_BUFFER, 0);
    ALenum error = alGetError();
    if (error != AL_NO_ERROR)
        m_errors.LogError("AL Error %x detaching buffer", error);
    alSourcei(channel.m_source, AL_LOOPING, 0);
    error = alGetError();
    if (error != AL_NO_ERROR)
        m_errors.LogError("AL Error %x set looping to false", error);
    if (startMs > 0)
        ov_time_seek(channel.m_pDecoder, startMs);
    if (!QueueFirstBlocks(channel, loop))
        return;
    PlaySource(channel, true);
    // A pause asked for before the stream started holds it at its start.
    if (command & eOggCmd_Pause)
        alSourcePause(channel.m_source);
}

void COggThread::SeekPlaying(SOggChannel& channel)
{
    ALint state = 0;
    alGetSourcei(channel.m_source, AL_SOURCE_STATE, &state);
    channel.StopSource();
    channel.m_consumed = 0;
    ov_time_seek(channel.m_pDecoder, channel.m_seekTarget);
    if (!QueueFirstBlocks(channel, channel.m_state == eOggState_Looping))
        return;
    PlaySource(channel, false);
    alSourcef(channel.m_source, AL_SAMPLE_OFFSET, 0.0f);
    if (state == AL_PAUSED)
        alSourcePause(channel.m_source);
}

void COggThread::Refill(SOggChannel& channel)
{
    ALint processed = 0;
    alGetSourcei(channel.m_source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(channel.m_source, 1, &buffer);
        ++channel.m_consumed;
        if (channel.DecodeBuffer(m_errors, buffer, channel.m_state == eOggState_Looping) < 1)
            channel.m_state = eOggState_Draining;
        else
            alSourceQueueBuffers(channel.m_source, 1, &buffer);
    }
    ALint state = 0;
    alGetSourcei(channel.m_source, AL_SOURCE_STATE, &state);
    if (state != AL_STOPPED)
        return;
    if (channel.m_state == eOggState_Draining)
        channel.StopChannel(m_pLock);
    else
        // The queue ran dry before it was refilled.
        PlaySource(channel, false);
}
