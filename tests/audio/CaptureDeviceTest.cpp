// The capture device's conversion to 16000 Hz, on an input of our own in place of the platform's:
// the rate ratio and folding step of common input rates, the folding of each output window, a
// request longer than the scratch block after a stall, the recording flag, and the capture calls.
#include "audio/mixer/ALCcapture.h"

#include "core/Console.h"
#include "core/RingBuffer.h"
#include "support/ErrorLines.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An input that opens at a fixed rate (0: it cannot be opened) and delivers what a test stores.
class TestCapture final : public ALCdevice_capture {
public:
    explicit TestCapture(int rate) : m_rate(rate) {}
    ~TestCapture() override { closeRecording(); }

    void Store(const std::vector<int16_t>& samples) { StoreInput(samples.data(), (int)samples.size() * 2); }
    std::vector<int16_t> Read(int n)
    {
        std::vector<int16_t> out((size_t)n, -12345);
        getRecordingData(out.data(), n);
        return out;
    }

    bool m_started = false;
    int m_opens = 0;

protected:
    int OpenInput(int) override
    {
        m_open = m_rate > 0;
        m_opens += m_open ? 1 : 0;
        return m_rate;
    }
    void StartInput() override { m_started = true; }
    void StopInput() override { m_started = false; }
    void CloseInput() override { m_open = false; }
    bool InputOpen() const override { return m_open; }

private:
    int m_rate;
    bool m_open = false;
};

std::vector<int16_t> Ramp(size_t n, int first = 1)
{
    std::vector<int16_t> samples(n);
    for (size_t i = 0; i < n; ++i)
        samples[i] = (int16_t)((first + (int)i) % 30000);
    return samples;
}

// The conversion as one pass over the whole input, input past its end reading as 0.
std::vector<int16_t> FoldAll(const std::vector<int16_t>& in, int n, float ratio)
{
    const uint64_t step = (uint64_t)(ratio * 16384.0f);
    auto at = [&in](uint64_t k) -> int32_t { return k < in.size() ? in[k] : 0; };
    std::vector<int16_t> out;
    uint64_t pos = 0, acc = 0;
    for (int i = 0; i < n; ++i, acc += step) {
        int32_t v = at(pos);
        for (; pos < (acc >> 14); ++pos)
            v = (v + at(pos)) >> 1;
        out.push_back((int16_t)v);
    }
    return out;
}

TEST(CaptureDevice, InputRatesGiveTheirRatioStepAndRing)
{
    const struct {
        int rate;
        float ratio;
        uint64_t step;
        uint32_t ring;
    } cases[] = {{48000, 3.0f, 49152, 3072000}, {44100, 2.75625f, 45158, 2822400}, {16000, 1.0f, 16384, 1024000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        TestCapture device(c.rate);
        device.startRecording();
        EXPECT_TRUE(device.m_started);
        EXPECT_EQ(device.m_frequency, kCaptureRate);
        EXPECT_EQ(device.m_hardwareRate, c.rate);
        EXPECT_FLOAT_EQ(device.m_rateRatio, c.ratio);
        EXPECT_EQ((uint64_t)(device.m_rateRatio * 16384.0f), c.step);
        ASSERT_NE(device.m_pRingBuffer, nullptr);
        EXPECT_EQ(device.m_pRingBuffer->m_size, c.ring) << "32 seconds of input";
    }
}

TEST(CaptureDevice, EachOutputFoldsItsWindowOfTheInput)
{
    TestCapture device(48000);
    device.startRecording();
    device.Store(Ramp(48000));
    EXPECT_EQ(device.getRecordingDataLen(), 16000) << "96000 bytes of input";
    const std::vector<int16_t> first = device.Read(4);
    // out[1] folds x0, x0, x1, x2; later windows start where the last one ended.
    EXPECT_EQ(first, (std::vector<int16_t>{1, 2, 5, 8}));
    EXPECT_EQ(device.getRecordingDataLen(), 15996) << "12 input samples taken";

    TestCapture loud(48000);
    loud.startRecording();
    loud.Store({20000, 20000, 20000, -20000, -20000, -20000, -20000, -20000, -20000});
    EXPECT_EQ(loud.Read(3), (std::vector<int16_t>{20000, 20000, -20000})) << "no wrap-around either way";
}

TEST(CaptureDevice, ALongRequestIsDeliveredWholeAndWhatTheRingLacksIsSilence)
{
    // Six seconds after a stall: six scratch blocks, and more windows than a 32-bit step count
    // could address.
    TestCapture device(48000);
    device.startRecording();
    const std::vector<int16_t> input = Ramp(6 * 48000, 7);
    device.Store(input);
    EXPECT_EQ(device.getRecordingDataLen(), 6 * 16000);
    EXPECT_EQ(device.Read(6 * 16000), FoldAll(input, 6 * 16000, 3.0f));
    EXPECT_EQ(device.getRecordingDataLen(), 0);

    // Asking for more than was recorded: the recorded part, then zeros.
    const std::vector<int16_t> half = Ramp(24000);
    device.Store(half);
    const std::vector<int16_t> out = device.Read(16000);
    EXPECT_EQ(out, FoldAll(half, 16000, 3.0f));
    EXPECT_NE(out[7999], 0);
    EXPECT_EQ(out[8001], 0);
    EXPECT_EQ(out.back(), 0);

    // At 44100 Hz the windows are 2 or 3 samples wide, and slicing keeps them in step.
    TestCapture odd(44100);
    odd.startRecording();
    const std::vector<int16_t> oddInput = Ramp(3 * 44100, 3);
    odd.Store(oddInput);
    const int n = odd.getRecordingDataLen();
    EXPECT_NEAR(n, 48000, 1);
    EXPECT_EQ(odd.Read(n), FoldAll(oddInput, n, 44100.0f / 16000.0f));
}

TEST(CaptureDevice, OnlyRecordingStoresStopKeepsItAndStartOrCloseDiscardIt)
{
    TestCapture device(48000);
    device.Store(Ramp(300));
    EXPECT_EQ(device.getRecordingDataLen(), 0) << "never opened";
    std::vector<int16_t> untouched(2, -1);
    device.getRecordingData(untouched.data(), 2);
    EXPECT_EQ(untouched, (std::vector<int16_t>{-1, -1}));

    device.startRecording();
    device.Store(Ramp(300));
    device.stopRecording();
    EXPECT_FALSE(device.m_started);
    device.Store(Ramp(300));
    EXPECT_EQ(device.getRecordingDataLen(), 100) << "what came after the stop was dropped";
    EXPECT_EQ(device.Read(1)[0], 1) << "what came before stays readable";

    device.startRecording();
    EXPECT_EQ(device.m_opens, 2) << "every start opens the input anew";
    EXPECT_EQ(device.getRecordingDataLen(), 0) << "and discards the ring";

    EXPECT_EQ(alcCaptureCloseDevice(&device), ALC_TRUE);
    EXPECT_EQ(device.m_pRingBuffer, nullptr);
    EXPECT_FALSE(device.m_recording.load());

    TestCapture absent(0);
    absent.startRecording();
    EXPECT_EQ(absent.m_pRingBuffer, nullptr) << "an input that cannot be opened leaves the device closed";
    EXPECT_EQ(absent.getRecordingDataLen(), 0);
}

TEST(CaptureDevice, CaptureCallsReachTheDevice)
{
    TestCapture device(48000);
    alcCaptureStart(&device);
    device.Store(Ramp(4800));
    ALCint samples = -7;
    alcGetIntegerv(&device, ALC_CAPTURE_SAMPLES, 0, &samples);
    EXPECT_EQ(samples, -7) << "size 0 leaves the value";
    alcGetIntegerv(&device, ALC_CAPTURE_SAMPLES, 1, &samples);
    EXPECT_EQ(samples, 1600);
    {
        ErrorLines lines(dbg_csol);
        alcGetIntegerv(&device, ALC_MAJOR_VERSION, 1, &samples);
        EXPECT_EQ(lines.Text(), "DADareDo alcGetIntegerv currently does not support parameter 4096\n");
        EXPECT_EQ(samples, 1600);
    }
    std::vector<int16_t> out(2);
    alcCaptureSamples(&device, out.data(), 2);
    EXPECT_EQ(out, (std::vector<int16_t>{1, 2}));
    alcCaptureStop(&device);
    EXPECT_FALSE(device.m_recording.load());
    EXPECT_EQ(alcCaptureOpenDevice("default", 16000, AL_FORMAT_MONO16, 32000), ALCdevice_capture::GetCaptureDevice())
        << "one capture device for the process";
}

} // namespace
