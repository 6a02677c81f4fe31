// Animations and their playback: keyed timelines sampled at a time, and an animation state whose
// tracks each play one animation, mixing from the animation they replaced and raising the events
// whose keys their time passes.
//
// A mix blends linearly from the replaced animation's pose to the new one's over the pair's mix
// time; what only the replaced animation moved returns to the setup pose over the same time.
// Mix time runs with the magnitude of every update, so a mix also completes while an animation
// plays backwards. Events fire only when a track's time has gone forward since the last apply.
// The listener may change or clear tracks: entries it drops are freed when the apply ends.
#include "particles/skeleton/SkeletonInternal.h"

#include <cmath>

namespace {

constexpr int kMaxTracks = 1024;
// At most this many loops of events are raised by one apply after a long jump forward.
constexpr double kMaxEventLoops = 1000;

float WrapDegrees(float angle) { return angle - 360.0f * floorf((angle + 180.0f) / 360.0f); }

float Bezier(float p1, float p2, float t)
{
    const float u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

// dx/dt of the curve above.
float BezierSlope(float p1, float p2, float t)
{
    const float u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

// The index of the last key at or before time; -1 before the first key.
int KeyAt(const std::vector<SkKey>& keys, float time)
{
    int low = 0, high = (int)keys.size() - 1, found = -1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        if (keys[(size_t)mid].time <= time) {
            found = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return found;
}

// The timeline's values (count of them) at time, eased between the keys round it.
void Sample(const spTimeline* timeline, float time, int count, float* out)
{
    const std::vector<SkKey>& keys = timeline->keys;
    const int i = KeyAt(keys, time);
    if (i < 0 || i + 1 >= (int)keys.size()) {
        const SkKey& only = keys[i < 0 ? 0 : (size_t)i];
        for (int v = 0; v < count; ++v)
            out[v] = only.values[v];
        return;
    }
    const SkKey& a = keys[(size_t)i];
    const SkKey& b = keys[(size_t)i + 1];
    const float span = b.time - a.time;
    const float e = SkCurve_apply(a.curve, span > 0 ? (time - a.time) / span : 1.0f);
    for (int v = 0; v < count; ++v) {
        const float delta = timeline->type == SK_TIMELINE_ROTATE ? WrapDegrees(b.values[v] - a.values[v])
                                                                 : b.values[v] - a.values[v];
        out[v] = a.values[v] + delta * e;
    }
}

float Blend(float current, float target, float alpha) { return alpha >= 1 ? target : current + (target - current) * alpha; }

// Moves the timeline's bone or slot towards its keyed values at time (or towards the setup pose)
// by alpha. An animation of other data whose bone or slot the skeleton lacks moves nothing.
void ApplyTimeline(const spTimeline* timeline, spSkeleton* skeleton, float time, float alpha, bool toSetup)
{
    const bool onSlot = timeline->type == SK_TIMELINE_COLOR || timeline->type == SK_TIMELINE_ATTACHMENT;
    if (timeline->type == SK_TIMELINE_EVENT || timeline->keys.empty() || timeline->target < 0 ||
        timeline->target >= (onSlot ? skeleton->slotsCount : skeleton->bonesCount))
        return;
    float v[4] = {0, 0, 0, 0};
    switch (timeline->type) {
    case SK_TIMELINE_ROTATE: {
        spBone* bone = skeleton->bones[timeline->target];
        if (!toSetup)
            Sample(timeline, time, 1, v);
        const float target = bone->data->rotation + v[0];
        bone->rotation = alpha >= 1 ? target : bone->rotation + WrapDegrees(target - bone->rotation) * alpha;
        break;
    }
    case SK_TIMELINE_TRANSLATE: {
        spBone* bone = skeleton->bones[timeline->target];
        if (!toSetup)
            Sample(timeline, time, 2, v);
        bone->x = Blend(bone->x, bone->data->x + v[0], alpha);
        bone->y = Blend(bone->y, bone->data->y + v[1], alpha);
        break;
    }
    case SK_TIMELINE_SCALE: {
        spBone* bone = skeleton->bones[timeline->target];
        v[0] = v[1] = 1;
        if (!toSetup)
            Sample(timeline, time, 2, v);
        bone->scaleX = Blend(bone->scaleX, bone->data->scaleX * v[0], alpha);
        bone->scaleY = Blend(bone->scaleY, bone->data->scaleY * v[1], alpha);
        break;
    }
    case SK_TIMELINE_COLOR: {
        spSlot* slot = skeleton->slots[timeline->target];
        const spSlotData* d = slot->data;
        float c[4] = {d->r, d->g, d->b, d->a};
        if (!toSetup)
            Sample(timeline, time, 4, c);
        slot->r = Blend(slot->r, c[0], alpha);
        slot->g = Blend(slot->g, c[1], alpha);
        slot->b = Blend(slot->b, c[2], alpha);
        slot->a = Blend(slot->a, c[3], alpha);
        break;
    }
    case SK_TIMELINE_ATTACHMENT: {
        spSlot* slot = skeleton->slots[timeline->target];
        const char* name;
        if (toSetup) {
            if (alpha < 1)
                return;
            name = slot->data->attachmentName;
        } else {
            const int i = KeyAt(timeline->keys, time);
            if (i < 0)
                return;
            name = timeline->keys[(size_t)i].name;
        }
        slot->attachment = name ? spSkeleton_getAttachmentForSlotIndex(skeleton, timeline->target, name) : nullptr;
        break;
    }
    case SK_TIMELINE_EVENT:
        break;
    }
}

bool Keys(const spAnimation* animation, const spTimeline* timeline)
{
    for (int i = 0; i < animation->timelinesCount; ++i)
        if (animation->timelines[i]->type == timeline->type && animation->timelines[i]->target == timeline->target)
            return true;
    return false;
}

void ApplyAnimation(const spAnimation* animation, spSkeleton* skeleton, float time, float alpha)
{
    for (int i = 0; i < animation->timelinesCount; ++i)
        ApplyTimeline(animation->timelines[i], skeleton, time, alpha, false);
}

// What the replaced animation moves and the new one does not goes back to the setup pose.
void ApplyReturnToSetup(const spAnimation* from, const spAnimation* to, spSkeleton* skeleton, float alpha)
{
    for (int i = 0; i < from->timelinesCount; ++i)
        if (!Keys(to, from->timelines[i]))
            ApplyTimeline(from->timelines[i], skeleton, 0, alpha, true);
}

// The entry's time within its animation: wrapped when looping, else held at the ends.
float LocalTime(const spTrackEntry* entry)
{
    const double d = entry->animation->duration, t = entry->time;
    if (entry->loop && d > 0)
        return (float)(t - floor(t / d) * d);
    return (float)(t < 0 ? 0 : t > d ? d : t);
}

void DisposeEntry(spTrackEntry* entry)
{
    while (entry) {
        spTrackEntry* from = entry->mixingFrom;
        free(entry);
        entry = from;
    }
}

// Frees an entry now, or when the running apply ends.
void DropEntry(spAnimationState* state, spTrackEntry* entry)
{
    if (!entry)
        return;
    if (state->applying)
        SkPush(state->dropped, state->droppedCount, state->droppedCapacity, entry);
    else
        DisposeEntry(entry);
}

void Notify(spAnimationState* state, int track, spEventType type, spEvent* event, int loopCount)
{
    if (state->listener)
        state->listener(state, track, type, event, loopCount);
}

struct Raised {
    spEvent* event; // null for a completed loop
    int loopCount;
};

// The events (and completed loops) between the last apply's time and now, in time order.
void Collect(const spTrackEntry* entry, bool first, std::vector<Raised>& out)
{
    const double last = entry->lastTime, now = entry->time, d = entry->animation->duration;
    const spTimeline* events = nullptr;
    for (int i = 0; i < entry->animation->timelinesCount; ++i)
        if (entry->animation->timelines[i]->type == SK_TIMELINE_EVENT)
            events = entry->animation->timelines[i];
    const auto passed = [&](double t) { return (first ? t >= last : t > last) && t <= now; };
    if (!entry->loop || d <= 0) {
        for (size_t k = 0; events && k < events->keys.size(); ++k)
            if (passed(events->keys[k].time))
                out.push_back({events->keys[k].event, 0});
        if (d > 0 && last < d && now >= d)
            out.push_back({nullptr, 1});
        return;
    }
    const double lastLoop = floor(last / d), nowLoop = floor(now / d);
    // Beyond this many loops from the start, loop numbers and key times lose their precision.
    if (fabs(lastLoop) > 1e9 || fabs(nowLoop) > 1e9)
        return;
    for (double loop = nowLoop - lastLoop > kMaxEventLoops ? nowLoop - kMaxEventLoops : lastLoop; loop <= nowLoop;
         ++loop) {
        if (loop > lastLoop && passed(loop * d))
            out.push_back({nullptr, (int)loop});
        for (size_t k = 0; events && k < events->keys.size(); ++k)
            if (passed(loop * d + events->keys[k].time))
                out.push_back({events->keys[k].event, 0});
    }
}

} // namespace

float SkCurve_apply(const SkCurve& curve, float fraction)
{
    if (fraction <= 0)
        return 0;
    if (fraction >= 1)
        return 1;
    switch (curve.type) {
    case SK_CURVE_LINEAR:
        return fraction;
    case SK_CURVE_STEPPED:
        return 0;
    case SK_CURVE_BEZIER: {
        // x(t) rises from 0 to 1 (its control x values lie in 0..1): find t for the fraction,
        // by Newton's steps, which settle in a few, else by halving.
        float t = fraction;
        for (int i = 0; i < 8; ++i) {
            const float error = Bezier(curve.cx1, curve.cx2, t) - fraction;
            if (fabsf(error) < 1e-6f)
                return Bezier(curve.cy1, curve.cy2, t);
            const float slope = BezierSlope(curve.cx1, curve.cx2, t);
            if (slope < 1e-4f)
                break;
            t -= error / slope;
            if (t < 0 || t > 1)
                break;
        }
        float low = 0, high = 1;
        for (int i = 0; i < 24; ++i) {
            t = (low + high) / 2;
            if (Bezier(curve.cx1, curve.cx2, t) < fraction)
                low = t;
            else
                high = t;
        }
        return Bezier(curve.cy1, curve.cy2, (low + high) / 2);
    }
    }
    return fraction;
}

spTimeline* SkTimeline_create(SkTimelineType type, int target)
{
    spTimeline* timeline = new spTimeline;
    timeline->type = type;
    timeline->target = target;
    return timeline;
}

void SkTimeline_dispose(spTimeline* timeline)
{
    for (SkKey& key : timeline->keys) {
        free(key.name);
        if (key.event) {
            free(key.event->stringValue);
            free(key.event);
        }
    }
    delete timeline;
}

void spAnimation_dispose(spAnimation* animation)
{
    for (int i = 0; i < animation->timelinesCount; ++i)
        SkTimeline_dispose(animation->timelines[i]);
    free(animation->timelines);
    free(animation->name);
    free(animation);
}

spAnimationStateData* spAnimationStateData_create(spSkeletonData* data)
{
    spAnimationStateData* stateData = (spAnimationStateData*)calloc(1, sizeof(spAnimationStateData));
    stateData->skeletonData = data;
    return stateData;
}

void spAnimationStateData_dispose(spAnimationStateData* data)
{
    if (!data)
        return;
    free(data->mixes);
    free(data);
}

void spAnimationStateData_setMix(spAnimationStateData* data, spAnimation* from, spAnimation* to, float duration)
{
    if (!data || !from || !to || !std::isfinite(duration))
        return;
    for (int i = 0; i < data->mixesCount; ++i)
        if (data->mixes[i].from == from && data->mixes[i].to == to) {
            data->mixes[i].duration = duration;
            return;
        }
    SkPush(data->mixes, data->mixesCount, data->capacity, spMixEntry{from, to, duration});
}

void spAnimationStateData_setMixByName(spAnimationStateData* data, const char* from, const char* to, float duration)
{
    if (!data)
        return;
    spAnimationStateData_setMix(data, spSkeletonData_findAnimation(data->skeletonData, from),
                                spSkeletonData_findAnimation(data->skeletonData, to), duration);
}

float spAnimationStateData_getMix(const spAnimationStateData* data, const spAnimation* from, const spAnimation* to)
{
    if (!data)
        return 0;
    for (int i = 0; i < data->mixesCount; ++i)
        if (data->mixes[i].from == from && data->mixes[i].to == to)
            return data->mixes[i].duration;
    return data->defaultMix;
}

spAnimationState* spAnimationState_create(spAnimationStateData* data)
{
    if (!data)
        return nullptr;
    spAnimationState* state = (spAnimationState*)calloc(1, sizeof(spAnimationState));
    state->data = data;
    return state;
}

void spAnimationState_dispose(spAnimationState* state)
{
    if (!state)
        return;
    for (int i = 0; i < state->tracksCount; ++i)
        DisposeEntry(state->tracks[i]);
    for (int i = 0; i < state->droppedCount; ++i)
        DisposeEntry(state->dropped[i]);
    free(state->tracks);
    free(state->dropped);
    free(state);
}

spTrackEntry* spAnimationState_setAnimation(spAnimationState* state, int trackIndex, spAnimation* animation,
                                            int loop)
{
    if (!state || !animation || trackIndex < 0 || trackIndex >= kMaxTracks)
        return nullptr;
    if (trackIndex >= state->tracksCount) {
        state->tracks = (spTrackEntry**)realloc((void*)state->tracks, sizeof(spTrackEntry*) * (size_t)(trackIndex + 1));
        for (int i = state->tracksCount; i <= trackIndex; ++i)
            state->tracks[i] = nullptr;
        state->tracksCount = trackIndex + 1;
    }
    spTrackEntry* entry = (spTrackEntry*)calloc(1, sizeof(spTrackEntry));
    entry->animation = animation;
    entry->loop = loop != 0;
    spTrackEntry* current = state->tracks[trackIndex];
    state->tracks[trackIndex] = entry;
    if (current) {
        // Only the entry being replaced is mixed from; what it was mixing from is dropped.
        DropEntry(state, current->mixingFrom);
        current->mixingFrom = nullptr;
        entry->mixingFrom = current;
        entry->mixDuration = spAnimationStateData_getMix(state->data, current->animation, animation);
        Notify(state, trackIndex, SP_ANIMATION_END, nullptr, 0);
    }
    return entry;
}

spTrackEntry* spAnimationState_setAnimationByName(spAnimationState* state, int trackIndex, const char* name, int loop)
{
    if (!state)
        return nullptr;
    return spAnimationState_setAnimation(state, trackIndex,
                                         spSkeletonData_findAnimation(state->data->skeletonData, name), loop);
}

void spAnimationState_clearTrack(spAnimationState* state, int trackIndex)
{
    if (!state || trackIndex < 0 || trackIndex >= state->tracksCount || !state->tracks[trackIndex])
        return;
    spTrackEntry* entry = state->tracks[trackIndex];
    state->tracks[trackIndex] = nullptr;
    DropEntry(state, entry);
    Notify(state, trackIndex, SP_ANIMATION_END, nullptr, 0);
}

void spAnimationState_clearTracks(spAnimationState* state)
{
    for (int i = 0; state && i < state->tracksCount; ++i)
        spAnimationState_clearTrack(state, i);
}

spTrackEntry* spAnimationState_getCurrent(const spAnimationState* state, int trackIndex)
{
    if (!state || trackIndex < 0 || trackIndex >= state->tracksCount)
        return nullptr;
    return state->tracks[trackIndex];
}

void spAnimationState_update(spAnimationState* state, float seconds)
{
    if (!state || !std::isfinite(seconds))
        return;
    for (int i = 0; i < state->tracksCount; ++i) {
        spTrackEntry* entry = state->tracks[i];
        if (!entry)
            continue;
        entry->time += seconds;
        if (entry->mixingFrom) {
            entry->mixingFrom->time += seconds;
            entry->mixTime += fabsf(seconds);
        }
    }
}

void spAnimationState_apply(spAnimationState* state, spSkeleton* skeleton)
{
    if (!state || !skeleton || skeleton->data != state->data->skeletonData)
        return;
    ++state->applying;
    std::vector<Raised> raised;
    for (int t = 0; t < state->tracksCount; ++t) {
        spTrackEntry* entry = state->tracks[t];
        if (!entry)
            continue;
        const bool first = !entry->started;
        entry->started = 1;
        if (first)
            Notify(state, t, SP_ANIMATION_START, nullptr, 0);
        if (state->tracks[t] != entry)
            continue;
        if (spTrackEntry* from = entry->mixingFrom) {
            const float alpha = entry->mixDuration > 0 ? fminf(1.0f, entry->mixTime / entry->mixDuration) : 1.0f;
            if (alpha < 1)
                ApplyAnimation(from->animation, skeleton, LocalTime(from), 1);
            ApplyReturnToSetup(from->animation, entry->animation, skeleton, alpha);
            ApplyAnimation(entry->animation, skeleton, LocalTime(entry), alpha);
            if (alpha >= 1) {
                entry->mixingFrom = nullptr;
                DropEntry(state, from);
            }
        } else {
            ApplyAnimation(entry->animation, skeleton, LocalTime(entry), 1);
        }
        raised.clear();
        if (entry->time >= entry->lastTime)
            Collect(entry, first, raised);
        entry->lastTime = entry->time;
        for (const Raised& r : raised) {
            if (state->tracks[t] != entry)
                break; // the listener replaced or cleared this track
            Notify(state, t, r.event ? SP_ANIMATION_EVENT : SP_ANIMATION_COMPLETE, r.event, r.loopCount);
        }
    }
    if (--state->applying == 0) {
        for (int i = 0; i < state->droppedCount; ++i)
            DisposeEntry(state->dropped[i]);
        state->droppedCount = 0;
    }
}
