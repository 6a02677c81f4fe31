// The sounds of the newer audio engine: one record type for every playable sound, held in four
// lists that one integer, the sound id, names: resources 0 .. n - 1 in data-file order, buffer
// sounds 100000 + slot, play queues 200000 + slot, streams 300000 + slot. Ids from
// BASE_SOUND_INDEX up are voice handles (audio/AudioNoise.h). Also the readers of the "SOND",
// "AGRP" and "AUDO" chunks and the preparation of sounds for playing.
#pragma once

#include <cstdint>
#include <vector>

class CNoise;
struct SAudioEntry;

constexpr int BASE_SOUND_INDEX = 400000;
constexpr int BUFFER_SOUND_BASE = 100000;
constexpr int QUEUE_SOUND_BASE = 200000;
constexpr int STREAM_SOUND_BASE = 300000;

// One sound of the engine.
class cAudio_Sound {
public:
    cAudio_Sound() = default;
    ~cAudio_Sound();
    cAudio_Sound(const cAudio_Sound&) = delete;
    cAudio_Sound& operator=(const cAudio_Sound&) = delete;

    // Fills a fresh record from a checked "SOND" record: kind, file name (may be null), volume,
    // audio group and "AUDO" index.
    void LoadFromChunk(int32_t kind, const char* file, float volume, int32_t group, int32_t audioIndex);
    // Makes the sound playable when it belongs to group: a WAV image becomes a mixer buffer, an
    // Ogg sound keeps its bytes (or is decoded now when so marked). Nothing without data. A
    // refused image is reported under the sound's file name, or name (may be null) without one.
    void Prepare(int group, const char* name);
    // Deletes the sound's mixer buffer when it names one (-1 after).
    void FreeALBuffer();
    // A streamed sound without a path gets its bundle file's when the bundle holds it (the path
    // looked up is written into lookedUp when given): true when the sound has a path.
    bool ResolveStreamPath(char* lookedUp, int capacity);
    // Streamed or compressed: played through the streaming channels.
    bool IsOgg() const { return m_bStreamed || m_bCompressed; }

    char* m_pFileName = nullptr;
    float m_gain = 1.0f;
    float m_pitch = 1.0f;
    // The sound's "AUDO" entry: its bytes and their count (checked against the file); null when
    // absent.
    const uint8_t* m_pData = nullptr;
    int32_t m_dataLength = 0;
    int32_t m_sourceBuffer = -1;
    int32_t m_audioIndex = -1;
    unsigned m_alBuffer = (unsigned)-1;
    float m_gainStep = 0.0f;
    int32_t m_fadeTicks = 0;
    // Where a running fade ends: its last step lands there, free of rounding.
    float m_fadeTarget = 0.0f;
    bool m_bStreamed = false;
    bool m_bCompressed = false;
    bool m_bDecompressAtLoad = false;
    bool m_bDestroyed = false;
    const uint8_t* m_pCompressedData = nullptr;
    int32_t m_compressedLength = 0;
    char* m_pResolvedPath = nullptr;
    float m_length = -1.0f;
    int32_t m_sampleRate = 0;
    int32_t m_channels = 1;
    int64_t m_sampleCount = 0;
    float m_startPosition = 0.0f;
    int32_t m_group = 0;
    int32_t m_queueFormat = 0;
    int32_t m_queueChannels = 0;
    CNoise* m_pQueueNoise = nullptr;
    bool m_bIsQueue = false;
};

// The four lists (owning; a slot may be empty) and the resource names by index.
extern std::vector<cAudio_Sound*> items;
extern std::vector<cAudio_Sound*> mBufferSounds;
extern std::vector<cAudio_Sound*> mQueueSounds;
extern std::vector<cAudio_Sound*> mStreamSounds;
extern std::vector<char*> names;

// Chunk readers (body, length, file base). Every offset, text and entry length is checked against
// the file; a bad one fails the load naming the chunk and the index.
bool Audio_Load(const uint8_t* body, int size, const uint8_t* base);
bool AudioGroup_Load(const uint8_t* body, int size, const uint8_t* base);
// Binds the sounds of one audio group to the "AUDO" table of the file that holds it.
bool Audio_WAVs(const uint8_t* body, int size, const uint8_t* base, int group);
// Points the sounds of one audio group at their entries of a checked "AUDO" table.
void Audio_BindEntries(const std::vector<SAudioEntry>& entries, int group);
// Prepares the sounds of group 0 at game start; those of one group (on its loader).
void Audio_Prepare();
void Audio_PrepareGroup(int group);
// Frees every sound and name of the four lists (start of a data load, and the engine's quit).
void Audio_FreeSounds();

// The sound an id names; null for none (ids are range-tested before any list is indexed).
cAudio_Sound* Audio_GetSound(int id);
// The number of resource slots; the name of one below it.
int Audio_Number();
const char* Audio_Name(int index);
// The last resource index of exactly that name; -1 when none.
int Audio_Find(const char* name);
// The resource name of a sound id or of a live voice's sound; "<undefined>" otherwise.
const char* Audio_GetName(int id);
// A playing voice handle, or a resource index holding a sound; false when audio is off.
bool Audio_Exists(int id);
// 1 streamed, 0 any other sound, -1 no sound or audio off.
int Audio_GetSoundType(int id);
// The sound's own gain; 1 for no sound or audio off.
float Audio_GetGainFromSoundID(int id);
// Length in seconds of a sound or a live voice's sound; -1 when it cannot be measured.
float Audio_SoundLength(int id);

// A stream of a file of the save area or the bundle: its id, or -1 (with a message).
int Audio_CreateStream(const char* fileName);
// Stops the stream's voices at once and marks it destroyed: 1; -1 for no such stream.
int Audio_DestroyStream(int id);
