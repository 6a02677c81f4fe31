// Sync group workers. Each pass takes the game thread's requests (read and cleared together, and
// acted on in the order start, stop, refill, pause, resume, all against the source state read
// before the start), then refills every buffer the group's source has finished with the next mixed
// block. Each layer is realigned to the group position modulo its own length before its block is
// decoded, so shorter layers repeat at their own length and silent layers, never decoded, rejoin
// in step. A worker never prints: its errors wait in its text for the game thread's tick.

#include "audio/OggSyncThread.h"

#include "audio/AudioSound.h"
#include "audio/OggAudio.h"
#include "audio/OggThread.h"
#include "audio/mixer/AL.h"
#include "core/Console.h"
#include "core/Mutex.h"
#include "core/TextHelpers.h"
#include "core/Timing.h"
#include "render/GraphicsPerf.h"

#include <tremor/ivorbisfile.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Milliseconds of one worker pass, slept out when the work took less.
constexpr int kPassMs = 16;
// The mix block: two halves and room to put the first on a 128-byte boundary.
constexpr size_t kMixBlockBytes = 2 * kOggBlockBytes + 127;
// Below this gain a layer is silent: not decoded.
constexpr float kAudibleGain = 0.01f;

// These values index the request flags: Request sets one by its value, and Pass tests its own copy
// by the same value.
enum { eStart, eStop, ePause, eResume };

// The sound's gain, which the game thread may change while the worker mixes.
float SoundGain(const cAudio_Sound* sound)
{
    // The relaxed load gives a whole value, old or new, but orders nothing else. Two calls in one
    // pass may therefore return different gains.
    float gain = 0.0f;
    __atomic_load(&sound->m_gain, &gain, __ATOMIC_RELAXED);
    return gain;
}

// Limits a mixed sample to the range -32767 to 32767 and drops the fraction: 40000 becomes 32767
// and 12.9 becomes 12. Without the limits, converting an out-of-range float to int16_t would be
// undefined.
int16_t Saturate(float value)
{
    // NaN falls to the low end.
    if (!(value > -32767.0f))
        return -32767;
    return value < 32767.0f ? (int16_t)value : 32767;
}

} // namespace

void* ogg_sync_thread_func(void* thread)
{
    COggSyncThread* group = static_cast<COggSyncThread*>(static_cast<CThread*>(thread)->m_pArgument);
    for (;;) {
        const int64_t noted = Timing_Time();
        group->m_passes.Begin();
        bool wait = true;
        const bool goOn = group->Pass(wait);
        // The pass is counted as ended before the exit is acted on, so the last pass also wakes
        // threads waiting in WaitForPass.
        group->m_passes.End();
        if (!goOn)
            return nullptr;
        // The factor turns the clock difference into milliseconds. A difference of 5400 gives 5,
        // so the worker sleeps 11 ms, and a pass of 16 ms or more is followed by no sleep.
        const int elapsed = (int)((double)(Timing_Time() - noted) * 0.001);
        if (wait && elapsed < kPassMs)
            CThread::Sleep(kPassMs - elapsed);
    }
}

COggSyncThread::~COggSyncThread() { Quit(); }

bool COggSyncThread::Create(int index, int count, bool loop)
{
    // A second call leaves the running group as it is: its index, channel count and loop setting
    // are not replaced by the new arguments.
    if (m_bCreated)
        return true;
    m_groupIndex = index;
    m_bLoop = loop;
    m_bQuit = m_bDestroyRequest = m_bPlaying = false;
    memset(m_requests, 0, sizeof(m_requests));
    m_assigned = 0;
    m_sampleCounter = 0;
    m_position = 0;
    m_fails = 0;
    if (count < 1)
        return false;
    m_pChannels.reset(new (std::nothrow) SOggChannel[(size_t)count]);
    m_pMixBlock = (uint8_t*)malloc(kMixBlockBytes);
    // CleanUp copes with a half-built group, because members not made yet are still null or 0. The
    // failure paths below rely on this too.
    if (!m_pChannels || !m_pMixBlock) {
        CleanUp();
        return false;
    }
    m_channelCount = count;
    // Moves up to the next multiple of 128. An address with remainder 40 skips 88 bytes; with
    // remainder 0 the outer modulo turns 128 into 0. The skip is at most 127, the spare room in
    // the block.
    uint8_t* first = m_pMixBlock + ((128 - (uintptr_t)m_pMixBlock % 128) % 128);
    m_pHalves[0] = reinterpret_cast<int16_t*>(first);
    m_pHalves[1] = reinterpret_cast<int16_t*>(first + kOggBlockBytes);
    alGenSources(1, &m_source);
    alSourcef(m_source, AL_GAIN, 0.0f);
    alGenBuffers(2, m_buffers);
    m_currentHalf = 0;
    // A group's channels play through the group's source, not one of their own.
    for (int k = 0; k < count; ++k)
        if (!m_pChannels[(size_t)k].Init(0)) {
            CleanUp();
            return false;
        }
    m_pLock = new Mutex("COggSyncThread");
    m_errors.m_pLock = m_pLock;
    m_pWorker = new CThread;
    // The worker may begin its first pass before Start returns, so the lock, channels, buffers and
    // source must all be ready by this point.
    if (!m_pWorker->Start(ogg_sync_thread_func, this, 0)) {
        dbg_csol->Output("Error %d creating ogg thread\n", m_pWorker->m_result);
        CleanUp();
        return false;
    }
    m_bCreated = true;
    return true;
}

// Runs with no worker active: either Create failed before one was running, or Quit has already
// waited for its exit. That is why it takes no lock while it frees what the worker used.
void COggSyncThread::CleanUp()
{
    delete m_pWorker;
    m_pWorker = nullptr;
    m_pChannels.reset();
    m_channelCount = 0;
    free(m_pMixBlock);
    m_pMixBlock = nullptr;
    m_pHalves[0] = m_pHalves[1] = nullptr;
    if (m_source) {
        alSourceStop(m_source);
        // Setting buffer 0 on the stopped source releases its whole queue. OpenAL refuses to
        // delete buffers that a source still holds, so this comes before alDeleteBuffers.
        alSourcei(m_source, AL_BUFFER, 0);
        alDeleteSources(1, &m_source);
    }
    if (m_buffers[0] || m_buffers[1])
        alDeleteBuffers(2, m_buffers);
    m_source = 0;
    m_buffers[0] = m_buffers[1] = 0;
    // The error text borrows the lock, so its pointer is cleared before the lock is deleted.
    m_errors.m_pLock = nullptr;
    delete m_pLock;
    m_pLock = nullptr;
    m_bCreated = false;
}

int COggSyncThread::Play_Sound(cAudio_Sound* sound, bool loop, float start, uint32_t listenerMask)
{
    if (!m_bCreated)
        return 0;
    // With m_bAutoAssign each call takes the next channel, otherwise channel 0 is set again. The
    // counter also moves for refused sounds: in a group of three, the fourth call returns 3 and
    // stores nothing.
    const int channel = m_bAutoAssign ? m_assigned++ : 0;
    if (channel >= m_channelCount) {
        dbg_csol->Output("Too many sounds added to sync group, not adding this one.\n");
        return channel;
    }
    SOggChannel& c = m_pChannels[(size_t)channel];
    // The sound and its settings change under one hold, so the worker never copies half a request.
    // It takes the sound over at its next unsuspended pass but opens the stream only in Start.
    m_pLock->Lock();
    c.m_command = (uint8_t)(eOggCmd_Play | (loop ? eOggCmd_Loop : 0));
    c.m_startTime = start;
    c.m_pPendingSound = sound;
    c.m_listenerMask = listenerMask;
    c.m_bActive = true;
    c.m_consumed = 0;
    m_pLock->Unlock();
    return channel;
}

void COggSyncThread::Request(int request)
{
    if (!m_bCreated || (request == eStart && m_assigned == 0))
        return;
    m_pLock->Lock();
    m_requests[request] = true;
    // m_bPlaying records the last start or stop asked for, not the state of the source. Pausing
    // leaves it true, and IsPlaying returns it unchanged.
    if (request == eStart || request == eStop)
        m_bPlaying = request == eStart;
    m_pLock->Unlock();
}

void COggSyncThread::StartSyncGroup() { Request(eStart); }
void COggSyncThread::StopSyncGroup() { Request(eStop); }
void COggSyncThread::PauseSyncGroup() { Request(ePause); }
void COggSyncThread::ResumeSyncGroup() { Request(eResume); }

void COggSyncThread::Quit()
{
    if (!m_bCreated)
        return;
    m_pLock->Lock();
    m_bDestroyRequest = true;
    m_pLock->Unlock();
    // The wait is made with the lock released, because the worker needs it to see the request and
    // to finish its last pass. The flush follows so that the last errors are printed while the
    // lock still exists.
    m_pWorker->WaitForExit();
    m_errors.Flush(m_groupIndex);
    CleanUp();
}

bool COggSyncThread::Tick()
{
    if (!m_bCreated)
        return false;
    m_errors.Flush(m_groupIndex);
    m_pLock->Lock();
    // The worker sets m_bQuit when a start fails. A true result reports that the group has ended
    // itself; its thread and memory remain until Quit.
    const bool quit = m_bQuit;
    m_pLock->Unlock();
    return quit;
}

bool COggSyncThread::IsPlaying()
{
    if (!m_bCreated)
        return false;
    m_pLock->Lock();
    const bool playing = m_bPlaying;
    m_pLock->Unlock();
    return playing;
}

float COggSyncThread::TrackPosition()
{
    if (!m_bCreated)
        return -1.0f;
    m_pLock->Lock();
    cAudio_Sound* first = m_pChannels[0].m_pPendingSound;
    m_pLock->Unlock();
    int rate = 44100;
    if (first) {
        // The sound information is read after the lock is released, since it may open and parse a
        // file and would hold up the worker meanwhile.
        if (first->m_sampleRate == 0)
            g_OggAudio.CalcSoundInfo(first);
        rate = first->m_sampleRate > 0 ? first->m_sampleRate : 44100;
    }
    ALint offset = 0;
    alGetSourcei(m_source, AL_SAMPLE_OFFSET, &offset);
    return (float)((double)(m_sampleCounter.load() + offset) / (double)rate);
}

bool COggSyncThread::HoldsSound(const cAudio_Sound* sound)
{
    if (!m_bCreated)
        return false;
    bool held = false;
    m_pLock->Lock();
    // Both pointers are tested because they differ between a Play_Sound and the worker's next
    // pass: the old sound may still be in use while the new one waits.
    for (int k = 0; k < m_channelCount && !held; ++k)
        held = m_pChannels[(size_t)k].m_pPendingSound == sound || m_pChannels[(size_t)k].m_pSound == sound;
    m_pLock->Unlock();
    return held;
}

bool COggSyncThread::WaitForPass()
{
    return m_bCreated && m_passes.WaitForNext(kOggSuspendWaitMs);
}

bool COggSyncThread::Pass(bool& wait)
{
    wait = true;
    // Read once, so that the whole pass acts on a single value even if the request changes midway.
    const bool suspended = g_bOggSuspendRequest.load();
    m_bSuspended = suspended;
    bool requests[4] = {};
    m_pLock->Lock();
    const bool quit = m_bQuit || m_bDestroyRequest;
    // NOTE: a suspended group takes no requests but does see a quit: a quit while audio is
    // suspended would otherwise wait for ever.
    if (!suspended) {
        // Copying and clearing under one hold means a request made during this pass waits for the
        // next one. While suspended, requests stay in m_requests and are acted on after the
        // suspension ends.
        memcpy(requests, m_requests, sizeof(requests));
        memset(m_requests, 0, sizeof(m_requests));
        for (int k = 0; k < m_channelCount; ++k) {
            SOggChannel& c = m_pChannels[(size_t)k];
            c.m_pSound = c.m_pPendingSound;
            c.m_seekTarget = Trunc((double)c.m_startTime.load() * 1000.0);
            c.m_command = 0;
        }
    }
    m_pLock->Unlock();
    if (quit) {
        StopSource();
        m_pLock->Lock();
        for (int k = 0; k < m_channelCount; ++k) {
            SOggChannel& c = m_pChannels[(size_t)k];
            if (c.m_state != eOggState_Idle)
                c.Close();
            c.m_state = eOggState_Idle;
            c.m_consumed = 0;
            c.m_bActive = false;
        }
        m_pLock->Unlock();
        return false;
    }
    if (suspended)
        return true;

    ALint state = 0;
    // A start does not refresh this value. After one from AL_INITIAL, the refill and the pause and
    // resume tests below are passed over, as both buffers were queued a moment ago.
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    if (requests[eStart]) {
        if (state == AL_PLAYING) {
            m_errors.LogError("OggSyncThread already playing, ignoring new play request\n");
            // This pass returns before the refill, so the sleep is skipped and the next pass can
            // refill the playing source at once.
            wait = false;
            return true;
        }
        if (!Start(state)) {
            m_pLock->Lock();
            // The next pass follows without a sleep, takes the quit branch above and closes
            // whatever Start had opened. Tick then reports the end to the game thread.
            m_bQuit = true;
            m_pLock->Unlock();
            wait = false;
            return true;
        }
    }
    if (requests[eStop]) {
        StopSource();
        // With no layers in use, later passes do not take the stopped source for one that has run
        // dry and start it again.
        m_inUse = 0;
    }
    // A source that stopped while layers are in use has played both buffers before a pass could
    // refill them. OpenAL does not restart it when buffers are queued, so it is played again below
    // and counted in m_fails.
    const bool dry = state == AL_STOPPED && m_inUse > 0;
    if (state == AL_PLAYING || dry) {
        ALint processed = 0;
        alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
        for (ALint i = 0; i < processed; ++i) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(m_source, 1, &buffer);
            // Layers are added onto the half, so the previous block must be cleared first. If no
            // layer is audible, the block stays silent and the group position still advances.
            memset(m_pHalves[m_currentHalf], 0, kOggBlockBytes);
            // Mixing comes before FillBuffer, which hands over the current half, switches to the
            // other one and advances the position the layers are aligned to.
            UpdateStreams();
            FillBuffer(buffer);
            m_sampleCounter = m_position;
            alSourceQueueBuffers(m_source, 1, &buffer);
        }
        if (dry) {
            alSourcePlay(m_source);
            ++m_fails;
        }
    }
    if (requests[ePause] && state == AL_PLAYING)
        alSourcePause(m_source);
    if (requests[eResume] && state == AL_PAUSED)
        alSourcePlay(m_source);
    return true;
}

void COggSyncThread::StopSource() { Ogg_StopAndUnqueue(m_source); }

// Clearing m_bActive makes UpdateStreams skip the layer until the next Start opens it again. The
// sound pointer stays, so that start can find it.
void COggSyncThread::EndChannel(SOggChannel& channel)
{
    channel.Close();
    channel.m_state = eOggState_Idle;
    channel.m_consumed = 0;
    m_pLock->Lock();
    channel.m_bActive = false;
    m_pLock->Unlock();
}

bool COggSyncThread::Start(int state)
{
    // A paused or dry source still holds its buffers: they are taken back before being filled
    // and queued anew.
    if (state != AL_INITIAL)
        StopSource();
    memset(m_pHalves[0], 0, 2 * kOggBlockBytes);
    m_position = 0;
    m_inUse = 0;
    // m_inUse is one past the highest channel with a sound, so gaps are allowed: sounds on
    // channels 0 and 2 give 3, and channel 1 is skipped in the loops.
    for (int k = 0; k < m_channelCount; ++k)
        if (m_pChannels[(size_t)k].m_pSound)
            m_inUse = k + 1;
    m_currentHalf = 0;
    for (int k = 0; k < m_inUse; ++k) {
        SOggChannel& c = m_pChannels[(size_t)k];
        if (!c.m_pSound)
            continue;
        if (c.IsOpen())
            c.Close();
        // Taking the present gain as the starting one keeps the first block from fading in from an
        // old value.
        c.m_gain = SoundGain(c.m_pSound);
        if (!c.Open(c.m_pSound, nullptr)) {
            m_errors.LogError("failed to open stream file!");
            return false;
        }
        c.m_state = eOggState_Looping;
        c.m_consumed = 0;
        c.m_length = ov_pcm_total(c.m_pDecoder, -1);
        c.m_nextHalf = 0;
        // Every start replays every assigned layer, also one that had ended.
        m_pLock->Lock();
        c.m_bActive = true;
        m_pLock->Unlock();
        // The first block goes into half 0 here. A silent layer is left open but undecoded, and
        // UpdateStreams seeks it into step once it becomes audible.
        if (c.m_gain >= kAudibleGain && DecodeAndMix(c, true) < 1)
            EndChannel(c);
    }
    // Channel 0 sets the format and rate of the whole mix. Samples are added without conversion,
    // so the other layers need the same channel count and rate. A stereo block holds 4096 frames,
    // a mono one 8192.
    const SOggChannel& first = m_pChannels[0];
    const int channels = first.m_streamChannels == 1 ? 1 : 2;
    m_format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    m_rate = first.m_streamRate > 0 ? first.m_streamRate : 44100;
    m_frames = kOggBlockBytes / (2 * channels);
    // Handing over half 0 switches to half 1 and moves the position on by one block, which is
    // where UpdateStreams then mixes the second. In stereo the position ends at 8192.
    FillBuffer(m_buffers[0]);
    UpdateStreams();
    FillBuffer(m_buffers[1]);
    alSourceQueueBuffers(m_source, 2, m_buffers);
    m_sampleCounter = m_position;
    alSourcePlay(m_source);
    alSourcef(m_source, AL_GAIN, 1.0f);
    m_currentHalf = 0;
    return true;
}

// Hands over the full half even when the layers filled less of it. The rest is silence, so each
// block moves the group on by the same number of frames.
void COggSyncThread::FillBuffer(unsigned buffer)
{
    alBufferData(buffer, m_format, m_pHalves[m_currentHalf], kOggBlockBytes, m_rate);
    m_currentHalf ^= 1;
    m_position += m_frames;
}

void COggSyncThread::UpdateStreams()
{
    for (int k = 0; k < m_inUse; ++k) {
        SOggChannel& c = m_pChannels[(size_t)k];
        if (!c.m_bActive.load() || !c.m_pSound || !c.IsOpen() || c.m_length <= 0)
            continue;
        // Both gains must be low before a layer is skipped. One dropping from 0.5 to 0 is decoded
        // for one more block to fade out, and one rising from 0 is decoded at once to fade in.
        if (c.m_gain < kAudibleGain && SoundGain(c.m_pSound) < kAudibleGain)
            continue;
        // With a length of 10000 and 4096-frame blocks, the block at 8192 takes 1808 frames and
        // then 2288 after the rewind. The next target is 12288 % 10000 = 2288, where the decoder
        // already stands, so no seek is needed.
        const int64_t target = m_position % c.m_length;
        ++c.m_consumed;
        if (ov_pcm_tell(c.m_pDecoder) != target)
            ov_pcm_seek(c.m_pDecoder, target);
        if (DecodeAndMix(c, m_bLoop) < 1 || c.m_state == eOggState_Draining)
            EndChannel(c);
    }
}

int COggSyncThread::DecodeAndMix(SOggChannel& channel, bool loop)
{
    const int n = channel.FillHalf(m_errors, loop);
    // FillHalf returns bytes, and one sample needs two. With less than that, nothing is mixed and
    // the layer keeps its old gain.
    if (n >= 2) {
        const int16_t* source = reinterpret_cast<const int16_t*>(channel.m_pHalves[channel.m_nextHalf]);
        int16_t* mix = m_pHalves[m_currentHalf];
        const int count = n / 2;
        const float from = channel.m_gain;
        const float to = SoundGain(channel.m_pSound);
        if (from == to) {
            for (int i = 0; i < count; ++i)
                mix[i] = Saturate((float)source[i] * from + (float)mix[i]);
        } else {
            // A changed gain moves linearly across the block.
            const float change = to - from;
            // From 0.2 to 1.0 over 8192 samples, sample 4096 gets 0.6. The last sample stops one
            // step short of the new gain, which the next block then starts from.
            for (int i = 0; i < count; ++i)
                mix[i] = Saturate((float)source[i] * (from + change * (float)i / (float)count) + (float)mix[i]);
        }
        channel.m_gain = to;
    }
    channel.m_nextHalf ^= 1;
    return n;
}

void COggSyncThread::DrawDebug(float y)
{
    if (!m_bCreated)
        return;
    constexpr uint32_t kOutline = 0xFF000000;
    constexpr uint32_t kWhite = 0xFFFFFFFF;
    constexpr uint32_t kRed = 0xFF0000FF;
    const float h = GraphicsPerf::ms_heightFont;
    m_pLock->Lock();
    // The pointers are copied under the lock and drawn after it is released, so that reading sound
    // information and drawing do not hold up the worker.
    std::unique_ptr<cAudio_Sound*[]> sounds(new cAudio_Sound*[(size_t)m_channelCount]);
    for (int k = 0; k < m_channelCount; ++k)
        sounds[(size_t)k] = m_pChannels[(size_t)k].m_pPendingSound;
    m_pLock->Unlock();
    auto infoOf = [](cAudio_Sound* sound) {
        if (sound && sound->m_sampleRate == 0)
            g_OggAudio.CalcSoundInfo(sound);
    };

    ALint queued = 0, offset = 0, state = 0;
    alGetSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(m_source, AL_SAMPLE_OFFSET, &offset);
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    infoOf(sounds[0]);
    const int firstChannels = sounds[0] ? sounds[0]->m_channels : 1;
    for (ALint i = 0; i < queued; ++i) {
        GraphicsPerf::RenderRectangle(10.0f + 105.0f * (float)i, y, 100.0f, h, kWhite);
        // The factor is 100 pixels over the 8192 samples of a block. In stereo, offset 2048 gives
        // 2 * 2048 * 0.01220703125 = 50, the middle of the first rectangle.
        if (i == 0)
            GraphicsPerf::RenderRectangle(10.0f + (float)firstChannels * 0.01220703125f * (float)offset, y, 1.0f, h,
                                          kRed);
    }
    GraphicsPerf::oprintf(10, y, kOutline, kWhite, "%d buffers queued", (int)queued);

    y += 2 * h;
    const int64_t position = m_sampleCounter.load();
    // m_assigned also counts refused sounds, so it is limited to the channels that exist and have
    // an entry in sounds.
    const int lines = m_assigned < m_channelCount ? m_assigned : m_channelCount;
    for (int k = 0; k < lines; ++k, y += h) {
        cAudio_Sound* sound = sounds[(size_t)k];
        infoOf(sound);
        // The stream's total comes from the sound's own information: the worker's decoder is
        // never read from this thread.
        const int64_t length = sound ? sound->m_sampleCount : 0;
        const bool listed = state == AL_PLAYING || state == AL_PAUSED || state == AL_STOPPED;
        // Green or red for the gain shows only while the source plays; each other state below
        // replaces it with its own colour.
        uint32_t colour = sound && SoundGain(sound) > kAudibleGain ? 0xFF00FF00 : kRed;
        if (state == AL_INITIAL)
            colour = 0xFF00FFFF;
        else if (state == AL_PAUSED)
            colour = 0xFFFF0000;
        else if (state == AL_STOPPED)
            colour = 0xFFFF00FF;
        GraphicsPerf::oprintf(10, y, kOutline, colour, "Channel %d : %s : %lld bytes %d channels %d hz synclen %lld (%lld)",
                              k, sound ? COggAudio::SoundName(sound) : "NULL", (long long)(listed ? length : 0),
                              sound ? sound->m_channels : 1, sound ? sound->m_sampleRate : 44100, (long long)length,
                              (long long)(length > 0 ? position % length : 0));
    }
}
