// The two source getters. Offsets read as 0 unless the source is playing or paused; float
// fields read through alGetSourcei are truncated toward zero and saturate at the int range.
#include "audio/mixer/ALContext.h"

#include <climits>

namespace {

// Converting NaN or an out-of-range double to an integer is undefined, so those cases are settled
// before the cast. 2.9 becomes 2, -2.9 becomes -2 and NaN becomes 0; the default maximum distance
// of 3.4028235e38 reads as INT_MAX.
int32_t TruncInt(double value)
{
    if (!(value == value))
        return 0;
    if (value >= (double)INT_MAX)
        return INT_MAX;
    if (value <= (double)INT_MIN)
        return INT_MIN;
    return (int32_t)value;
}

// Paused counts as playing here, so offsets stay readable during a pause; in the initial and
// stopped states they read as 0 even if m_playPosition is not.
bool IsPlaying(const ALsource* source) { return source->m_state == AL_PLAYING || source->m_state == AL_PAUSED; }

// Seconds into the current buffer, in single precision; 0 when not playing.
float SecondsOffset(const ALsource* source)
{
    // The frequency is tested along with the buffer to keep the division defined. Frame 22050 at
    // 44100 Hz gives 0.5 seconds.
    const ALbuffer* buffer = source->m_pCurrentBuffer;
    if (!IsPlaying(source) || !buffer || buffer->m_frequency <= 0)
        return 0.0f;
    return (float)((double)source->m_playPosition / (double)buffer->m_frequency);
}

// The float fields both getters share; null for any other parameter.
const float* FloatField(const ALsource* source, ALenum param)
{
    // A null result is not yet an error: each getter then tries its own switch. A field added here
    // becomes readable through both getters at once.
    switch (param) {
    case AL_CONE_INNER_ANGLE: return &source->m_coneInnerAngle;
    case AL_CONE_OUTER_ANGLE: return &source->m_coneOuterAngle;
    case AL_REFERENCE_DISTANCE: return &source->m_referenceDistance;
    case AL_ROLLOFF_FACTOR: return &source->m_rolloffFactor;
    case AL_MAX_DISTANCE: return &source->m_maxDistance;
    case AL_DOPPLER_FACTOR: return &source->m_dopplerFactor;
    default: return nullptr;
    }
}

// The source of a getter: null (with the error recorded) for a missing output or source.
ALsource* QuerySource(ALCcontext_struct* context, ALuint name, const void* out)
{
    // Without a context there is nowhere to record an error, so the getter returns silently.
    if (!context)
        return nullptr;
    if (!out) {
        context->SetError(AL_INVALID_VALUE);
        return nullptr;
    }
    ALsource* source = context->FindSource(name);
    // Getters report an unknown name, whereas the source setters ignore one without an error.
    if (!source)
        context->SetError(AL_INVALID_NAME);
    return source;
}

} // namespace

extern "C" {

// When an error is recorded, or there is no context, the caller's variable keeps its old value.
void alGetSourcei(ALuint name, ALenum param, ALint* value)
{
    ALCGuard guard;
    const ALsource* source = QuerySource(guard.m_pContext, name, value);
    if (!source)
        return;
    if (const float* field = FloatField(source, param)) {
        *value = TruncInt(*field);
        return;
    }
    switch (param) {
    case AL_SOURCE_RELATIVE: *value = source->m_relative ? 1 : 0; break;
    case AL_LOOPING: *value = source->m_looping ? 1 : 0; break;
    case AL_BUFFER: *value = source->m_pCurrentBuffer ? 1 : 0; break;
    case AL_SOURCE_STATE: *value = source->m_state; break;
    case AL_BUFFERS_QUEUED: *value = source->m_buffersQueued; break;
    case AL_BUFFERS_PROCESSED: *value = source->m_buffersProcessed; break;
    // Whole seconds only: an offset of 0.5 reads as 0 here, while alGetSourcef returns the
    // fraction.
    case AL_SEC_OFFSET: *value = TruncInt(SecondsOffset(source)); break;
    case AL_SAMPLE_OFFSET: *value = IsPlaying(source) ? TruncInt((double)source->m_playPosition) : 0; break;
    case AL_BYTE_OFFSET: *value = 0; break;
    case AL_SOURCE_TYPE: *value = source->m_sourceType; break;
    case AL_DISTANCE_MODEL: *value = source->m_distanceModel; break;
    // The context cannot be null at this point, since QuerySource returns a source only when there
    // is one.
    default: guard.m_pContext->SetError(AL_INVALID_ENUM);
    }
}

void alGetSourcef(ALuint name, ALenum param, ALfloat* value)
{
    ALCGuard guard;
    const ALsource* source = QuerySource(guard.m_pContext, name, value);
    if (!source)
        return;
    if (const float* field = FloatField(source, param)) {
        *value = *field;
        return;
    }
    switch (param) {
    case AL_PITCH: *value = source->m_pitch; break;
    case AL_GAIN: *value = source->m_gain; break;
    case AL_MIN_GAIN: *value = source->m_minGain; break;
    case AL_MAX_GAIN: *value = source->m_maxGain; break;
    case AL_CONE_OUTER_GAIN: *value = source->m_coneOuterGain; break;
    case AL_SEC_OFFSET: *value = SecondsOffset(source); break;
    // A float holds whole numbers exactly only up to 16777216, so later frame positions come back
    // rounded.
    case AL_SAMPLE_OFFSET: *value = IsPlaying(source) ? (float)source->m_playPosition : 0.0f; break;
    case AL_BYTE_OFFSET: *value = 0.0f; break;
    default: guard.m_pContext->SetError(AL_INVALID_ENUM);
    }
}

} // extern "C"
