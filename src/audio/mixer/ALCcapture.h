// The capture device: records 16-bit mono from the system's default input device into a ring
// of 32 seconds at the input's own rate, and converts it down to 16000 samples per second by
// folding as it is read. The one capture device of the process is made on first use and lives
// to the end; start re-opens the input from scratch, stop keeps what was recorded readable,
// close releases everything. The platform's input lives in a subclass (audio/output/).
#pragma once

#include "audio/mixer/ALCdevice.h"

#include <atomic>
#include <cstdint>

class KZRingBuffer;

// The rate reading delivers and the block size the engine opens with.
constexpr int kCaptureRate = 16000;
constexpr int kCaptureFrames = 32000;

class ALCdevice_capture : public ALCdevice_struct {
public:
    ALCdevice_capture() = default;
    ~ALCdevice_capture() override;

    // The process's capture device, made (not opened) on the first call.
    static ALCdevice_capture* GetCaptureDevice();

    // Opens the input at its own rate for reading at frequency; on failure (a message written)
    // the device stays closed: no ring, nothing to read.
    void openRecording(int frequency, int frames) override;
    // Stops when recording, closes the input and frees the ring and the scratch block.
    void closeRecording() override;
    // Closes, opens anew at 16000 Hz and starts recording.
    void startRecording() override;
    // Clears the recording flag and pauses the input; what was recorded stays readable.
    void stopRecording() override;
    // Delivers n samples at the requested rate. The ring is converted in slices of the scratch
    // block, so any n is delivered whole; samples the ring does not hold read as 0.
    void getRecordingData(void* out, int samples) override;
    // How many samples at the requested rate the ring can deliver now.
    int getRecordingDataLen() override;

    // Called on the platform's capture thread with its input: written to the ring while
    // recording; bytes that do not fit are dropped, so a full ring keeps the oldest input.
    void StoreInput(const void* bytes, int count);

    std::atomic<bool> m_recording{false};
    KZRingBuffer* m_pRingBuffer = nullptr;
    // Input rate / requested rate.
    float m_rateRatio = 0.0f;
    int32_t m_requestedFrames = 0;
    int32_t m_hardwareRate = 0;
    // 2 x hardware rate bytes: one second of input, converted from in one slice.
    int16_t* m_pScratch = nullptr;
    int32_t m_scratchSamples = 0;

protected:
    // The platform's input: opens the default input device for 16-bit mono, paused, with the
    // given block size; its rate, or 0 when it cannot be opened (a message written).
    virtual int OpenInput(int frames) = 0;
    // Starts and pauses delivery; closes the device (after which no StoreInput runs).
    virtual void StartInput() = 0;
    virtual void StopInput() = 0;
    virtual void CloseInput() = 0;
    virtual bool InputOpen() const = 0;

private:
    static ALCdevice_capture* s_captureDevice;
};

// The capture device of this platform, constructed and not yet opened (audio/output/).
ALCdevice_capture* ALC_CreateCaptureDevice();
