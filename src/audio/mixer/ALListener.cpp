// The listener of the current context: gain, position, velocity and orientation.
#include "audio/mixer/ALContext.h"

#include <cstring>

extern "C" {

// The parameter is checked before the value, and a rejected call leaves the old gain in place.
void alListenerf(ALenum param, ALfloat value)
{
    ALCGuard guard;
    ALCcontext_struct* context = guard.m_pContext;
    if (!context)
        return;
    if (param != AL_GAIN)
        context->SetError(AL_INVALID_ENUM);
    else if (!(value >= 0.0f))  // negative or NaN
        context->SetError(AL_INVALID_VALUE);
    else
        context->m_listenerGain = value;
}

void alListener3f(ALenum param, ALfloat x, ALfloat y, ALfloat z)
{
    ALCGuard guard;
    ALCcontext_struct* context = guard.m_pContext;
    if (!context)
        return;
    // Only the two vector settings have a target here; AL_GAIN is an invalid enum in this call
    // because it takes a single value.
    float* target = param == AL_POSITION   ? context->m_listenerPosition
                    : param == AL_VELOCITY ? context->m_listenerVelocity
                                           : nullptr;
    if (!target) {
        context->SetError(AL_INVALID_ENUM);
        return;
    }
    target[0] = x;
    target[1] = y;
    target[2] = z;
}

// The caller's array must be long enough for the parameter: one float for the gain, three for
// position or velocity, six for the orientation. Only a null pointer can be detected here.
void alListenerfv(ALenum param, const ALfloat* values)
{
    ALCGuard guard;
    ALCcontext_struct* context = guard.m_pContext;
    if (!context)
        return;
    if (!values) {
        context->SetError(AL_INVALID_VALUE);
        return;
    }
    switch (param) {
    case AL_POSITION:
        memcpy(context->m_listenerPosition, values, 3 * sizeof(float));
        break;
    case AL_VELOCITY:
        memcpy(context->m_listenerVelocity, values, 3 * sizeof(float));
        break;
    case AL_GAIN:
        if (!(values[0] >= 0.0f))
            context->SetError(AL_INVALID_VALUE);
        else
            context->m_listenerGain = values[0];
        break;
    case AL_ORIENTATION:
        // The six floats are the "at" vector followed by the "up" vector; 0, 0, -1, 0, 1, 0
        // restores the defaults. They are stored as given, since calcSourceParams normalises them
        // when it builds the listener's axes.
        memcpy(context->m_listenerAt, values, 3 * sizeof(float));
        memcpy(context->m_listenerUp, values + 3, 3 * sizeof(float));
        break;
    default:
        context->SetError(AL_INVALID_ENUM);
    }
}

} // extern "C"
