// The context: creation, the process-wide current context, the error query and the distance
// model. The render thread, the game thread and the streaming threads all reach the context
// through ALCGuard, so destroying it waits until none of them is inside an operation.
#include "audio/mixer/ALContext.h"

#include "core/MemoryManager.h"

#include <thread>

namespace {

std::atomic<ALCcontext_struct*> s_current{nullptr};
// Guards alive in any thread.
std::atomic<int> s_guards{0};

void FreeSources(ALsource* source)
{
    while (source) {
        ALsource* next = source->m_pNext;
        delete source;
        source = next;
    }
}

} // namespace

ALCGuard::ALCGuard()
{
    // Counted before the context is read: a destroyer that saw no guard cannot have been
    // overtaken by one holding the old context.
    s_guards.fetch_add(1);
    m_pContext = s_current.load();
    if (m_pContext)
        m_pContext->m_mutex.Lock();
}

ALCGuard::~ALCGuard()
{
    if (m_pContext)
        m_pContext->m_mutex.Unlock();
    s_guards.fetch_sub(1);
}

ALCcontext_struct* ALC_NamesContext(const ALCGuard& guard, ALsizei n, const ALuint* names)
{
    ALCcontext_struct* context = guard.m_pContext;
    if (context && (n < 0 || (n > 0 && !names))) {
        context->SetError(AL_INVALID_VALUE);
        return nullptr;
    }
    return context;
}

ALCcontext_struct::ALCcontext_struct(ALCdevice_struct* device) : m_mutex("ALC"), m_pDevice(device) {}

ALCcontext_struct::~ALCcontext_struct()
{
    FreeSources(m_pFirstSource);
    FreeSources(m_pFreeSources);
    for (ALbuffer* buffer = m_pFirstBuffer; buffer;) {
        ALbuffer* next = buffer->m_pNext;
        MemoryManager::Free(buffer->m_pData);
        MemoryManager::Free(buffer->m_pDebugName);
        delete buffer;
        buffer = next;
    }
}

ALsource* ALCcontext_struct::FindSource(ALuint name) const
{
    for (ALsource* source = m_pFirstSource; source; source = source->m_pNext)
        if (source->m_name == name)
            return source;
    return nullptr;
}

ALbuffer* ALCcontext_struct::FindBuffer(ALuint name) const
{
    if (name == 0)
        return nullptr;
    for (ALbuffer* buffer = m_pFirstBuffer; buffer; buffer = buffer->m_pNext)
        if (buffer->m_name == name)
            return buffer;
    return nullptr;
}

extern "C" {

ALCcontext* alcCreateContext(ALCdevice* device, const ALCint*)
{
    return new ALCcontext_struct(device);
}

ALCboolean alcMakeContextCurrent(ALCcontext* context)
{
    s_current.store(context);
    return ALC_TRUE;
}

ALCcontext* alcGetCurrentContext(void)
{
    return s_current.load();
}

ALCdevice* alcGetContextsDevice(ALCcontext* context)
{
    return context ? context->m_pDevice : nullptr;
}

void alcDestroyContext(ALCcontext* context)
{
    if (!context)
        return;
    ALCcontext_struct* expected = context;
    s_current.compare_exchange_strong(expected, nullptr);
    // A render pass or an operation of another thread may still hold it.
    while (s_guards.load() > 0)
        std::this_thread::yield();
    delete context;
}

void alcSetListenerMask(ALuint mask)
{
    ALCGuard guard;
    if (guard.m_pContext)
        guard.m_pContext->m_listenerMask = mask;
}

ALenum alGetError(void)
{
    ALCGuard guard;
    if (!guard.m_pContext)
        return AL_NO_ERROR;
    const ALenum error = guard.m_pContext->m_error;
    guard.m_pContext->m_error = AL_NO_ERROR;
    return error;
}

void alDistanceModel(ALenum model)
{
    ALCGuard guard;
    if (!guard.m_pContext)
        return;
    if (model == AL_NONE || (model >= AL_INVERSE_DISTANCE && model <= AL_EXPONENT_DISTANCE_CLAMPED))
        guard.m_pContext->m_distanceModel = model;
    else
        guard.m_pContext->SetError(AL_INVALID_VALUE);
}

} // extern "C"
