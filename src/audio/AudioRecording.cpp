// Recording: the list of capture device names, the recorders started on them, and the frame
// pass that hands what a recorder has gathered to scripts. Samples wait in the capture device's
// ring (filled on the platform's capture thread) until a frame finds more than a tenth of a
// second there; they are then read at 16000 Hz into a new byte buffer, which the recording event
// carries and frees after it has run.

#include "audio/AudioBuffer.h"

#include "audio/Audio.h"
#include "audio/Sound.h"
#include "audio/mixer/AL.h"
#include "containers/BufferTable.h"
#include "containers/DsHelpers.h"
#include "core/Console.h"
#include "core/MemoryManager.h"
#include "platform/AsyncMapEvent.h"

#include <cstring>
#include <vector>

namespace {

// One capture device's name (owned).
struct SRecordingDevice {
    char* m_pName;
};

// One recorder.
struct SRecordingInfo {
    int m_sampleRate;
    int m_format;
    char* m_pDeviceName;
    bool m_recording;
    ALCdevice* m_pCaptureDevice;
};

std::vector<SRecordingDevice*> g_recordingDevices;
std::vector<SRecordingInfo*> g_recorders;

constexpr int kRecordingRate = 16000;
constexpr int kRecordingFormat = AL_FORMAT_MONO16;
constexpr int kRecordingFrames = 32000;
// Delivered once more than this many seconds have gathered.
constexpr float kDeliveryThreshold = 0.1f;

bool EngineOff() { return g_fNoAudio || !g_UseNewAudio; }

void deviceListClear()
{
    for (SRecordingDevice* device : g_recordingDevices) {
        if (device)
            MemoryManager::Free(device->m_pName);
        delete device;
    }
    g_recordingDevices.clear();
}

void deviceListAdd(const char* name) { g_recordingDevices.push_back(new SRecordingDevice{KZStrDup(name)}); }

void enumerateCaptureDevices()
{
    deviceListClear();
    const char* names = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    for (const char* name = names; name && *name; name += strlen(name) + 1)
        deviceListAdd(name);
}

SRecordingInfo* GetRecorder(int index)
{
    return index >= 0 && index < (int)g_recorders.size() ? g_recorders[(size_t)index] : nullptr;
}

SRecordingInfo* GetRecorderFromDevice(int device)
{
    const SRecordingDevice* entry = g_recordingDevices[(size_t)device];
    for (SRecordingInfo* recorder : g_recorders)
        if (recorder && strcmp(recorder->m_pDeviceName, entry->m_pName) == 0)
            return recorder;
    return nullptr;
}

// True when device names a listed capture device; otherwise the message of an index outside the
// list (or past its end), or of one at its end or on an empty slot.
bool ListedDevice(int device, const char* outside, const char* missing)
{
    const int count = (int)g_recordingDevices.size();
    if (device < 0 || device > count) {
        dbg_csol->Output(outside, device);
        return false;
    }
    if (device == count || !g_recordingDevices[(size_t)device]) {
        dbg_csol->Output(missing, device);
        return false;
    }
    return true;
}

// The recorder's index in the list; -1 when it is not there.
int IndexOf(const SRecordingInfo* recorder)
{
    for (size_t i = 0; i < g_recorders.size(); ++i)
        if (g_recorders[i] == recorder)
            return (int)i;
    return -1;
}

void FreeRecorder(int index)
{
    SRecordingInfo* recorder = g_recorders[(size_t)index];
    MemoryManager::Free(recorder->m_pDeviceName);
    delete recorder;
    g_recorders[(size_t)index] = nullptr;
}

// Reads what a recorder has gathered into a new byte buffer and raises the recording event.
void Deliver(SRecordingInfo* recorder, int index)
{
    ALCint samples = 0;
    alcGetIntegerv(recorder->m_pCaptureDevice, ALC_CAPTURE_SAMPLES, 1, &samples);
    if (!((float)samples / (float)recorder->m_sampleRate > kDeliveryThreshold))
        return;
    const int bytes = 2 * samples;
    const int id = CreateBuffer(bytes, eBuffer_Format_Fast, 1);
    IBuffer* buffer = GetIBuffer(id);
    // Without a buffer the samples stay in the ring for a later frame.
    if (!buffer || buffer->m_Size < bytes)
        return;
    alcCaptureSamples(recorder->m_pCaptureDevice, buffer->m_pData, samples);
    buffer->m_UsedSize = bytes;
    const char* const null = nullptr;
    const int map = CreateDsMap(3, "buffer_id", (double)id, null, "channel_index", (double)index, null, "data_len",
                                (double)bytes, null);
    CreateAsynEventWithDSMapAndBuffer(map, id, kAsyncAudioRecording);
}

} // namespace

int Audio_GetRecorderCount()
{
    if (EngineOff())
        return 0;
    enumerateCaptureDevices();
    return (int)g_recordingDevices.size();
}

int Audio_GetRecorderInfo(int index)
{
    if (EngineOff() || !ListedDevice(index, "audio_get_recorder_info: device %d not available\n",
                                     "audio_get_recorder_info: device %d no longer attached\n"))
        return -1;
    const char* const null = nullptr;
    return CreateDsMap(5, "name", 0.0, g_recordingDevices[(size_t)index]->m_pName, "index", (double)index, null,
                       "data_format", 4.0, null, "sample_rate", (double)kRecordingRate, null, "channels", 0.0, null);
}

int Audio_StartRecording(int device)
{
    if (EngineOff() || !ListedDevice(device, "audio_start_recording: device %d out of range\n",
                                     "audio_start_recording: device %d not available\n"))
        return -1;
    SRecordingInfo* recorder = GetRecorderFromDevice(device);
    if (recorder && recorder->m_recording) {
        dbg_csol->Output("audio_start_recording: device %d already recording\n", device);
        return -1;
    }
    if (!recorder) {
        size_t slot = 0;
        while (slot < g_recorders.size() && g_recorders[slot])
            ++slot;
        if (slot == g_recorders.size())
            g_recorders.push_back(nullptr);
        const char* name = g_recordingDevices[(size_t)device]->m_pName;
        ALCdevice* capture = alcCaptureOpenDevice(name, kRecordingRate, kRecordingFormat, kRecordingFrames);
        checkAL("alcCaptureOpenDevice");
        if (!capture) {
            dbg_csol->Output("audio_start_recording : Unable to open recording device '%s'\n", name);
            return -1;
        }
        recorder = new SRecordingInfo{kRecordingRate, kRecordingFormat, KZStrDup(name), false, capture};
        g_recorders[slot] = recorder;
    }
    alcCaptureStart(recorder->m_pCaptureDevice);
    checkAL("alcCaptureStart");
    recorder->m_recording = true;
    const int index = IndexOf(recorder);
    if (index < 0)
        dbg_csol->Output("audio_start_recording: error finding recording device\n");
    return index;
}

int Audio_StopRecording(int index)
{
    SRecordingInfo* recorder = GetRecorder(index);
    if (!recorder || !recorder->m_recording) {
        dbg_csol->Output("audio_stop_recording : recorder %d is not currently recording\n", index);
        return -1;
    }
    alcCaptureStop(recorder->m_pCaptureDevice);
    alcCaptureCloseDevice(recorder->m_pCaptureDevice);
    FreeRecorder(index);
    return 0;
}

void Audio_UpdateRecording()
{
    for (size_t i = 0; i < g_recorders.size(); ++i)
        if (g_recorders[i] && g_recorders[i]->m_recording)
            Deliver(g_recorders[i], (int)i);
}

void Audio_StopAllRecorders()
{
    for (size_t i = 0; i < g_recorders.size(); ++i)
        if (g_recorders[i]) {
            alcCaptureStop(g_recorders[i]->m_pCaptureDevice);
            alcCaptureCloseDevice(g_recorders[i]->m_pCaptureDevice);
            FreeRecorder((int)i);
        }
    g_recorders.clear();
    deviceListClear();
}
