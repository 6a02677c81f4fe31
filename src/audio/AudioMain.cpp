// The engine's life: start once the mixer is open, one step per frame in a fixed order, suspend
// and resume, quit before the mixer closes. Everything here runs on the game thread.

#include "audio/Audio.h"

#include "audio/AudioBuffer.h"
#include "audio/AudioEmitter.h"
#include "audio/AudioGain.h"
#include "audio/AudioGroup.h"
#include "audio/OggAudio.h"
#include "audio/Sound.h"
#include "audio/mixer/AL.h"
#include "core/Console.h"
#include "core/Timing.h"
#include "render/GraphicsPerf.h"

bool g_UseNewAudio = false;
bool g_bAudioInterupt = false;
SoundHardware* g_pSoundHardware = nullptr;

void checkAL(const char* text)
{
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR)
        return;
    if (text)
        dbg_csol->Output("OpenAL error: %d (%s)\n", error, text);
    else
        dbg_csol->Output("OpenAL error: %d\n", error);
}

void Audio_Init(SoundHardware* hardware)
{
    g_pSoundHardware = hardware;
    if (g_fNoAudio) {
        g_UseNewAudio = false;
        return;
    }
    if (!g_UseNewAudio)
        return;
    if (!g_pAudioListener)
        g_pAudioListener = new CListener;
    g_pAudioListener->Reset();
    Audio_CreateSources(g_MaxNumPlayingSounds + 1);
    alDistanceModel(AL_INVERSE_DISTANCE);
    Audio_SetListenerPosition(0, 0.0, 0.0, 0.0);
    Audio_SetListenerOrientation(0, 0.0, 0.0, 1.0, 0.0, 1.0, 0.0);
    g_pAudioListener->Update();
    checkAL("Audio_Init");
}

void Audio_Tick()
{
    if (!g_UseNewAudio || g_bAudioInterupt)
        return;
    if (g_mixerTimestamp.load() == 0)
        g_mixerTimestamp.store(Timing_Time());
    g_audioTimestamp.store(Timing_Time());
    g_AudioGroups.Update();
    if (g_pAudioListener)
        g_pAudioListener->Update();
    checkAL("Audio_Tick Start");
    g_OggAudio.Tick(playingsounds);
    Audio_UpdateSoundFades();
    for (CNoise* voice : playingsounds) {
        if (!voice->m_bActive)
            continue;
        if (voice->m_stopCountdown >= 1) {
            // An Ogg voice stopped at once stays active, silent, until its channel is idle.
            if (voice->m_stopCountdown >= 3)
                voice->m_stopCountdown = 0;
            else if (++voice->m_stopCountdown == 3)
                Audio_StopSoundNoise(voice, true);
        } else {
            Audio_UpdateNoiseGain(voice);
        }
    }
    Audio_UpdateEmitters();
    Audio_UpdateRecording();
    Audio_UpdatePlayQueues();
    checkAL("Audio_Tick End");
}

void Audio_Quit()
{
    if (!g_UseNewAudio)
        return;
    if (!g_fNoAudio)
        for (CNoise* voice : playingsounds)
            Audio_StopSoundNoise(voice, true);
    Audio_StopAllRecorders();
    Audio_FreeAllBufferSounds();
    g_OggAudio.Quit();
    g_AudioGroups.Finalise();
    Audio_ClearEmitterVoices();
    Audio_FreeSources();
    Audio_FreeSounds();
    // The next start makes the default pool again: a pool size left from this run (its last
    // count plus one) would grow the pool at every restart.
    g_NumSources = kDefaultAudioSources;
    g_MaxNumPlayingSounds = kDefaultAudioSources - 1;
}

void Audio_Suspend()
{
    dbg_csol->Output("Suspending Audio...\n");
    g_bAudioInterupt = true;
    g_OggAudio.Suspend();
    dbg_csol->Output("Audio Suspended\n");
}

void Audio_Unsuspend()
{
    if (!g_bAudioInterupt)
        return;
    g_bAudioInterupt = false;
    g_OggAudio.Unsuspend();
}

bool Audio_Model() { return g_UseNewAudio; }

void Audio_Debug(bool on) { GraphicsPerf::ms_DisplayFlags = on ? ePerfFlag_AudioDebug : 0; }

void Audio_SyncGroupDebug(int group)
{
    GraphicsPerf::ms_DisplayFlags = group == -1 ? 0 : ePerfFlag_AudioSyncDebug;
    g_OggAudio.DebugSyncGroup(group);
}

void OggAudioSyncDrawDebug() { g_OggAudio.SyncDrawDebug(); }

void Audio_Clean() {}
