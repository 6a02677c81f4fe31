// The mixing core's internals shared by the render pass, the advance and the mixing routines:
// the fixed-point step, the walk of a read position through loops and queues, the dispatch
// table of routines and the mixing buffer.
#pragma once

#include "audio/mixer/ALContext.h"

#include <cstddef>
#include <cstdint>

// Bits of a play position's fraction.
constexpr int kFractionBits = 14;
constexpr uint64_t kFractionMask = (1u << kFractionBits) - 1;
// The largest step: 2^32 frames per output frame, far beyond any pitch a caller can hear.
constexpr float kMaxStep = 70368744177664.0f;  // 2^46

// Read-position step per output frame in 1/16384 frame: buffer rate x pitch / device rate,
// in single precision, truncated; 0 for a rate or pitch of 0 or below, saturating at kMaxStep.
uint64_t ALu_Step(int32_t bufferFrequency, float pitch, int32_t deviceFrequency);

// The buffer a source plays after this one: its successor in the source's own queue.
inline const ALbuffer* ALu_NextInQueue(const ALsource* source, const ALbuffer* buffer)
{
    return buffer->m_pQueuedOn == source ? buffer->m_pQueueNext : nullptr;
}

// Brings a read position inside its buffer before a frame is read: a loop wraps (an empty buffer
// never loops), otherwise the position moves on through the source's queue. False when the
// source has nothing more for this block: its data ran out, or the next buffer has another
// format than the routine reads.
inline bool ALu_Settle(const ALsource* source, const ALbuffer*& buffer, uint64_t& position, int32_t format)
{
    while (position >= buffer->m_frameCount) {
        if (source->m_looping && buffer->m_frameCount > 0) {
            position %= buffer->m_frameCount;
            break;
        }
        position -= buffer->m_frameCount;
        buffer = ALu_NextInQueue(source, buffer);
        if (!buffer || buffer->m_format != format)
            return false;
    }
    return true;
}

// A mixing routine: adds frames output frames of the source's buffer, from its play position, to
// out (interleaved with the device's channels).
typedef void (*ALMixRoutine)(float* out, int frames, ALbuffer* buffer, ALsource* source, ALCdevice_struct* device);

// [device channels][bytes per sample][source channels]; null where no routine exists.
extern ALMixRoutine g_destChannelFuncs[9][9][9];

// The process-wide mixing buffer and its size in bytes.
extern float* g_pMixingBuffer;
extern size_t g_sizeMixingBuffer;
// Makes the mixing buffer hold at least floats floats (it never shrinks); false when it cannot.
// The output device calls it when it opens, so that passes of its block size allocate nothing.
bool ALu_ReserveMixingBuffer(size_t floats);
// Frees the mixing buffer.
void ALu_FreeMixingBuffer();

#define AL_MIX_ROUTINES(Dest)                                                                   \
    void MixMono8BitTo##Dest##Float(float*, int, ALbuffer*, ALsource*, ALCdevice_struct*);      \
    void MixMono16BitTo##Dest##Float(float*, int, ALbuffer*, ALsource*, ALCdevice_struct*);     \
    void MixMonoFloatTo##Dest##Float(float*, int, ALbuffer*, ALsource*, ALCdevice_struct*);     \
    void MixStereo8BitTo##Dest##Float(float*, int, ALbuffer*, ALsource*, ALCdevice_struct*);    \
    void MixStereo16BitTo##Dest##Float(float*, int, ALbuffer*, ALsource*, ALCdevice_struct*);   \
    void MixStereoFloatTo##Dest##Float(float*, int, ALbuffer*, ALsource*, ALCdevice_struct*);
AL_MIX_ROUTINES(Mono)
AL_MIX_ROUTINES(Stereo)
AL_MIX_ROUTINES(71)
#undef AL_MIX_ROUTINES
