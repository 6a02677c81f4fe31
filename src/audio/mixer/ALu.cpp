// The mixing core: the render pass, which mixes every audible source of the current context into
// the device's block, and the advance, which then moves every playing source on by what was
// played and handles loops, queues and the end of play. Both run on the output device's thread
// and hold the context's lock for their whole body; between them other threads may change
// sources.
#include "audio/mixer/ALu.h"

#include "core/Console.h"
#include "core/MemoryManager.h"
#include "core/Timing.h"

#include <cstring>

std::atomic<int64_t> g_mixerTimestamp{0};
std::atomic<int64_t> g_audioTimestamp{0};

float* g_pMixingBuffer = nullptr;
size_t g_sizeMixingBuffer = 0;

namespace {

// The routine table: device channels 1, 2 and 8; 8-bit, 16-bit and float samples; mono and
// stereo sources.
struct SRoutineTable {
    SRoutineTable()
    {
        memset(g_destChannelFuncs, 0, sizeof(g_destChannelFuncs));
#define AL_ROW(Dest, DestChannels)                                      \
    g_destChannelFuncs[DestChannels][1][1] = MixMono8BitTo##Dest##Float;    \
    g_destChannelFuncs[DestChannels][2][1] = MixMono16BitTo##Dest##Float;   \
    g_destChannelFuncs[DestChannels][4][1] = MixMonoFloatTo##Dest##Float;   \
    g_destChannelFuncs[DestChannels][1][2] = MixStereo8BitTo##Dest##Float;  \
    g_destChannelFuncs[DestChannels][2][2] = MixStereo16BitTo##Dest##Float; \
    g_destChannelFuncs[DestChannels][4][2] = MixStereoFloatTo##Dest##Float;
        AL_ROW(Mono, 1)
        AL_ROW(Stereo, 2)
        AL_ROW(71, 8)
#undef AL_ROW
    }
};

bool HasRoutines(int deviceChannels, int bytes)
{
    for (int c = 0; c < 9; ++c)
        if (g_destChannelFuncs[deviceChannels][bytes][c])
            return true;
    return false;
}

bool DeviceHasRoutines(int deviceChannels)
{
    if (deviceChannels < 1 || deviceChannels > 8)
        return false;
    for (int b = 0; b < 9; ++b)
        if (HasRoutines(deviceChannels, b))
            return true;
    return false;
}

// The single-precision value of 0.01: a source at or below it is neither heard nor moved.
bool Loud(const ALsource* source) { return source->m_gain > 0.01f; }

bool Audible(const ALsource* source, const ALCdevice_struct* device)
{
    return source->m_state == AL_PLAYING && source->m_pCurrentBuffer &&
           (source->m_listenerMask & device->m_listenerMask) != 0 && Loud(source);
}

// Where in the block a source starts that was played after the last pass: the time between the
// pass and its alSourcePlay, in frames. 0 for a source already under way.
int64_t StartOffset(const ALsource* source, int64_t mixerTime, int32_t frequency)
{
    if (source->m_playPosition != 0 || mixerTime < 1)
        return 0;
    const __int128 offset = (__int128)(source->m_startTime - mixerTime) * frequency / 1000000;
    return offset > INT64_MAX ? INT64_MAX : offset < INT64_MIN ? INT64_MIN : (int64_t)offset;
}

// The source's speaker gains in the order of the output frame.
void SetChannelGains(ALsource* source, const ALCdevice_struct* device)
{
    memset(source->m_channelGains, 0, sizeof(source->m_channelGains));
    for (int k = 0; k < device->m_numSpeakers && k < kChannelCount; ++k) {
        const int out = device->m_speakerOutput[k];
        if (out >= 0 && out < kMaxOutputChannels)
            source->m_channelGains[out] += source->m_speakerGains[k];
    }
}

void MixSource(ALCcontext_struct* context, ALCdevice_struct* device, ALsource* source, float* mix, int frames,
               int channels, int64_t mixerTime)
{
    ALbuffer* buffer = source->m_pCurrentBuffer;
    const int64_t offset = StartOffset(source, mixerTime, device->m_frequency);
    if (offset >= frames) {
        // Started a whole block or more after the last pass: its turn comes in a later block.
        source->m_framesMixed = kMixedNothing;
        return;
    }
    const int start = offset >= 1 ? (int)offset : 0;
    source->m_framesMixed = start > 0 ? frames - start : kMixedWholeBlock;

    const int sourceChannels = channelsFromFormat(buffer->m_format);
    if (sourceChannels == 1)
        source->calcSourceParams(context, device);
    else
        source->calcNonAttnSourceParams(context, device);
    SetChannelGains(source, device);
    // A buffer never filled holds nothing to hear.
    if (buffer->m_frameCount == 0)
        return;

    const int bytes = bytesFromFormat(buffer->m_format);
    if (bytes < 1 || bytes > 7 || !HasRoutines(channels, bytes)) {
        dbg_csol->Output("no mixing function for %d source bytes\n", bytes);
        return;
    }
    ALMixRoutine routine = sourceChannels >= 1 && sourceChannels <= 8 ? g_destChannelFuncs[channels][bytes][sourceChannels] : nullptr;
    if (!routine) {
        dbg_csol->Output("no mixing function for %d source channels\n", sourceChannels);
        return;
    }
    routine(mix + (size_t)start * channels, frames - start, buffer, source, device);
}

// a x b + c, saturating.
uint64_t MulAdd(uint64_t a, uint64_t b, uint64_t c)
{
    uint64_t product, sum;
    if (__builtin_mul_overflow(a, b, &product) || __builtin_add_overflow(product, c, &sum))
        return UINT64_MAX;
    return sum;
}

void Advance(ALsource* source, int frames, int32_t deviceFrequency)
{
    const int32_t mixed = source->m_framesMixed;
    source->m_framesMixed = kMixedWholeBlock;
    if (mixed == kMixedNothing)
        return;
    ALbuffer* buffer = source->m_pCurrentBuffer;
    const uint64_t n = mixed > 0 ? (uint64_t)mixed : (uint64_t)frames;
    const uint64_t t = MulAdd(ALu_Step(buffer->m_frequency, source->m_effectivePitch, deviceFrequency), n,
                              source->m_playFraction);
    const uint64_t moved = t >> kFractionBits;
    source->m_playPosition = source->m_playPosition > UINT64_MAX - moved ? UINT64_MAX : source->m_playPosition + moved;
    source->m_playFraction = t & kFractionMask;

    while (source->m_playPosition >= buffer->m_frameCount) {
        // An empty buffer never loops: its end has been reached.
        if (source->m_looping && buffer->m_frameCount > 0) {
            source->m_playPosition %= buffer->m_frameCount;
            return;
        }
        if (!source->m_pQueueFirst) {
            source->m_state = AL_STOPPED;
            source->m_playPosition = 0;
            return;
        }
        source->m_playPosition -= buffer->m_frameCount;
        buffer = const_cast<ALbuffer*>(ALu_NextInQueue(source, buffer));
        source->m_pCurrentBuffer = buffer;
        if (source->m_buffersProcessed < source->m_buffersQueued)
            ++source->m_buffersProcessed;
        if (!buffer) {
            source->m_state = AL_STOPPED;
            source->m_playPosition = 0;
            return;
        }
    }
}

} // namespace

ALMixRoutine g_destChannelFuncs[9][9][9];
static SRoutineTable s_routineTable;

uint64_t ALu_Step(int32_t bufferFrequency, float pitch, int32_t deviceFrequency)
{
    const float step = (float)bufferFrequency * pitch / (float)deviceFrequency * 16384.0f;
    if (!(step > 0.0f))
        return 0;
    return step >= kMaxStep ? (uint64_t)kMaxStep : (uint64_t)step;
}

bool ALu_ReserveMixingBuffer(size_t floats)
{
    const size_t bytes = floats * sizeof(float);
    if (g_pMixingBuffer && g_sizeMixingBuffer >= bytes)
        return true;
    ALu_FreeMixingBuffer();
    g_pMixingBuffer = (float*)KZ_ALLOC(bytes, true);
    g_sizeMixingBuffer = g_pMixingBuffer ? bytes : 0;
    return g_pMixingBuffer != nullptr;
}

void ALu_FreeMixingBuffer()
{
    MemoryManager::Free(g_pMixingBuffer);
    g_pMixingBuffer = nullptr;
    g_sizeMixingBuffer = 0;
}

void aluMixData(ALCdevice* device, void* out, int frames)
{
    ALCGuard guard;
    ALCcontext_struct* context = guard.m_pContext;
    if (!context || !device || !out || frames <= 0)
        return;
    const int channels = device->OutputChannels();
    const size_t floats = (size_t)frames * (size_t)(channels > 0 ? channels : 1);
    if (!ALu_ReserveMixingBuffer(floats))
        return;
    float* mix = g_pMixingBuffer;
    memset(mix, 0, floats * sizeof(float));
    if (!DeviceHasRoutines(channels)) {
        dbg_csol->Output("No mixing functions for %d destination channels\n", channels);
        return;
    }

    const int64_t mixerTime = g_mixerTimestamp.load();
    for (ALsource* source = context->m_pFirstSource; source; source = source->m_pNext)
        if (Audible(source, device))
            MixSource(context, device, source, mix, frames, channels, mixerTime);
    memcpy(out, mix, floats * sizeof(float));
    g_mixerTimestamp.store(Timing_Time());
}

void aluAdvanceSource(ALCdevice* device, int frames)
{
    ALCGuard guard;
    ALCcontext_struct* context = guard.m_pContext;
    if (!context || !device)
        return;
    for (ALsource* source = context->m_pFirstSource; source; source = source->m_pNext)
        if (source->m_state == AL_PLAYING && source->m_pCurrentBuffer && Loud(source))
            Advance(source, frames, device->m_frequency);
}
