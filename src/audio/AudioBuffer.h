// Buffer sounds (raw samples from byte buffers), play queues fed stretch by stretch, and
// recording through the capture device. Buffer sounds live in mBufferSounds (ids from 100000),
// play queues in mQueueSounds (ids from 200000); recorders in their own list, named by index.
#pragma once

class CNoise;

// Async event sub-types: a recording delivered, a queued stretch finished.
constexpr int kAsyncAudioRecording = 73;
constexpr int kAsyncAudioPlayback = 74;

// A sound of length bytes of the byte buffer from offset (length 0: the rest of its used part),
// format 1 (u8) or 4 (s16), channels 0 mono, 1 stereo, 2 3D: its id, or -1 with a message.
int Audio_CreateBufferSound(int buffer, int format, int rate, int offset, int length, int channels);
// Stops the sound's voices and frees it: 1, or 0 when id names no buffer sound.
int Audio_FreeBufferSound(int id);
// A queue of stretches of one format, rate and channel layout: its id, or -1 with a message.
int Audio_CreatePlayQueue(int format, int rate, int channels);
// Releases every queued stretch (each reported as shut down) and frees the queue: 1, or 0.
int Audio_FreePlayQueue(int id);
// Queues a stretch of a byte buffer on the queue's voice: the voice's handle, or -1.
int Audio_QueueBufferSound(int queue, int buffer, int offset, int length);
// Releases the finished buffers of a voice's source, freeing their buffer sounds; for a queue's
// voice each raises the playback event.
void Audio_Unqueue_Processed_Buffers(CNoise* voice, int queueId, bool shutdown);
// The number of capture devices (refreshing the list of their names).
int Audio_GetRecorderCount();
// A new ds map describing a capture device; -1 with a message for none.
int Audio_GetRecorderInfo(int device);
// Starts recording from a capture device: the recorder's index, or -1 with a message.
int Audio_StartRecording(int device);
// 0 for a recorder that was recording (now stopped and freed); else -1 with its message.
int Audio_StopRecording(int recorder);

// Frame step passes: recordings delivered once over a tenth of a second has gathered; finished
// queued stretches released and reported.
void Audio_UpdateRecording();
void Audio_UpdatePlayQueues();
// At the engine's quit: every buffer sound freed, giving back the use counts of their byte
// buffers; every recorder stopped and freed, closing the capture device.
void Audio_FreeAllBufferSounds();
void Audio_StopAllRecorders();
