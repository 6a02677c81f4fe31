// Buffer sounds, play queues and recording.
// TODO(audio buffers): placeholders until they exist.

#include "audio/AudioBuffer.h"

#include "core/Console.h"

int Audio_CreateBufferSound(int, int, int, int, int, int) { return -1; }
int Audio_FreeBufferSound(int) { return -1; }
int Audio_CreatePlayQueue(int, int, int) { return -1; }
int Audio_FreePlayQueue(int) { return -1; }
int Audio_QueueBufferSound(int, int, int, int) { return -1; }
void Audio_Unqueue_Processed_Buffers(CNoise*, int, bool) {}
int Audio_GetRecorderCount() { return 0; }
int Audio_GetRecorderInfo(int) { return -1; }
int Audio_StartRecording(int) { return -1; }

int Audio_StopRecording(int recorder)
{
    // No recorder exists yet, so none is recording.
    dbg_csol->Output("audio_stop_recording : recorder %d is not currently recording\n", recorder);
    return -1;
}

void Audio_UpdateRecording() {}
void Audio_UpdatePlayQueues() {}
