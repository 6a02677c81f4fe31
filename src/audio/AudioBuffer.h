// Buffer sounds (raw samples from byte buffers), play queues fed stretch by stretch, and
// recording through the capture device.
// TODO(audio buffers): placeholders until they exist: nothing is made (every make gives -1), no recorder
// exists, and the frame step's recording and queue passes do nothing.
#pragma once

class CNoise;

int Audio_CreateBufferSound(int buffer, int format, int rate, int offset, int length, int channels);
int Audio_FreeBufferSound(int id);
int Audio_CreatePlayQueue(int format, int rate, int channels);
int Audio_FreePlayQueue(int id);
int Audio_QueueBufferSound(int queue, int buffer, int offset, int length);
// Releases the finished buffers of a voice's source (all of them on shutdown).
void Audio_Unqueue_Processed_Buffers(CNoise* voice, int queueId, bool shutdown);
int Audio_GetRecorderCount();
int Audio_GetRecorderInfo(int device);
int Audio_StartRecording(int device);
// 0 for a recorder that was recording; else -1 with its message.
int Audio_StopRecording(int recorder);

// Frame step passes.
void Audio_UpdateRecording();
void Audio_UpdatePlayQueues();
