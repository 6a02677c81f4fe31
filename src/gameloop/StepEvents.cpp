// The step, alarm and timeline passes of the step.

#include "gameloop/StepEvents.h"

#include "gameloop/Event.h"
#include "gameloop/EventWalk.h"
#include "gameloop/Instance.h"
#include "gameloop/Run.h"
#include "gameloop/TimeLine.h"
#include "rooms/Room.h"
#include "rooms/RoomInstanceWalk.h"
#include "vm/Profiler.h"

void HandleStep(int sub)
{
    CProfileScope profile(PROFILE_ENGINE, 4);
    Event_Walk(EVENT_STEP, sub, [](CInstance* inst, const SFoundEvent& found) { Event_PerformFound(found, inst); });
}

void HandleAlarm()
{
    CProfileScope profile(PROFILE_ENGINE, 8);
    for (int i = 0; i < INSTANCE_ALARM_COUNT; ++i) {
        // With alarm i set on no instance the walk would change nothing; its pass stamp is
        // still taken, so that the stamps of later passes stay the same.
        if (CInstance::ms_armedTimers[i] == 0) {
            ++CInstance::ms_CurrentCreateCounter;
            continue;
        }
        Event_Walk(EVENT_ALARM, i, [i](CInstance* inst, const SFoundEvent& found) {
            if (inst->TickTimer(i))
                Event_PerformFound(found, inst);
        });
    }
}

namespace {

// Runs the moments one instance's timeline passes this step and advances its position.
void StepTimeLine(CInstance* inst)
{
    const int index = inst->i_timelineindex;
    CTimeLine* tl = TimeLine_Data(index);
    if (!tl || tl->GetCount() < 1)
        return;
    const float p0 = inst->i_timelineposition;
    const float s = inst->i_timelinespeed;
    if (s >= 0.0f) {
        int a = tl->FindLarger(s == 0.0f ? inst->i_timelineprevposition : p0);
        int b = tl->FindLarger(s == 0.0f ? p0 : p0 + s);
        for (int m = a; m < b; ++m)
            Perform_Event_TimeLine(inst, inst, index, m);
    } else {
        int a = tl->FindSmaller(p0);
        int b = tl->FindLarger(p0 + s);
        for (int m = a; m > b; --m)
            Perform_Event_TimeLine(inst, inst, index, m);
    }
    if (inst->i_timelineposition == p0)
        inst->i_timelineposition = p0 + s;
    inst->i_timelineprevposition = p0;
    // A moment may have deleted the timeline: its last step is looked up again.
    tl = TimeLine_Data(index);
    if (!inst->i_timelineloop || !tl || tl->GetCount() < 1)
        return;
    float last = (float)tl->GetStep(tl->GetCount() - 1);
    if (s >= 0.0f && inst->i_timelineposition > last)
        inst->i_timelineposition = 0.0f;
    else if (s < 0.0f && inst->i_timelineposition < 0.0f)
        inst->i_timelineposition = last;
}

} // namespace

void HandleTimeLine()
{
    if (!Run_Room)
        return;
    const int64_t pass = CInstance::ms_CurrentCreateCounter++;
    RoomWalk_Forward(Run_Room->m_Active, [pass](CInstance* inst) {
        if (Instance_IsLive(inst) && inst->i_createcounter <= pass && inst->i_timelinerunning
            && inst->i_timelineindex >= 0)
            StepTimeLine(inst);
    });
}
