// Buffers: making, filling, querying and deleting them. A buffer copies the samples it is given
// into a block of its own (allocated before the context's lock is taken and freed with the
// buffer), so callers such as freealut may free theirs at once.
#include "audio/mixer/ALContext.h"

#include "core/MemoryManager.h"

#include <cstring>

namespace {

// Bytes per frame of the formats a buffer accepts; 0 for any other.
int FrameSize(ALenum format)
{
    // Each value is channels times bytes per sample, as in the format table of ALCdevice.cpp:
    // 0x10013 has 2 channels of 8 bytes, so 16. The formats with four or more channels listed
    // there yield 0 here, which makes alBufferData refuse them.
    switch (format) {
    case AL_FORMAT_MONO8: return 1;
    case AL_FORMAT_MONO16: return 2;
    case AL_FORMAT_STEREO8: return 2;
    case AL_FORMAT_STEREO16: return 4;
    case 0x10010: return 4;
    case 0x10011: return 8;
    case 0x10012: return 8;
    case 0x10013: return 16;
    default: return 0;
    }
}

// Where a queued buffer stands in its source's queue (0 for the first).
int QueueIndex(const ALbuffer* buffer)
{
    int index = 0;
    for (const ALbuffer* b = buffer->m_pQueuePrev; b; b = b->m_pQueuePrev)
        ++index;
    return index;
}

// Detaches the buffer from every source of one list. The play position counts within that buffer,
// so it is cleared together with the pointer.
void ReleaseCurrent(ALsource* list, const ALbuffer* buffer)
{
    for (ALsource* source = list; source; source = source->m_pNext)
        if (source->m_pCurrentBuffer == buffer) {
            source->m_pCurrentBuffer = nullptr;
            source->m_playPosition = 0;
            source->m_playFraction = 0;
        }
}

// The sample block and the name are separate allocations owned by the record, so both go before
// it. The buffer must be out of the context's list and its source's queue by now.
void FreeBuffer(ALbuffer* buffer)
{
    MemoryManager::Free(buffer->m_pData);
    MemoryManager::Free(buffer->m_pDebugName);
    delete buffer;
}

} // namespace

// The caller holds the context's lock, since queues and play positions change here. Sources on the
// free list are searched as well, so no stale pointer to the buffer survives there.
void ALC_ReleaseBufferUse(ALCcontext_struct* context, ALbuffer* buffer)
{
    ReleaseCurrent(context->m_pFirstSource, buffer);
    ReleaseCurrent(context->m_pFreeSources, buffer);
    // A buffer stands in one queue at most. Its index must be taken while it is still linked: with
    // 4 queued and 2 processed, removing index 1 leaves 3 and 1, while removing index 2 leaves 3
    // and 2.
    ALsource* owner = buffer->m_pQueuedOn;
    if (!owner)
        return;
    // The first "processed" entries of a queue are the processed ones.
    if (QueueIndex(buffer) < owner->m_buffersProcessed)
        --owner->m_buffersProcessed;
    (buffer->m_pQueuePrev ? buffer->m_pQueuePrev->m_pQueueNext : owner->m_pQueueFirst) = buffer->m_pQueueNext;
    (buffer->m_pQueueNext ? buffer->m_pQueueNext->m_pQueuePrev : owner->m_pQueueLast) = buffer->m_pQueuePrev;
    buffer->m_pQueueNext = buffer->m_pQueuePrev = nullptr;
    buffer->m_pQueuedOn = nullptr;
    --owner->m_buffersQueued;
    // Keeps the processed count within the queue's length.
    if (owner->m_buffersProcessed > owner->m_buffersQueued)
        owner->m_buffersProcessed = owner->m_buffersQueued;
}

extern "C" {

void alGenBuffers(ALsizei n, ALuint* names)
{
    ALCGuard guard;
    ALCcontext_struct* context = ALC_NamesContext(guard, n, names);
    if (!context)
        return;
    // Names come from a running counter, so deleting a buffer does not hand its name to the next
    // one. With n of 0 nothing is made and no error is set.
    for (ALsizei i = 0; i < n; ++i) {
        ALbuffer* buffer = new ALbuffer;
        buffer->m_name = context->m_nextBufferName++;
        buffer->m_pPrev = context->m_pLastBuffer;
        (context->m_pLastBuffer ? context->m_pLastBuffer->m_pNext : context->m_pFirstBuffer) = buffer;
        context->m_pLastBuffer = buffer;
        names[i] = buffer->m_name;
    }
}

void alDeleteBuffers(ALsizei n, const ALuint* names)
{
    // Unlinked under the lock, freed after it.
    ALbuffer* released = nullptr;
    {
        ALCGuard guard;
        ALCcontext_struct* context = guard.m_pContext;
        if (!context || n <= 0 || !names)
            return;
        for (ALsizei i = 0; i < n; ++i) {
            ALbuffer* buffer = context->FindBuffer(names[i]);
            // Unknown names are skipped without an error. A name given twice is harmless: the
            // first pass has unlinked the buffer, so the second finds nothing.
            if (!buffer)
                continue;
            // A source never keeps a deleted buffer: it stops playing or queueing it.
            ALC_ReleaseBufferUse(context, buffer);
            (buffer->m_pPrev ? buffer->m_pPrev->m_pNext : context->m_pFirstBuffer) = buffer->m_pNext;
            (buffer->m_pNext ? buffer->m_pNext->m_pPrev : context->m_pLastBuffer) = buffer->m_pPrev;
            // m_pNext now chains the private list, so this has to follow the unlinking above,
            // which still reads it.
            buffer->m_pNext = released;
            released = buffer;
        }
    }
    while (released) {
        ALbuffer* next = released->m_pNext;
        FreeBuffer(released);
        released = next;
    }
}

ALboolean alIsBuffer(ALuint name)
{
    // Name 0 is never a buffer, because FindBuffer refuses it.
    ALCGuard guard;
    return guard.m_pContext && guard.m_pContext->FindBuffer(name) ? AL_TRUE : AL_FALSE;
}

void alBufferData(ALuint name, ALenum format, const ALvoid* data, ALsizei size, ALsizei frequency)
{
    const int frameSize = FrameSize(format);
    uint8_t* copy = nullptr;
    // Only whole frames are copied: 6 bytes of 16-bit stereo leave a remainder of 2, so no block
    // is made and the checks below report the error.
    if (size > 0 && frameSize > 0 && size % frameSize == 0) {
        copy = (uint8_t*)KZ_ALLOC((size_t)size, data == nullptr);
        if (copy && data)
            memcpy(copy, data, (size_t)size);
    }
    // Holds whichever block ends up without an owner: the new copy if a check fails or there is no
    // context, the buffer's old samples after a swap. It is freed once the lock is released.
    uint8_t* unused = copy;
    {
        ALCGuard guard;
        ALCcontext_struct* context = guard.m_pContext;
        if (context) {
            ALbuffer* buffer = context->FindBuffer(name);
            if (size <= 0)
                context->SetError(AL_INVALID_VALUE);
            else if (!buffer)
                context->SetError(AL_INVALID_NAME);
            else if (frameSize == 0)
                context->SetError(AL_INVALID_ENUM);
            else if (size % frameSize != 0)
                context->SetError(AL_INVALID_VALUE);
            else if (!copy)
                context->SetError(AL_OUT_OF_MEMORY);
            else {
                // Samples, format and frame count change under one lock, so a thread holding the
                // guard sees them match. For example, 4000 bytes of 16-bit stereo become 1000
                // frames.
                unused = buffer->m_pData;
                buffer->m_pData = copy;
                buffer->m_format = format;
                buffer->m_size = size;
                buffer->m_frequency = frequency;
                buffer->m_frameCount = (uint32_t)(size / frameSize);
            }
        }
    }
    MemoryManager::Free(unused);
}

void alGetBufferi(ALuint name, ALenum param, ALint* value)
{
    ALCGuard guard;
    ALCcontext_struct* context = guard.m_pContext;
    if (!context)
        return;
    if (!value) {
        context->SetError(AL_INVALID_VALUE);
        return;
    }
    const ALbuffer* buffer = context->FindBuffer(name);
    if (!buffer) {
        context->SetError(AL_INVALID_NAME);
        return;
    }
    switch (param) {
    case AL_FREQUENCY: *value = buffer->m_frequency; break;
    // Bits of one sample, not of a frame: 16-bit stereo gives 8 x 2 = 16.
    case AL_BITS: *value = 8 * bytesFromFormat(buffer->m_format); break;
    case AL_CHANNELS: *value = channelsFromFormat(buffer->m_format); break;
    case AL_SIZE: *value = buffer->m_size; break;
    default: context->SetError(AL_INVALID_ENUM);
    }
}

void alBufferDebugName(ALuint name, const char* text)
{
    char* copy = KZStrDup(text);
    // The same exchange as in alBufferData: the old name is freed after a swap, or the new copy
    // when the buffer is not found, which sets no error.
    char* unused = copy;
    {
        ALCGuard guard;
        ALbuffer* buffer = guard.m_pContext ? guard.m_pContext->FindBuffer(name) : nullptr;
        if (buffer) {
            unused = buffer->m_pDebugName;
            buffer->m_pDebugName = copy;
        }
    }
    MemoryManager::Free(unused);
}

} // extern "C"
