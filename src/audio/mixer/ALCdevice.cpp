// The device record: sample formats, the speaker rings of the output layouts and the panning
// table built from them once the output format is known, and the device calls of the mixer's
// interface. The table trades 512 x 9 floats for per-source trigonometry: placing a source is
// one lookup per speaker.
#include "audio/mixer/ALCdevice.h"

#include "core/Console.h"

#include <cmath>
#include <cstring>

namespace {

struct SFormat {
    int format;
    int channels;
    int bytes;
};

constexpr SFormat kFormats[] = {
    {AL_FORMAT_MONO8, 1, 1},   {AL_FORMAT_MONO16, 1, 2}, {AL_FORMAT_STEREO8, 2, 1}, {AL_FORMAT_STEREO16, 2, 2},
    {0x10004, 4, 1},           {0x10005, 4, 2},          {0x10010, 1, 4},           {0x10011, 2, 4},
    {0x10012, 1, 8},           {0x10013, 2, 8},          {0x1204, 4, 1},            {0x1205, 4, 2},
    {0x1206, 4, 4},            {0x120A, 6, 1},           {0x120B, 6, 2},            {0x120C, 6, 4},
    {0x120D, 7, 1},            {0x120E, 7, 2},           {0x120F, 7, 4},            {0x1210, 8, 1},
    {0x1211, 8, 2},            {0x1212, 8, 4},
};

const SFormat* FindFormat(int format)
{
    for (const SFormat& f : kFormats)
        if (f.format == format)
            return &f;
    return nullptr;
}

struct SSpeaker {
    float degrees;
    Channel channel;
};

constexpr SSpeaker kMono[] = {{0, FrontCenter}};
constexpr SSpeaker kStereo[] = {{-90, FrontLeft}, {90, FrontRight}};
constexpr SSpeaker kQuad[] = {{-135, BackLeft}, {-45, FrontLeft}, {45, FrontRight}, {135, BackRight}};
constexpr SSpeaker k51[] = {{-110, BackLeft}, {-30, FrontLeft}, {0, FrontCenter}, {30, FrontRight}, {110, BackRight}};
constexpr SSpeaker k61[] = {{-90, SideLeft}, {-30, FrontLeft}, {0, FrontCenter},
                            {30, FrontRight}, {90, SideRight}, {180, BackCenter}};
constexpr SSpeaker k71[] = {{-150, BackLeft}, {-90, SideLeft}, {-30, FrontLeft}, {0, FrontCenter},
                            {30, FrontRight}, {90, SideRight}, {150, BackRight}};

struct SLayout {
    const SSpeaker* ring;
    int count;
};

template <size_t N>
constexpr SLayout Layout(const SSpeaker (&ring)[N])
{
    return {ring, (int)N};
}

// The ring of a device format; stereo for a format outside the table.
SLayout RingOfFormat(int format)
{
    switch (format) {
    case AL_FORMAT_MONO8: case AL_FORMAT_MONO16: case 0x10010:
        return Layout(kMono);
    case 0x1204: case 0x1205: case 0x1206:
        return Layout(kQuad);
    case 0x120A: case 0x120B: case 0x120C:
        return Layout(k51);
    case 0x120D: case 0x120E: case 0x120F:
        return Layout(k61);
    case 0x1210: case 0x1211: case 0x1212:
        return Layout(k71);
    default:
        return Layout(kStereo);
    }
}

// Where a channel goes in an output frame of n channels. Eight channels follow the sound card's
// order (front left, front right, centre, LFE, back left, back right, side left, side right), so
// each speaker of the 7.1 ring is heard from its own place; mono and stereo write their ring in
// order. Other counts have no mixing routine.
int OutputIndex(Channel channel, int outputs)
{
    if (outputs == 1)
        return channel == FrontCenter ? 0 : -1;
    if (outputs == 2)
        return channel == FrontLeft ? 0 : channel == FrontRight ? 1 : -1;
    if (outputs == 8) {
        static constexpr int kCardOrder[kChannelCount] = {0, 1, 2, 3, 4, 5, -1, 6, 7};
        return kCardOrder[channel];
    }
    return -1;
}

// The direction of a panning position in radians, single precision: 0 ahead, pi/2 right.
float DirectionOf(int p)
{
    const float fp = (float)p;
    if (p < 128)
        return atanf(fp / (128.0f - fp));
    if (p < 256)
        return (float)M_PI_2 + atanf((fp - 128.0f) / (256.0f - fp));
    if (p < 384)
        return -(float)M_PI + atanf((fp - 256.0f) / (384.0f - fp));
    return -(float)M_PI_2 + atanf((fp - 384.0f) / (512.0f - fp));
}

} // namespace

int channelsFromFormat(int format)
{
    const SFormat* f = FindFormat(format);
    return f ? f->channels : 0;
}

int bytesFromFormat(int format)
{
    const SFormat* f = FindFormat(format);
    return f ? f->bytes : 0;
}

ALCdevice_struct::ALCdevice_struct()
    : m_lastError(ALC_NO_ERROR), m_format(AL_FORMAT_STEREO16), m_frequency(48000), m_listenerMask(1), m_numSpeakers(2)
{
    memset(m_speakerToChannel, 0, sizeof(m_speakerToChannel));
    memset(m_speakerOutput, 0xFF, sizeof(m_speakerOutput));
    memset(m_panning, 0, sizeof(m_panning));
}

void ALCdevice_struct::SetSpeakerLayout()
{
    const SLayout layout = RingOfFormat(m_format);
    const int n = layout.count;
    const int outputs = OutputChannels();
    m_numSpeakers = n;
    float angle[kChannelCount];
    for (int k = 0; k < n; ++k) {
        angle[k] = layout.ring[k].degrees * (float)M_PI / 180.0f;
        m_speakerToChannel[k] = layout.ring[k].channel;
        m_speakerOutput[k] = OutputIndex(layout.ring[k].channel, outputs);
    }

    for (int p = 0; p < kPanningPositions; ++p) {
        float* gains = m_panning[p];
        memset(gains, 0, sizeof(m_panning[p]));
        if (n == 1) {
            gains[m_speakerToChannel[0]] = 1.0f;
            continue;
        }
        float theta = DirectionOf(p);
        int s = 0;
        while (s < n - 1 && !(angle[s] <= theta && theta < angle[s + 1]))
            ++s;
        if (s < n - 1) {
            const float alpha = (float)M_PI_2 * (theta - angle[s]) / (angle[s + 1] - angle[s]);
            gains[m_speakerToChannel[s]] = cosf(alpha);
            gains[m_speakerToChannel[s + 1]] = sinf(alpha);
            continue;
        }
        // Between the last speaker and the first, across the back (or the front).
        if (theta < angle[0])
            theta += 2.0f * (float)M_PI;
        const float alpha = (float)M_PI_2 * (theta - angle[n - 1]) / (2.0f * (float)M_PI + angle[0] - angle[n - 1]);
        gains[m_speakerToChannel[n - 1]] = cosf(alpha);
        gains[m_speakerToChannel[0]] = sinf(alpha);
    }
}

extern "C" {

ALCdevice* alcOpenDevice(const ALCchar* devicename)
{
    // Each step reports its own failure and the sequence goes on: the device is always returned
    // and can be closed.
    ALCdevice_struct* device = ALC_CreateOutputDevice();
    device->openPlayback(devicename);
    device->resetPlayback();
    device->SetSpeakerLayout();
    device->startPlayback();
    return device;
}

ALCboolean alcCloseDevice(ALCdevice* device)
{
    if (!device)
        return ALC_TRUE;
    device->stopPlayback();
    device->closePlayback();
    delete device;
    return ALC_TRUE;
}

ALCenum alcGetError(ALCdevice* device)
{
    return device ? device->m_lastError : ALC_NO_ERROR;
}

const ALCchar* alcGetString(ALCdevice* device, ALCenum param)
{
    if (param == ALC_DEVICE_SPECIFIER)
        return device ? "DADareDO Device" : nullptr;
    if (param == ALC_CAPTURE_DEVICE_SPECIFIER) {
        // A device list: names separated by a zero, the list ended by a second one.
        if (!device)
            return "default\0";
        dbg_csol->Output("DADareDo alcGetString currently does not support getting the name of a device\n");
        return nullptr;
    }
    dbg_csol->Output("DADareDo alcGetString currently does not support parameter %d\n", param);
    return nullptr;
}

} // extern "C"
