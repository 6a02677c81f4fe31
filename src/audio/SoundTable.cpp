// The legacy sample table. Entries are taken, never freed until the table is cleared: a sound
// registered again gets a new entry, and its old entry keeps its sample. Music is told from
// samples by the name the caller gives: a name ending in ".mp3", ".mid" or ".midi" (lower
// case) is played, stopped and asked about as music.

#include "audio/SoundTable.h"

#include "audio/Audio.h"
#include "audio/Sound.h"
#include "audio/SoundHardware.h"
#include "core/MemoryManager.h"
#include "vm/Profiler.h"

#include <cstring>
#include <vector>

namespace {

// Keeps registered sounds in a list whose positions are the sound ids, and routes each request
// either to an entry's sample or to the music player. SND_Init must come first, since requests do
// nothing without the hardware it makes. SND_AddFromMemory then fills an entry, and the other
// calls find it again by index. Play, stop and the playing query look at the name before the
// index, whereas volume goes by the entry's kind. The name of the last music started is shared
// state: it is how a later stop or query recognises that music.
struct RSoundSample {
    bool m_inUse = false;
    bool m_paused = false;
    int32_t m_kind = 0;
    SoundHardwareSample* m_pSample = nullptr;
};

// Owns the samples, which SND_Clear deletes. Adding an entry can move the others in memory, so
// keep indices rather than pointers to entries.
std::vector<RSoundSample> SND_List;
// The music started through SND_Play, by the name it was given.
char* pFilename_playing = nullptr;

bool EndsWith(const char* name, const char* suffix)
{
    const size_t n = strlen(name), m = strlen(suffix);
    // The length test comes first so that a name shorter than the suffix never makes the
    // comparison start before its text.
    return n >= m && strcmp(name + n - m, suffix) == 0;
}

void RememberMusic(const char* name)
{
    MemoryManager::Free(pFilename_playing);
    pFilename_playing = KZStrDup(name);
}

// Null for an index outside the list, including the -1 of a sound without an entry, so callers
// need only one test.
RSoundSample* Entry(int index)
{
    return index >= 0 && index < (int)SND_List.size() ? &SND_List[(size_t)index] : nullptr;
}

bool Active() { return !g_fNoAudio && g_pSoundHW; }

int AddEmpty(int kind)
{
    size_t index = 0;
    // Nothing here resets m_inUse, so the search passes every entry and the new one goes at the
    // end: with three entries held, the next index is 3.
    while (index < SND_List.size() && SND_List[index].m_inUse)
        ++index;
    if (index == SND_List.size())
        SND_List.emplace_back();
    RSoundSample& entry = SND_List[index];
    entry.m_inUse = true;
    entry.m_paused = false;
    // Kind 1 marks an entry played as music: it gets no sample, and its volume changes go to the
    // music. Kind 3 is treated the same way.
    entry.m_kind = kind == 3 ? 1 : kind;
    entry.m_pSample = nullptr;
    return (int)index;
}

} // namespace

void SND_Init()
{
    // A game prepared again closes what the last preparation opened.
    SND_End();
    g_pSoundHW = new SoundHardware;
    g_pSoundHW->Init();
    SND_Clear();
    Audio_Init(g_pSoundHW);
}

void SND_End()
{
    // Quit has to run while the object still exists; the pointer is set to null at the end so that
    // Active turns false and a second call skips this step.
    if (g_pSoundHW)
        g_pSoundHW->Quit();
    SND_Clear();
    delete g_pSoundHW;
    g_pSoundHW = nullptr;
}

void SND_Clear()
{
    // Entries without a sample hold null, which delete accepts. Indices given out earlier no
    // longer refer to their sounds after this.
    for (RSoundSample& entry : SND_List)
        delete entry.m_pSample;
    SND_List.clear();
    MemoryManager::Free(pFilename_playing);
    pFilename_playing = nullptr;
}

void Sound_Tick()
{
    if (g_bProfile)
        g_Profiler.Push(6, 17);
    if (g_pSoundHW)
        g_pSoundHW->Tick();
    // The audio engine is stepped even when there is no sound hardware.
    Audio_Tick();
    if (g_bProfile)
        g_Profiler.Pop();
}

int SND_AddFromMemory(const void* data, int length, int kind)
{
    const int index = AddEmpty(kind);
    // The reference is taken only after AddEmpty, which may have moved the list.
    RSoundSample& entry = SND_List[(size_t)index];
    if (data && entry.m_kind != 1 && g_pSoundHW)
        entry.m_pSample = g_pSoundHW->Load(data, length);
    // The index is returned even when no sample could be loaded; the hardware ignores the null
    // sample, so playing such an entry is silent.
    return index;
}

void SND_ForEachSample(const std::function<void(SoundHardwareSample*)>& visit)
{
    // The visitor must not register sounds, because a growing list would invalidate this loop.
    for (RSoundSample& entry : SND_List)
        if (entry.m_inUse && entry.m_pSample)
            visit(entry.m_pSample);
}

void SND_Delete(int) {}

void SND_Play(const char* name, int index, bool loop)
{
    if (!Active())
        return;
    if (name && EndsWith(name, ".mp3")) {
        RememberMusic(name);
        g_pSoundHW->PlayMP3(name, loop);
    } else if (name && (EndsWith(name, ".mid") || EndsWith(name, ".midi"))) {
        // The name is remembered as given, although the hardware goes on to play the ".mp3" file:
        // music started as "boss.mid" is stopped and asked about as "boss.mid".
        RememberMusic(name);
        g_pSoundHW->PlayMIDI(name, loop);
    } else if (RSoundSample* entry = Entry(index)) {
        g_pSoundHW->Play(entry->m_pSample, loop);
    }
}

void SND_Stop(const char* name, int index)
{
    if (!Active())
        return;
    // Only the exact name of the remembered music counts; any other name, even one of a music
    // file, falls through to the entry at the index.
    if (name && pFilename_playing && strcmp(name, pFilename_playing) == 0) {
        g_pSoundHW->StopMusic();
        MemoryManager::Free(pFilename_playing);
        pFilename_playing = nullptr;
    } else if (RSoundSample* entry = Entry(index)) {
        g_pSoundHW->Stop(entry->m_pSample);
    }
}

bool SND_IsPlaying(const char* name, int index)
{
    if (!Active())
        return false;
    if (name && pFilename_playing && strcmp(name, pFilename_playing) == 0)
        return g_pSoundHW->PlayingMP3();
    const RSoundSample* entry = Entry(index);
    return entry && g_pSoundHW->Playing(entry->m_pSample);
}

void SND_StopAll()
{
    if (!Active())
        return;
    for (RSoundSample& entry : SND_List)
        g_pSoundHW->Stop(entry.m_pSample);
    // The remembered name is kept, so a query for it still goes to the music player.
    g_pSoundHW->StopMusic();
}

void SND_Set_Volume(int index, double volume, int time)
{
    const RSoundSample* entry = Entry(index);
    if (!Active() || !entry)
        return;
    if (entry->m_kind == 1)
        g_pSoundHW->SetMusicVolume((float)volume, time);
    else
        g_pSoundHW->SetVolume(entry->m_pSample, (float)volume, time);
}

void SND_Set_Global_Volume(double volume)
{
    // Only the hardware is required here, not Active, so the volume is stored even while audio is
    // off.
    if (g_pSoundHW)
        g_pSoundHW->SetMasterVolume((float)volume);
}

void SND_PlatformPause()
{
    if (g_UseNewAudio || !Active())
        return;
    // Pause reports whether the sample was playing, and that answer is kept per entry so that the
    // resume leaves alone samples that were silent.
    for (RSoundSample& entry : SND_List)
        entry.m_paused = g_pSoundHW->Pause(entry.m_pSample);
}

void SND_PlatformResume()
{
    if (g_UseNewAudio || !Active())
        return;
    for (RSoundSample& entry : SND_List)
        if (entry.m_paused) {
            g_pSoundHW->Resume(entry.m_pSample);
            entry.m_paused = false;
        }
}

// No entry is made; Entry turns the -1 into null, so later calls with it find no sample.
int SND_AddFromFile(const char*, int) { return -1; }
void SND_Set_Search_Directory(const char*) {}
void SND_Set_Global_Tempo(double) {}
void SND_Set_Panning(int, double) {}
void SND_Set_Effect(int, int) {}
void SND_Set_Effect_Chorus(int, double, double, double, double, int, double, int) {}
void SND_Set_Effect_Compressor(int, double, double, double, double, double, double) {}
void SND_Set_Effect_Echo(int, double, double, double, double, int) {}
void SND_Set_Effect_Flanger(int, double, double, double, double, int, double, int) {}
void SND_Set_Effect_Gargle(int, int, int) {}
void SND_Set_Effect_Equalizer(int, double, double, double) {}
void SND_Set_Effect_Reverb(int, double, double, double, double) {}
void SND_Set_Effect_Distortion(int, double, double, double, double, double) {}
void SND_Set_Effect_Environmental(int, int) {}
void SND_Get_Effect_Chorus(int, double*, double*, double*, double*, int*, double*, int*) {}
void SND_Get_Effect_Compressor(int, double*, double*, double*, double*, double*, double*) {}
void SND_Get_Effect_Echo(int, double*, double*, double*, double*, int*) {}
void SND_Get_Effect_Flanger(int, double*, double*, double*, double*, int*, double*, int*) {}
void SND_Get_Effect_Gargle(int, int*, int*) {}
void SND_Get_Effect_Equalizer(int, double*, double*, double*) {}
void SND_Get_Effect_Reverb(int, double*, double*, double*, double*) {}
void SND_Get_Effect_Distortion(int, double*, double*, double*, double*, double*) {}
void SND_Get_Effect_Environmental(int, int*) {}
void SND_3D_Set_Sound_Position(int, double, double, double) {}
void SND_3D_Set_Sound_Velocity(int, double, double, double) {}
void SND_3D_Set_Sound_Distance(int, double, double) {}
void SND_3D_Set_Sound_Cone(int, double, double, double, int, int, double) {}
