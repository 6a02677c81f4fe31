// The capture device's portable half: the ring the platform's capture thread fills, the
// conversion to the requested rate, and the capture calls of the mixer's interface. Reading
// folds each output window of the input into one sample, v = (v + x) >> 1 over the window in
// order, so later input weighs more; integer arithmetic only, in the preallocated scratch block.
#include "audio/mixer/ALCcapture.h"

#include "core/Console.h"
#include "core/MemoryManager.h"
#include "core/RingBuffer.h"

#include <algorithm>
#include <cstring>

ALCdevice_capture* ALCdevice_capture::s_captureDevice = nullptr;

namespace {

// The ring holds 32 seconds of input: 32 scratch blocks.
constexpr uint32_t kRingBlocks = 32;

} // namespace

ALCdevice_capture::~ALCdevice_capture()
{
    // The subclass has closed its input already: only memory is left to free.
    delete m_pRingBuffer;
    MemoryManager::Free(m_pScratch);
}

ALCdevice_capture* ALCdevice_capture::GetCaptureDevice()
{
    if (!s_captureDevice)
        s_captureDevice = ALC_CreateCaptureDevice();
    return s_captureDevice;
}

void ALCdevice_capture::openRecording(int frequency, int frames)
{
    if (frequency <= 0)
        return;
    const int rate = OpenInput(frames);
    if (rate <= 0) {
        closeRecording();
        return;
    }
    m_rateRatio = (float)((double)rate / (double)frequency);
    m_requestedFrames = frames;
    m_frequency = frequency;
    m_hardwareRate = rate;
    const uint32_t bytes = 2u * (uint32_t)rate;
    m_pScratch = static_cast<int16_t*>(KZ_ALLOC(bytes, true));
    m_scratchSamples = m_pScratch ? rate : 0;
    if (m_pScratch)
        m_pRingBuffer = new KZRingBuffer(kRingBlocks * bytes);
    if (!m_pRingBuffer || m_pRingBuffer->m_size == 0)
        closeRecording();
}

void ALCdevice_capture::closeRecording()
{
    if (m_recording.load())
        stopRecording();
    // The input is closed first: once it is, no capture thread writes into the ring.
    if (InputOpen())
        CloseInput();
    delete m_pRingBuffer;
    m_pRingBuffer = nullptr;
    MemoryManager::Free(m_pScratch);
    m_pScratch = nullptr;
    m_scratchSamples = 0;
}

void ALCdevice_capture::startRecording()
{
    closeRecording();
    openRecording(kCaptureRate, kCaptureFrames);
    m_recording.store(true);
    if (InputOpen())
        StartInput();
}

void ALCdevice_capture::stopRecording()
{
    m_recording.store(false);
    if (InputOpen())
        StopInput();
}

void ALCdevice_capture::StoreInput(const void* bytes, int count)
{
    if (m_recording.load() && m_pRingBuffer)
        m_pRingBuffer->Write(bytes, count);
}

int ALCdevice_capture::getRecordingDataLen()
{
    if (!m_pRingBuffer)
        return 0;
    return (int)((float)m_pRingBuffer->LengthUsed() / (2.0f * m_rateRatio));
}

void ALCdevice_capture::getRecordingData(void* out, int n)
{
    if (!m_pRingBuffer || !m_pScratch || !out || n <= 0)
        return;
    int16_t* dst = static_cast<int16_t*>(out);
    // The input samples this request takes from the ring (single precision, as the count of
    // available samples is worked out).
    int64_t toRead = (int64_t)(2.0f * ((float)n * m_rateRatio)) / 2;
    const uint64_t step = (uint64_t)(m_rateRatio * 16384.0f);
    // The scratch block holds input samples [base, base + have); the rest read as 0.
    int64_t base = 0, have = 0;
    // Starts the block at input sample from, keeping what it holds from there on.
    auto slice = [&](int64_t from) {
        const int64_t keep = std::max<int64_t>(0, base + have - from);
        if (keep > 0)
            memmove(m_pScratch, m_pScratch + (from - base), (size_t)keep * 2);
        base = from;
        have = keep;
        const int64_t take = std::min<int64_t>(m_scratchSamples - have, toRead);
        if (take <= 0)
            return;
        const int got = m_pRingBuffer->Read(m_pScratch + have, (int)(take * 2)) / 2;
        have += got;
        // Once the ring runs short the rest of the request is silence.
        toRead = got < take ? 0 : toRead - take;
    };
    auto sample = [&](int64_t k) -> int32_t { return k - base < have ? m_pScratch[k - base] : 0; };

    slice(0);
    int64_t pos = 0;
    // 64 bits: a long request must not wrap the window ends back to the start.
    uint64_t acc = 0;
    for (int i = 0; i < n; ++i) {
        const int64_t end = (int64_t)(acc >> 14);
        if (std::max(end, pos + 1) > base + m_scratchSamples)
            slice(pos);
        int32_t v = sample(pos);
        for (; pos < end; ++pos)
            v = (v + sample(pos)) >> 1;
        dst[i] = (int16_t)v;
        acc += step;
    }
    // The input after the last window is taken from the ring too.
    while (toRead > 0) {
        const int64_t take = std::min<int64_t>(m_scratchSamples, toRead);
        const int got = m_pRingBuffer->Read(m_pScratch, (int)(take * 2)) / 2;
        toRead = got < take ? 0 : toRead - take;
    }
}

extern "C" {

ALCdevice* alcCaptureOpenDevice(const ALCchar*, ALCuint, ALCenum, ALCsizei)
{
    // The input is opened by start; the arguments are those every caller gives.
    return ALCdevice_capture::GetCaptureDevice();
}

ALCboolean alcCaptureCloseDevice(ALCdevice* device)
{
    if (device) {
        device->stopRecording();
        device->closeRecording();
    }
    return ALC_TRUE;
}

void alcCaptureStart(ALCdevice* device)
{
    if (device)
        device->startRecording();
}

void alcCaptureStop(ALCdevice* device)
{
    if (device)
        device->stopRecording();
}

void alcCaptureSamples(ALCdevice* device, ALCvoid* buffer, ALCsizei samples)
{
    if (device)
        device->getRecordingData(buffer, samples);
}

void alcGetIntegerv(ALCdevice* device, ALCenum param, ALCsizei size, ALCint* values)
{
    if (param != ALC_CAPTURE_SAMPLES) {
        dbg_csol->Output("DADareDo alcGetIntegerv currently does not support parameter %d\n", param);
        return;
    }
    if (device && size > 0 && values)
        *values = device->getRecordingDataLen();
}

} // extern "C"
