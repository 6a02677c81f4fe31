// The mixer's page of the debug overlay: one row per playing source (name, buffer, processed and
// queued counts, gain, buffer name, play position) followed by a box per queued buffer with a
// marker at the play position of the current one.
#include "audio/Audio.h"
#include "audio/mixer/ALContext.h"
#include "render/GraphicsPerf.h"

#include <climits>

namespace {

// Every text call below passes an outline colour first and a fill colour second; kMarked stands in
// for kText on buffer names in the boxes and also colours the play marker.
constexpr uint32_t kOutline = 0x0FF00000;
constexpr uint32_t kText = 0xFFFFFFFF;
constexpr uint32_t kMarked = 0xFF0000FF;

// Gain as an integer in 1/65536 steps, so 0.5 shows as 32768. The limits are tested in double
// before the cast because converting an out-of-range value to int is undefined: a gain of 32768
// gives INT_MAX, and NaN fails both comparisons and gives INT_MIN.
int GainUnits(float gain)
{
    const double units = (double)gain * 65536.0;
    return units >= (double)INT_MAX ? INT_MAX : units > (double)INT_MIN ? (int)units : INT_MIN;
}

const char* DebugName(const ALbuffer* buffer)
{
    if (!buffer)
        return "none";
    return buffer->m_pDebugName ? buffer->m_pDebugName : "test";
}

// Walks the queue links, so a current buffer that was attached without being queued gets no box.
// Boxes are 100 wide and start 105 apart, leaving a gap of 5.
void DrawQueue(const ALsource* source, float x, float y, float h)
{
    for (const ALbuffer* buffer = source->m_pQueueFirst; buffer; buffer = buffer->m_pQueueNext, x += 105.0f) {
        GraphicsPerf::RenderRectangle(x, y, 100.0f, h, 0xFFFFFFFF);
        GraphicsPerf::oprintf(x + 40.0f, y, kOutline, kMarked, "%d", (int)buffer->m_name);
        // The position test also rules out a frame count of zero, so the division below is
        // defined. Frame 22050 of 44100 puts the marker 50 units into the box.
        if (buffer == source->m_pCurrentBuffer && source->m_playPosition < buffer->m_frameCount) {
            const float at = (float)source->m_playPosition * 100.0f / (float)buffer->m_frameCount;
            GraphicsPerf::RenderRectangle(x + at, y, 1.0f, h, kMarked);
        }
    }
}

} // namespace

void KZAudioDrawDebug()
{
    // The guard stays alive for the whole drawing, so no source or buffer can be unlinked while
    // the lists are walked.
    ALCGuard guard;
    const ALCcontext_struct* context = guard.m_pContext;
    if (!context)
        return;
    const float h = GraphicsPerf::ms_heightFont;
    const float w3 = (float)GraphicsPerf::strwidth("MMM", 3);
    const float w5 = (float)GraphicsPerf::strwidth("MMMMM", 5);
    const float w8 = (float)GraphicsPerf::strwidth("MMMMMMMM", 8);
    GraphicsPerf::oprintf(10, 100, kOutline, kText, "Audio Debug!");
    GraphicsPerf::oprintf(10, 100 + h, kOutline, kText, "Active Sources");
    float y = 100 + 2 * h;
    for (const ALsource* source = context->m_pFirstSource; source; source = source->m_pNext) {
        if (source->m_state != AL_PLAYING)
            continue;
        const ALbuffer* current = source->m_pCurrentBuffer;
        GraphicsPerf::oprintf(10, y, kOutline, kText, "%d", (int)source->m_name);
        GraphicsPerf::oprintf(10 + w3, y, kOutline, kText, "%d", current ? (int)current->m_name : -1);
        GraphicsPerf::oprintf(10 + 2 * w3, y, kOutline, kText, "%d", source->m_buffersProcessed);
        GraphicsPerf::oprintf(10 + 3 * w3, y, kOutline, kText, "%d", source->m_buffersQueued);
        GraphicsPerf::oprintf(10 + 4 * w3, y, kOutline, kText, "%d", GainUnits(source->m_gain));
        GraphicsPerf::oprintf(10 + 4 * w3 + w5, y, kOutline, kText, "%-10s", DebugName(current));
        GraphicsPerf::oprintf(10 + 4 * w3 + w5 + w8, y, kOutline, kText, "%08llx",
                              (unsigned long long)source->m_playPosition);
        DrawQueue(source, 10 + 4 * w3 + w5 + 2 * w8, y, h);
        // Only rows that were drawn move y on, so skipped sources leave no blank lines.
        y += h;
    }
}
