// Sources: making and recycling them, their play state, their settings and their buffer queues.
// Deleted sources wait on a free list and come back, name and settings kept, from the next
// alGenSources; they are stopped and lose their buffers first, so a recycled source never plays
// what it held before.
#include "audio/mixer/ALContext.h"

#include "core/RValue.h"

#include <algorithm>
#include <cmath>

namespace {

// Takes a source out of the context's list. At either end there is no neighbour to patch, so the
// context's first or last pointer is patched instead; for a lone source both become null.
void Unlink(ALCcontext_struct* context, ALsource* source)
{
    (source->m_pPrev ? source->m_pPrev->m_pNext : context->m_pFirstSource) = source->m_pNext;
    (source->m_pNext ? source->m_pNext->m_pPrev : context->m_pLastSource) = source->m_pPrev;
    source->m_pNext = source->m_pPrev = nullptr;
}

void Append(ALCcontext_struct* context, ALsource* source)
{
    // A recycled source still carries its free-list link here, which must not leak into the list
    // of live sources.
    source->m_pNext = nullptr;
    source->m_pPrev = context->m_pLastSource;
    (context->m_pLastSource ? context->m_pLastSource->m_pNext : context->m_pFirstSource) = source;
    context->m_pLastSource = source;
}

bool InRange(float value, float low, float high) { return value >= low && value <= high; }

// A frame index from a float offset: truncated, negative and NaN as 0, saturating.
uint64_t FrameIndex(double value)
{
    return value > 0.0 ? (uint64_t)KZDoubleToInt64(value) : 0;
}

} // namespace

// Leaves m_pCurrentBuffer alone, so a caller that wants the source to let go of its buffer
// entirely must clear that too, as alDeleteSources does.
void ALC_ClearQueue(ALsource* source)
{
    for (ALbuffer* buffer = source->m_pQueueFirst; buffer;) {
        // The link is read before it is cleared, otherwise the walk would end after the first
        // buffer.
        ALbuffer* next = buffer->m_pQueueNext;
        buffer->m_pQueueNext = buffer->m_pQueuePrev = nullptr;
        // Clearing the owner is what lets alSourceQueueBuffers accept the buffer again.
        buffer->m_pQueuedOn = nullptr;
        buffer = next;
    }
    source->m_pQueueFirst = source->m_pQueueLast = nullptr;
    source->m_buffersQueued = source->m_buffersProcessed = 0;
}

extern "C" {

void alGenSources(ALsizei n, ALuint* names)
{
    ALCGuard guard;
    ALCcontext_struct* context = ALC_NamesContext(guard, n, names);
    if (!context)
        return;
    for (ALsizei i = 0; i < n; ++i) {
        ALsource* source = context->m_pFreeSources;
        if (source) {
            // The free list is popped before Append runs, because Append overwrites m_pNext, the
            // link that leads to the next free source.
            context->m_pFreeSources = source->m_pNext;
        } else {
            source = new ALsource;
            // The counter moves only when a source is allocated; a recycled one keeps the name it
            // had.
            source->m_name = context->m_nextSourceName++;
        }
        Append(context, source);
        names[i] = source->m_name;
    }
}

// Names that match no source are skipped without an error, and the rest are still deleted. The
// records are not freed but moved to the free list.
void alDeleteSources(ALsizei n, const ALuint* names)
{
    ALCGuard guard;
    ALCcontext_struct* context = guard.m_pContext;
    if (!context || n <= 0 || !names)
        return;
    for (ALsizei i = 0; i < n; ++i) {
        ALsource* source = context->FindSource(names[i]);
        if (!source)
            continue;
        // Unlinking has to come first: it needs both neighbours, and m_pNext is reused below to
        // chain the free list.
        Unlink(context, source);
        source->m_state = AL_STOPPED;
        source->m_pCurrentBuffer = nullptr;
        source->m_playPosition = source->m_playFraction = 0;
        ALC_ClearQueue(source);
        // The free list is last in, first out: after deleting source 1 and then source 2, the next
        // two sources generated are 2 and then 1.
        source->m_pNext = context->m_pFreeSources;
        context->m_pFreeSources = source;
    }
}

void alSourcePlay(ALuint name)
{
    ALCGuard guard;
    ALsource* source = guard.Source(name);
    if (!source)
        return;
    source->m_state = AL_PLAYING;
    // Each play copies the context's mask again, so a mask set through alSourceSetListenerMask
    // lasts only until the next alSourcePlay.
    source->m_listenerMask = guard.m_pContext->m_listenerMask;
    // The start time is renewed by every call, including one that resumes a paused source, while
    // the play position and its fraction stay as they were.
    source->m_startTime = g_audioTimestamp.load();
}

void alSourcePause(ALuint name)
{
    ALCGuard guard;
    ALsource* source = guard.Source(name);
    if (source)
        source->m_state = AL_PAUSED;
}

void alSourceStop(ALuint name)
{
    ALCGuard guard;
    ALsource* source = guard.Source(name);
    if (!source)
        return;
    source->m_state = AL_STOPPED;
    // Counting the whole queue as processed lets alSourceUnqueueBuffers take all of it back. With
    // three buffers queued and one processed, only one could be removed before the stop and all
    // three after it.
    source->m_buffersProcessed = source->m_buffersQueued;
}

void alSourceSetListenerMask(ALuint name, ALuint mask)
{
    ALCGuard guard;
    ALsource* source = guard.Source(name);
    if (source)
        source->m_listenerMask = mask;
}

void alSourcei(ALuint name, ALenum param, ALint value)
{
    ALCGuard guard;
    ALCcontext_struct* context = guard.m_pContext;
    ALsource* source = guard.Source(name);
    if (!source)
        return;
    switch (param) {
    case AL_SOURCE_RELATIVE:
    case AL_LOOPING:
        // Flags accept exactly 0 or 1; other values are an error rather than being read as true.
        if (value != 0 && value != 1)
            context->SetError(AL_INVALID_VALUE);
        else
            (param == AL_LOOPING ? source->m_looping : source->m_relative) = value == 1;
        break;
    case AL_BUFFER: {
        // The buffer may be swapped only while the source is stopped or has never played; playing
        // and paused sources refuse it and keep what they have.
        if (source->m_state != AL_STOPPED && source->m_state != AL_INITIAL) {
            context->SetError(AL_INVALID_VALUE);
            break;
        }
        ALbuffer* buffer = context->FindBuffer((ALuint)value);
        // A name that finds no buffer detaches the current one. The queue and its links are not
        // touched either way.
        source->m_pCurrentBuffer = buffer;
        source->m_playPosition = 0;
        if (!buffer)
            source->m_buffersProcessed = 0;
        break;
    }
    default:
        context->SetError(AL_INVALID_ENUM);
    }
}

void alSourcef(ALuint name, ALenum param, ALfloat value)
{
    ALCGuard guard;
    ALCcontext_struct* context = guard.m_pContext;
    ALsource* source = guard.Source(name);
    if (!source)
        return;
    // Where the value goes and its accepted range (NaN is outside every range).
    float* field = nullptr;
    // The default range runs from zero to infinity inclusive; cases with a tighter limit lower
    // high. The check further down then serves every parameter, so a new case needs only its field
    // and limit.
    float low = 0.0f, high = INFINITY;
    switch (param) {
    case AL_CONE_INNER_ANGLE: field = &source->m_coneInnerAngle; high = 360.0f; break;
    case AL_CONE_OUTER_ANGLE: field = &source->m_coneOuterAngle; high = 360.0f; break;
    case AL_PITCH: field = &source->m_pitch; break;
    case AL_GAIN: field = &source->m_gain; break;
    case AL_MIN_GAIN: field = &source->m_minGain; high = 1.0f; break;
    case AL_MAX_GAIN: field = &source->m_maxGain; high = 1.0f; break;
    case AL_REFERENCE_DISTANCE: field = &source->m_referenceDistance; break;
    case AL_ROLLOFF_FACTOR: field = &source->m_rolloffFactor; break;
    case AL_CONE_OUTER_GAIN: field = &source->m_coneOuterGain; high = 1.0f; break;
    case AL_MAX_DISTANCE: field = &source->m_maxDistance; break;
    case AL_DOPPLER_FACTOR: field = &source->m_dopplerFactor; high = 1.0f; break;
    // Offsets have no plain field to write. They leave field null, pass the same range check, and
    // are handled at the end; a byte offset is accepted and changes nothing.
    case AL_SEC_OFFSET:
    case AL_SAMPLE_OFFSET:
    case AL_BYTE_OFFSET:
        break;
    default:
        context->SetError(AL_INVALID_ENUM);
        return;
    }
    if (!InRange(value, low, high)) {
        context->SetError(AL_INVALID_VALUE);
        return;
    }
    // Pitch is raised to at least 0.001, so a pitch of 0 is accepted but stored as 0.001. The
    // other fields are stored exactly as given.
    if (field) {
        *field = param == AL_PITCH ? std::max(value, 0.001f) : value;
        return;
    }
    // The offsets move the play position and leave its fraction.
    if (param == AL_SAMPLE_OFFSET)
        source->m_playPosition = FrameIndex(value);
    else if (param == AL_SEC_OFFSET && source->m_pCurrentBuffer)
        source->m_playPosition = FrameIndex((double)source->m_pCurrentBuffer->m_frequency * value);
}

void alSource3f(ALuint name, ALenum param, ALfloat x, ALfloat y, ALfloat z)
{
    ALCGuard guard;
    ALCcontext_struct* context = guard.m_pContext;
    ALsource* source = guard.Source(name);
    if (!source)
        return;
    float* target = param == AL_POSITION    ? source->m_position
                    : param == AL_VELOCITY  ? source->m_velocity
                    : param == AL_DIRECTION ? source->m_direction
                                            : nullptr;
    if (!target) {
        context->SetError(AL_INVALID_ENUM);
        return;
    }
    // All three components are checked before the first is written, so a rejected call never
    // leaves a half-updated vector. Infinities pass.
    if (std::isnan(x) || std::isnan(y) || std::isnan(z)) {
        context->SetError(AL_INVALID_VALUE);
        return;
    }
    target[0] = x;
    target[1] = y;
    target[2] = z;
}

// Appends the buffers in the order given. Names that find no buffer are skipped silently and
// buffers already in a queue are skipped with an error, so a call can succeed in part.
void alSourceQueueBuffers(ALuint name, ALsizei n, const ALuint* names)
{
    ALCGuard guard;
    ALCcontext_struct* context = guard.m_pContext;
    ALsource* source = guard.Source(name);
    if (!source || n <= 0 || !names)
        return;
    for (ALsizei i = 0; i < n; ++i) {
        ALbuffer* buffer = context->FindBuffer(names[i]);
        if (!buffer)
            continue;
        // A buffer carries its own queue links, so it can stand in one queue only.
        if (buffer->m_pQueuedOn) {
            context->SetError(AL_INVALID_OPERATION);
            continue;
        }
        // The owner and both links are set before the tail moves, since the old tail is needed as
        // the predecessor. In an empty queue the buffer becomes first as well as last.
        buffer->m_pQueuedOn = source;
        buffer->m_pQueuePrev = source->m_pQueueLast;
        buffer->m_pQueueNext = nullptr;
        (source->m_pQueueLast ? source->m_pQueueLast->m_pQueueNext : source->m_pQueueFirst) = buffer;
        source->m_pQueueLast = buffer;
        ++source->m_buffersQueued;
    }
    // A source without a current buffer starts at the head of its queue: queueing 7 and 8 on an
    // empty source makes 7 current. If one is already current, it stays so.
    if (!source->m_pCurrentBuffer)
        source->m_pCurrentBuffer = source->m_pQueueFirst;
}

// Takes the n oldest buffers off the queue and writes their names out in queue order.
void alSourceUnqueueBuffers(ALuint name, ALsizei n, ALuint* names)
{
    ALCGuard guard;
    ALCcontext_struct* context = guard.m_pContext;
    ALsource* source = guard.Source(name);
    if (!source || n <= 0)
        return;
    // Checked before anything is removed, so the call takes all n or none: with two processed,
    // asking for three changes nothing. It also guarantees that the loop below finds a buffer on
    // every turn.
    if (!names || source->m_buffersProcessed < n || source->m_buffersQueued < n) {
        context->SetError(AL_INVALID_VALUE);
        return;
    }
    for (ALsizei i = 0; i < n; ++i) {
        ALbuffer* buffer = source->m_pQueueFirst;
        // The head moves on first; the new head then loses its back link or, if the queue has run
        // empty, the tail pointer is cleared.
        source->m_pQueueFirst = buffer->m_pQueueNext;
        (source->m_pQueueFirst ? source->m_pQueueFirst->m_pQueuePrev : source->m_pQueueLast) = nullptr;
        buffer->m_pQueueNext = buffer->m_pQueuePrev = nullptr;
        buffer->m_pQueuedOn = nullptr;
        // The source must not keep pointing at a buffer that has left its queue, which could now
        // be queued on another source.
        if (source->m_pCurrentBuffer == buffer)
            source->m_pCurrentBuffer = nullptr;
        // Both counts drop together, because a removed buffer was queued and processed at once.
        --source->m_buffersQueued;
        --source->m_buffersProcessed;
        names[i] = buffer->m_name;
    }
}

} // extern "C"
