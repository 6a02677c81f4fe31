// The loop every mixing routine shares: nearest-frame reads with no interpolation, one
// fixed-point add and shift per output frame, and the end of the buffer tested before each read.
// The routines differ in the sample conversion and in how a frame's samples reach the output.
#pragma once

#include "audio/mixer/ALu.h"

namespace mix {

inline float ToFloat(uint8_t v) { return (float)((int)v - 128) / 128.0f; }
inline float ToFloat(int16_t v) { return (float)v / 32768.0f; }
inline float ToFloat(float v) { return v; }

// Adds one source frame (SourceChannels samples) to one output frame, with the source's gains
// per output channel.
template <int SourceChannels, int DestChannels>
inline void Contribute(float* out, const float* g, const float* s);

template <>
inline void Contribute<1, 1>(float* out, const float* g, const float* s)
{
    out[0] += g[0] * s[0];
}

template <>
inline void Contribute<1, 2>(float* out, const float* g, const float* s)
{
    out[0] += g[0] * s[0];
    out[1] += g[1] * s[0];
}

template <>
inline void Contribute<1, 8>(float* out, const float* g, const float* s)
{
    for (int k = 0; k < 8; ++k)
        out[k] += g[k] * s[0];
}

template <>
inline void Contribute<2, 1>(float* out, const float* g, const float* s)
{
    out[0] += g[0] * s[0] + g[0] * s[1];
}

template <>
inline void Contribute<2, 2>(float* out, const float* g, const float* s)
{
    out[0] += g[0] * s[0];
    out[1] += g[1] * s[1];
}

// Left samples to the left channels, right to the right ones, their middle to the centre and LFE.
template <>
inline void Contribute<2, 8>(float* out, const float* g, const float* s)
{
    const float mid = (s[0] + s[1]) / 2.0f;
    out[0] += g[0] * s[0];
    out[1] += g[1] * s[1];
    out[2] += g[2] * mid;
    out[3] += g[3] * mid;
    out[4] += g[4] * s[0];
    out[5] += g[5] * s[1];
    out[6] += g[6] * s[0];
    out[7] += g[7] * s[1];
}

template <typename Sample, int SourceChannels, int DestChannels>
void MixFrames(float* out, int frames, ALbuffer* buffer, ALsource* source, ALCdevice_struct* device)
{
    if (frames <= 0)
        return;
    // The source itself is moved only by the advance: work on copies.
    uint64_t position = source->m_playPosition;
    uint64_t fraction = source->m_playFraction;
    const uint64_t step = ALu_Step(buffer->m_frequency, source->m_effectivePitch, device->m_frequency);
    const int32_t format = buffer->m_format;
    const float* gains = source->m_channelGains;
    const ALbuffer* b = buffer;
    for (int i = 0; i < frames; ++i, out += DestChannels) {
        if (!ALu_Settle(source, b, position, format))
            return;
        const Sample* frame = reinterpret_cast<const Sample*>(b->m_pData) + position * SourceChannels;
        float samples[SourceChannels];
        for (int c = 0; c < SourceChannels; ++c)
            samples[c] = ToFloat(frame[c]);
        Contribute<SourceChannels, DestChannels>(out, gains, samples);
        fraction += step;
        position += fraction >> kFractionBits;
        fraction &= kFractionMask;
    }
}

} // namespace mix

// Defines the six routines of one destination layout.
#define AL_DEFINE_MIX_ROUTINES(Dest, DestChannels)                                                         \
    void MixMono8BitTo##Dest##Float(float* o, int n, ALbuffer* b, ALsource* s, ALCdevice_struct* d)      \
    {                                                                                                      \
        mix::MixFrames<uint8_t, 1, DestChannels>(o, n, b, s, d);                                           \
    }                                                                                                      \
    void MixMono16BitTo##Dest##Float(float* o, int n, ALbuffer* b, ALsource* s, ALCdevice_struct* d)     \
    {                                                                                                      \
        mix::MixFrames<int16_t, 1, DestChannels>(o, n, b, s, d);                                           \
    }                                                                                                      \
    void MixMonoFloatTo##Dest##Float(float* o, int n, ALbuffer* b, ALsource* s, ALCdevice_struct* d)     \
    {                                                                                                      \
        mix::MixFrames<float, 1, DestChannels>(o, n, b, s, d);                                             \
    }                                                                                                      \
    void MixStereo8BitTo##Dest##Float(float* o, int n, ALbuffer* b, ALsource* s, ALCdevice_struct* d)    \
    {                                                                                                      \
        mix::MixFrames<uint8_t, 2, DestChannels>(o, n, b, s, d);                                           \
    }                                                                                                      \
    void MixStereo16BitTo##Dest##Float(float* o, int n, ALbuffer* b, ALsource* s, ALCdevice_struct* d)   \
    {                                                                                                      \
        mix::MixFrames<int16_t, 2, DestChannels>(o, n, b, s, d);                                           \
    }                                                                                                      \
    void MixStereoFloatTo##Dest##Float(float* o, int n, ALbuffer* b, ALsource* s, ALCdevice_struct* d)   \
    {                                                                                                      \
        mix::MixFrames<float, 2, DestChannels>(o, n, b, s, d);                                             \
    }
