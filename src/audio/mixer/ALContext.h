// The mixer's records: the context with its listener, its lists of buffers and sources and the
// lock that guards all of them, and the guard through which every operation reaches the current
// context.
#pragma once

#include "audio/mixer/ALCdevice.h"
#include "core/Mutex.h"

#include <cstdint>

struct ALsource;

// Sample data a source plays. The buffer owns its samples (a copy of what alBufferData was given).
struct ALbuffer {
    ALbuffer* m_pNext = nullptr;
    ALbuffer* m_pPrev = nullptr;
    // Links of the one queue the buffer is in, and the source that owns that queue.
    ALbuffer* m_pQueueNext = nullptr;
    ALbuffer* m_pQueuePrev = nullptr;
    ALsource* m_pQueuedOn = nullptr;
    uint8_t* m_pData = nullptr;
    int32_t m_size = 0;
    int32_t m_format = 0;
    int32_t m_frequency = 0;
    uint32_t m_frameCount = 0;
    ALuint m_name = 0;
    char* m_pDebugName = nullptr;  // null reads as "test"
};

// What the render pass leaves for the advance in m_framesMixed.
enum : int32_t {
    // The source was mixed from the start of the block for all of it.
    kMixedWholeBlock = 0,
    // The source starts a whole block or more after the last pass: neither mixed nor moved.
    kMixedNothing = -1,
};

struct ALsource {
    // Speaker gains and effective pitch of a one-channel source: listener space, distance
    // attenuation, cone and doppler.
    void calcSourceParams(ALCcontext_struct* context, ALCdevice_struct* device);
    // The same for a source of more channels: its own position pans it, nothing attenuates it.
    void calcNonAttnSourceParams(ALCcontext_struct* context, ALCdevice_struct* device);

    ALsource* m_pNext = nullptr;  // also chains the free list
    ALsource* m_pPrev = nullptr;
    ALbuffer* m_pQueueFirst = nullptr;
    ALbuffer* m_pQueueLast = nullptr;
    int32_t m_buffersQueued = 0;
    int32_t m_buffersProcessed = 0;
    uint32_t m_listenerMask = 1;
    ALuint m_name = 0;
    int32_t m_state = AL_INITIAL;
    // Gain k belongs to speaker k of the device's ring; the mixing routines read the gains per
    // output channel. Both are worked out by the render pass.
    float m_speakerGains[kChannelCount] = {};
    float m_channelGains[kMaxOutputChannels] = {};
    float m_effectivePitch = 1.0f;
    int64_t m_startTime = 0;
    // Frames of the last block from which the source was mixed onward (kMixedWholeBlock or
    // kMixedNothing otherwise).
    int32_t m_framesMixed = kMixedWholeBlock;
    float m_pitch = 1.0f;
    float m_gain = 1.0f;
    float m_coneOuterGain = 0.0f;
    float m_minGain = 0.0f;
    float m_maxGain = 1.0f;
    float m_coneInnerAngle = 360.0f;
    float m_coneOuterAngle = 360.0f;
    float m_referenceDistance = 1.0f;
    float m_maxDistance = 3.4028235e38f;
    float m_rolloffFactor = 1.0f;
    float m_position[3] = {};
    float m_velocity[3] = {};
    float m_direction[3] = {};
    bool m_relative = false;
    bool m_looping = false;
    int32_t m_distanceModel = AL_INVERSE_DISTANCE_CLAMPED;
    // Frame index into the current buffer and its fraction in 1/16384 frame (64 bits, so that
    // offsets and high pitches cannot wrap).
    uint64_t m_playPosition = 0;
    uint64_t m_playFraction = 0;
    float m_dopplerFactor = 1.0f;
    ALbuffer* m_pCurrentBuffer = nullptr;
    int32_t m_sourceType = AL_UNDETERMINED;
};

struct ALCcontext_struct {
    explicit ALCcontext_struct(ALCdevice_struct* device);
    ~ALCcontext_struct();
    ALCcontext_struct(const ALCcontext_struct&) = delete;
    ALCcontext_struct& operator=(const ALCcontext_struct&) = delete;

    // Records an error code (the latest one wins until alGetError hands it out).
    void SetError(ALenum error) { m_error = error; }
    ALsource* FindSource(ALuint name) const;
    ALbuffer* FindBuffer(ALuint name) const;

    ALenum m_error = AL_NO_ERROR;
    ALenum m_distanceModel = AL_INVERSE_DISTANCE_CLAMPED;
    float m_listenerPosition[3] = {0, 0, 0};
    float m_listenerVelocity[3] = {0, 0, 0};
    float m_listenerUp[3] = {0, 1, 0};
    float m_listenerAt[3] = {0, 0, -1};
    float m_listenerGain = 1.0f;
    float m_dopplerFactor = 1.0f;
    float m_dopplerVelocity = 1.0f;
    float m_speedOfSound = 343.3f;
    uint32_t m_listenerMask = 1;
    Mutex m_mutex;
    ALsource* m_pFirstSource = nullptr;
    ALsource* m_pLastSource = nullptr;
    ALuint m_nextSourceName = 1;
    ALsource* m_pFreeSources = nullptr;
    ALbuffer* m_pFirstBuffer = nullptr;
    ALbuffer* m_pLastBuffer = nullptr;
    ALuint m_nextBufferName = 1;
    ALCdevice_struct* m_pDevice;
};

// Holds the current context's lock for a scope: every operation runs inside one. Without a
// current context m_pContext is null and nothing is locked. While a guard lives, the context it
// holds cannot be destroyed (alcDestroyContext waits for it).
class ALCGuard {
public:
    ALCGuard();
    ~ALCGuard();
    ALCGuard(const ALCGuard&) = delete;
    ALCGuard& operator=(const ALCGuard&) = delete;

    // The held context's source of that name; null without a context or such a source.
    ALsource* Source(ALuint name) const { return m_pContext ? m_pContext->FindSource(name) : nullptr; }

    ALCcontext_struct* m_pContext;
};

// The guard's context for an operation that writes n names; null when there is none, or (with
// AL_INVALID_VALUE recorded) for a negative n or missing names.
ALCcontext_struct* ALC_NamesContext(const ALCGuard& guard, ALsizei n, const ALuint* names);
// Detaches a buffer from every source of the context that plays or queues it.
void ALC_ReleaseBufferUse(ALCcontext_struct* context, ALbuffer* buffer);
// Empties a source's queue (the buffers stay in the context).
void ALC_ClearQueue(ALsource* source);
