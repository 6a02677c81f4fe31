// Per-source parameters of the render pass: one gain per speaker of the device's ring and the
// effective pitch. A one-channel source is placed in the listener's space, attenuated by the
// context's distance model and its cone, shifted by doppler and panned; a source of more
// channels is only panned by its own position.
#include "audio/mixer/ALContext.h"

#include <algorithm>
#include <cmath>

namespace {

struct Vec3 {
    float x, y, z;
};

float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The length of a vector from its squared length: a reciprocal square root refined by one
// Newton step, 0 for 0.
float LengthOf(float squared)
{
    if (squared == 0.0f)
        return 0.0f;
    const float r = 1.0f / sqrtf(squared);
    return squared * r * (3.0f - squared * r * r) / 2.0f;
}

float Length(const Vec3& v) { return LengthOf(Dot(v, v)); }

Vec3 Normalised(const Vec3& v)
{
    const float length = Length(v);
    if (length == 0.0f)
        return v;
    const float inverse = 1.0f / length;
    return {v.x * inverse, v.y * inverse, v.z * inverse};
}

Vec3 FromArray(const float* a) { return {a[0], a[1], a[2]}; }

// A vector in the listener's frame: right, up and backwards.
Vec3 ToListener(const Vec3& v, const Vec3& right, const Vec3& up, const Vec3& at)
{
    return {Dot(v, right), Dot(v, up), -Dot(v, at)};
}

float Attenuation(ALenum model, float d, float ref, float max, float rolloff)
{
    const float clamped = std::min(max, std::max(d, ref));
    switch (model) {
    case AL_INVERSE_DISTANCE_CLAMPED:
        if (!(max >= ref))
            return 1.0f;
        d = clamped;
        [[fallthrough]];
    case AL_INVERSE_DISTANCE:
        if (ref > 0.0f) {
            const float t = (d - ref) * rolloff + ref;
            if (t > 0.0f)
                return ref / t;
        }
        return 1.0f;
    case AL_LINEAR_DISTANCE_CLAMPED:
        if (!(max >= ref))
            return 1.0f;
        d = clamped;
        [[fallthrough]];
    case AL_LINEAR_DISTANCE:
        if (max != ref)
            return (ref - std::min(d, max)) * rolloff / (max - ref) + 1.0f;
        return 1.0f;
    case AL_EXPONENT_DISTANCE_CLAMPED:
        if (!(max >= ref))
            return 1.0f;
        d = clamped;
        if (ref > 0.0f && d > 0.0f)
            return (float)pow((double)d / ref, -(double)rolloff);
        return 1.0f;
    case AL_EXPONENT_DISTANCE:
        if (ref > 0.0f && d > 0.0f)
            return (float)pow((double)d / ref, -(double)rolloff);
        return 1.0f;
    default:
        return 1.0f;
    }
}

// The cone's gain for a listener at angle degrees off the source's direction. When the inner
// and outer angles are equal, a listener exactly on them is inside the cone.
float ConeGain(float angle, float inner, float outer, float outerGain)
{
    if (inner <= angle && angle <= outer)
        return outer > inner ? 1.0f + (outerGain - 1.0f) * (angle - inner) / (outer - inner) : 1.0f;
    if (angle > outer)
        return outerGain;
    return 1.0f;  // inside, or not a number
}

// The panning table's position of a direction (x right, z backwards): 0 ahead, 128 right,
// 256 behind, 384 left.
int PanPosition(float x, float z)
{
    const float m = fabsf(x) + fabsf(z);
    int p0 = 0;
    if (m > 0.0f) {
        const double share = (double)(fabsf(x) * 128.0f / m) + 0.5;
        p0 = share >= 0.0 && share < 256.0 ? (int)share : 0;  // not a number: ahead
    }
    const int p1 = z > 0.0f ? 256 - p0 : p0;
    const int p = x < 0.0f ? 512 - p1 : p1;
    return p % kPanningPositions;
}

// Speaker gains from a panning position, the share h of the direction that pans (the rest is
// spread evenly) and the overall gain G.
void SetSpeakerGains(float* gains, const ALCdevice_struct* device, int p, float h, float G)
{
    std::fill(gains, gains + kChannelCount, 0.0f);
    const int n = device->m_numSpeakers;
    if (n <= 0)
        return;
    const float even = (float)(1.0 / sqrt((double)n));
    for (int k = 0; k < n && k < kChannelCount; ++k)
        gains[k] = (device->m_panning[p][device->m_speakerToChannel[k]] * h + (1.0f - h) * even) * G;
}

float LimitGain(float gain, const ALsource* source)
{
    return std::max(std::min(gain, source->m_maxGain), source->m_minGain);
}

} // namespace

void ALsource::calcSourceParams(ALCcontext_struct* context, ALCdevice_struct* device)
{
    // Listener space.
    Vec3 position = FromArray(m_position);
    Vec3 direction = FromArray(m_direction);
    Vec3 velocity = FromArray(m_velocity);
    Vec3 listenerVelocity{0, 0, 0};
    if (!m_relative) {
        const Vec3 at = Normalised(FromArray(context->m_listenerAt));
        const Vec3 up = Normalised(FromArray(context->m_listenerUp));
        const Vec3 right = Normalised(Cross(at, up));
        const Vec3 listener = FromArray(context->m_listenerPosition);
        position = ToListener({position.x - listener.x, position.y - listener.y, position.z - listener.z}, right, up, at);
        direction = ToListener(direction, right, up, at);
        velocity = ToListener(velocity, right, up, at);
        listenerVelocity = ToListener(FromArray(context->m_listenerVelocity), right, up, at);
    }
    const float distance = Length(position);
    const Vec3 toListener = Normalised({-position.x, -position.y, -position.z});
    direction = Normalised(direction);

    const float attenuation =
        Attenuation(context->m_distanceModel, distance, m_referenceDistance, m_maxDistance, m_rolloffFactor);
    const float angle = acosf(Dot(direction, toListener)) * 57.295776f;
    const float cone = ConeGain(angle, m_coneInnerAngle, m_coneOuterAngle, m_coneOuterGain);

    const float dopplerFactor = m_dopplerFactor * context->m_dopplerFactor;
    m_effectivePitch = m_pitch;
    if (dopplerFactor != 0.0f) {
        const float c = context->m_speedOfSound * context->m_dopplerVelocity;
        const float vmax = c / dopplerFactor;
        auto limit = [vmax](float v) { return v >= vmax ? vmax - 1.0f : v <= -vmax ? 1.0f - vmax : v; };
        const float vs = limit(Dot(velocity, toListener));
        const float vl = limit(Dot(listenerVelocity, toListener));
        m_effectivePitch = m_pitch * (c - dopplerFactor * vl) / (c - dopplerFactor * vs);
    }

    // A source closer than the reference distance pans only partly; height takes no part.
    float x = position.x, z = position.z;
    const float q = std::max(distance, m_referenceDistance);
    if (q > 0.0f) {
        x /= q;
        z /= q;
    }
    const float G = LimitGain(attenuation * m_gain * cone, this) * context->m_listenerGain;
    SetSpeakerGains(m_speakerGains, device, PanPosition(x, z), LengthOf(x * x + z * z), G);
}

void ALsource::calcNonAttnSourceParams(ALCcontext_struct* context, ALCdevice_struct* device)
{
    m_effectivePitch = m_pitch;
    const float G = LimitGain(m_gain, this) * context->m_listenerGain;
    const Vec3 position = Normalised(FromArray(m_position));
    SetSpeakerGains(m_speakerGains, device, PanPosition(position.x, position.z),
                    LengthOf(position.x * position.x + position.z * position.z), G);
}
