// The mixer's device record, shared by the output device and the capture device: the output
// format and rate, the speaker ring and the panning table that places a sound between speakers.
#pragma once

#include "audio/mixer/AL.h"

#include <cstdint>

// The channels panning knows.
enum Channel {
    FrontLeft = 0,
    FrontRight = 1,
    FrontCenter = 2,
    LFE = 3,
    BackLeft = 4,
    BackRight = 5,
    BackCenter = 6,
    SideLeft = 7,
    SideRight = 8,
};

// Samples per sound position: 0 ahead, 128 right, 256 behind, 384 left.
constexpr int kPanningPositions = 512;
constexpr int kChannelCount = 9;
// The most channels a mixing routine writes.
constexpr int kMaxOutputChannels = 8;

// A sample format's channels and bytes per sample; 0 for both when the format is unknown.
int channelsFromFormat(int format);
int bytesFromFormat(int format);

struct ALCdevice_struct {
    ALCdevice_struct();
    virtual ~ALCdevice_struct() = default;
    ALCdevice_struct(const ALCdevice_struct&) = delete;
    ALCdevice_struct& operator=(const ALCdevice_struct&) = delete;

    // Playback: open the sound card, settle the format (a render callback from then on), start
    // and stop pulling blocks, close. The base does nothing.
    virtual void openPlayback(const char* name) {}
    virtual void closePlayback() {}
    virtual void resetPlayback() {}
    virtual void startPlayback() {}
    virtual void stopPlayback() {}
    // Recording: open at a rate and block size, close, start, stop, read samples, samples ready.
    virtual void openRecording(int frequency, int frames) {}
    virtual void closeRecording() {}
    virtual void startRecording() {}
    virtual void stopRecording() {}
    virtual void getRecordingData(void* out, int samples) {}
    virtual int getRecordingDataLen() { return 0; }

    // Builds the speaker ring and the panning table for the device's format.
    void SetSpeakerLayout();
    // The output channels of the format (1 to 8).
    int OutputChannels() const { return channelsFromFormat(m_format); }

    int32_t m_lastError;
    int32_t m_format;
    int32_t m_frequency;
    uint32_t m_listenerMask;
    // Speakers of the ring, in ascending angle order, each with its channel and the index it
    // is written to in an output frame (-1 for none: a layout no mixing routine serves).
    int32_t m_numSpeakers;
    Channel m_speakerToChannel[kChannelCount];
    int32_t m_speakerOutput[kChannelCount];
    // [position][channel]: the gain of each channel for a sound from that direction.
    float m_panning[kPanningPositions][kChannelCount];
};

// The output device of this platform, constructed and not yet opened (audio/output/).
ALCdevice_struct* ALC_CreateOutputDevice();
