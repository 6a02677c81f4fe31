// One game step (DoAStep): the passes in their fixed order, the deferred instance changes
// applied after each pass (activation, object type, depth), the early stop when a room change
// is pending, and the image animation of instances.

#include "gameloop/MainLoop.h"

#include "assets/Sprite.h"
#include "core/GameFlags.h"
#include "core/GarbageCollect.h"
#include "core/Timing.h"
#include "gameloop/CollisionEvents.h"
#include "gameloop/Event.h"
#include "gameloop/InputEvents.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/Run.h"
#include "gameloop/SaveGame.h"
#include "gameloop/StepEvents.h"
#include "particles/Particles.h"
#include "platform/IO.h"
#include "rooms/Room.h"
#include "rooms/RoomDraw.h"
#include "services/Networking.h"
#include "services/Steam.h"
#include "services/ZumoFunctions.h"
#include "rooms/RoomInstanceWalk.h"
#include "vm/Profiler.h"

#include <bit>
#include <cmath>

namespace {

// The draw sub-type raised on every instance after a window resize.
constexpr int DRAW_RESIZE = 65;
constexpr int OTHER_ANIMATION_END = 7;

// Applies the deferred changes; true when the step must stop (a room change is pending).
bool ApplyAndCheck()
{
    UpdateActiveLists();
    return New_Room != -1;
}

// The per-step removal; a step in which nothing was destroyed walks no list.
void RemoveMarked()
{
    if (Run_Room && CInstance::ms_markedCount > 0)
        Run_Room->RemoveMarked();
}

// The animation-end handler of the last object that needed it.
SFoundEvent s_animationEnd;

// Instance_Animate, inlined into the walk over every instance.
inline void Animate(CInstance* inst)
{
    CSprite* sprite = inst->i_spriteindex >= 0 ? Sprite_Data(inst->i_spriteindex) : nullptr;
    if (g_isTolvar && sprite) {
        if (sprite->m_playbackSpeedType == 1) {
            inst->i_imageindex += sprite->m_playbackSpeed * inst->i_imagespeed;
        } else {
            float fps = (float)g_GameTimer.GetFPS();
            if (fps != 0.0f)
                inst->i_imageindex += sprite->m_playbackSpeed / fps * inst->i_imagespeed;
        }
    } else {
        inst->i_imageindex += inst->i_imagespeed;
    }
    // trunc(index) >= n for a whole n, without the rounding: for n <= 0 the index truncates
    // toward zero, so an index above n - 1 counts (with n = 0, one in (-1, 0)); NaN never does.
    const float n = sprite ? (float)sprite->m_numb : 0.0f;
    const float index = inst->i_imageindex;
    if (n > 0.0f ? index >= n : index > n - 1.0f)
        inst->i_imageindex -= n;
    else if (inst->i_imageindex < 0.0f)
        inst->i_imageindex += n;
    else
        return;
    // The animation ended. Few objects handle that, if any: the handler is looked up once per
    // object, and not at all while no object has one.
    if (Object_AnyHandles(EVENT_OTHER, OTHER_ANIMATION_END))
        Perform_Event_Cached(s_animationEnd, inst, EVENT_OTHER, OTHER_ANIMATION_END);
}

// The step's start for one instance: the previous values, then the image animation.
inline void StartStep(CInstance* inst)
{
    inst->i_xprevious = inst->i_x;
    inst->i_yprevious = inst->i_y;
    inst->i_pathpositionprevious = inst->i_pathposition;
    Animate(inst);
}

// The list whose every instance the step's start is visiting, and that step's count.
const SRoomInstanceList* s_startingList = nullptr;
int64_t s_startingStep = 0;

// The step's start over the running room's active list (the previous values and image
// animation of every instance); notes whether any instance has its timeline running or a path.
void StartSteps(CRoom* room, bool& anyTimeline, bool& anyPath)
{
    SRoomInstanceList& active = room->m_Active;
    const int64_t step = ++active.m_steps;
    if (Object_AnyHandles(EVENT_OTHER, OTHER_ANIMATION_END)) {
        // An animation end may run a handler (which may change the list): every instance is
        // visited, in list order, as the walk over the list visits them.
        s_startingList = &active;
        s_startingStep = step;
        RoomWalk_Forward<true>(active, [&](CInstance* inst) {
            inst->CatchUp(step - 1);
            StartStep(inst);
            inst->i_animstep = step;
            anyTimeline = anyTimeline || inst->i_timelinerunning;
            anyPath = anyPath || inst->i_pathindex >= 0;
        });
        s_startingList = nullptr;
        return;
    }
    // NOTE: with no handler, the animation runs no code: the instances without a sprite or
    // timeline are settled when next touched (CInstance::Settle), as their start of step only
    // takes their position and adds the image speed to the index.
    SRoomInstanceList::AnimatedList& animated = active.m_animated;
    if (animated.m_stale)
        animated.Rebuild(active.m_pFirst, Instance_Animated);
    for (CInstance* inst = animated.m_pFirst; inst;) {
        CInstance* next = SRoomInstanceList::AnimatedList::Next(inst);
        if (next)
            Instance_Prefetch(next, true);
        inst->CatchUp(step - 1);
        StartStep(inst);
        inst->i_animstep = step;
        anyTimeline = anyTimeline || inst->i_timelinerunning;
        if (!Instance_Animated(inst))
            animated.LeaveQuietly(inst);
        inst = next;
    }
    for (CInstance* inst = active.m_movers.m_pFirst; inst && !anyPath; inst = SRoomInstanceList::MoverList::Next(inst))
        anyPath = inst->i_pathindex >= 0;
}

} // namespace

void CInstance::CatchUp(int64_t steps)
{
    // NOTE: a handler run by the visit of every instance may touch one the visit has not
    // reached yet: that one is brought up to the step before, as the visit does this step.
    if (s_startingList && i_roomlist == s_startingList && steps == s_startingStep)
        --steps;
    const int64_t behind = steps - i_animstep;
    if (behind <= 0)
        return;
    i_animstep = steps;
    i_xprevious = i_x;
    i_yprevious = i_y;
    i_pathpositionprevious = i_pathposition;
    // NOTE: only instances the step's start passed are behind: without a sprite the image
    // index only gains the image speed per step. The additions stop once they change nothing.
    float index = i_imageindex;
    for (int64_t k = 0; k < behind; ++k) {
        const float next = index + i_imagespeed;
        if (std::bit_cast<uint32_t>(next) == std::bit_cast<uint32_t>(index))
            break;
        index = next;
    }
    i_imageindex = index;
}

void Instance_Animate(CInstance* inst)
{
    inst->Settle();
    Animate(inst);
}

void ProcessActivateDeactveLists()
{
    if (Run_Room)
        Run_Room->UpdateActive();
    g_InstanceActivateDeactive.Clear();
}

void ChangeInstanceTypes()
{
    for (int32_t i = 0; i < g_InstanceChangeArray.m_count; ++i)
        g_InstanceChangeArray.m_ppItems[i]->RelinkObjectTypes();
    g_InstanceChangeArray.Clear();
}

void ChangeInstanceDepths()
{
    SInstanceArray& list = g_InstanceChangeDepth;
    // NOTE: every listed instance is in the running room's active list unless deactivated:
    // deleted instances leave the list, and a room applies its changes before it is left.
    if (Run_Room) {
        SRoomInstanceList& active = Run_Room->m_Active;
        for (int32_t i = 0; i < list.m_count; ++i)
            if (!list.m_ppItems[i]->i_deactivated)
                active.Remove(list.m_ppItems[i]);
        for (int32_t i = 0; i < list.m_count; ++i)
            if (!list.m_ppItems[i]->i_deactivated)
                active.InsertByDepth(list.m_ppItems[i]);
    }
    list.Clear();
}

void UpdateActiveLists()
{
    CProfileScope profile(PROFILE_ENGINE, 7);
    if (g_InstanceActivateDeactive.m_count != 0)
        ProcessActivateDeactveLists();
    if (g_InstanceChangeArray.m_count != 0)
        ChangeInstanceTypes();
    if (g_InstanceChangeDepth.m_count != 0)
        ChangeInstanceDepths();
}

void INITIALIZE_Main()
{
    g_InstanceChangeArray.Clear();
    g_InstanceChangeDepth.Clear();
    g_InstanceActivateDeactive.Clear();
}

namespace {

// The passes of the step, up to the first pending room change.
void RunPasses()
{
    int64_t now = Timing_Time();
    g_QSL_DeltaTime = now - g_QSL_LastTime;
    g_QSL_LastTime = now;

    MarkAndSweep(nullptr);
    Check_LoadGameState();
    IO_Start_Step();
    UpdateZumoFunctions();

    if (g_DoResizeEvent) {
        g_DoResizeEvent = false;
        RemoveMarked();
        Perform_Event_All(EVENT_DRAW, DRAW_RESIZE);
        RemoveMarked();
    }

    bool anyTimeline = false, anyPath = false;
    if (Run_Room) {
        StartSteps(Run_Room, anyTimeline, anyPath);
        if (g_isTolvar)
            Run_Room->UpdateLayers();
    }

    HandleStep(EVENT_STEP_BEGIN);
    if (ApplyAndCheck())
        return;
    ProcessNetworking();
    Steam_Process();
    if (ApplyAndCheck())
        return;
    if (anyTimeline)
        HandleTimeLine();
    if (ApplyAndCheck())
        return;
    HandleAlarm();
    if (ApplyAndCheck())
        return;
    HandleKeyboard();
    if (ApplyAndCheck())
        return;
    HandleJoystick();
    if (ApplyAndCheck())
        return;
    HandleMouse();
    if (ApplyAndCheck())
        return;
    HandleStep(EVENT_STEP_NORMAL);
    if (ApplyAndCheck())
        return;
    bool physicsStep = HandleInstanceMovement(anyPath);
    if (ApplyAndCheck())
        return;
    HandleOther();
    if (ApplyAndCheck())
        return;
    HandleAsyncEvents();
    if (ApplyAndCheck())
        return;
    if (!physicsStep) {
        HandleCollision();
        if (ApplyAndCheck())
            return;
    }
    HandleStep(EVENT_STEP_END);
    if (ApplyAndCheck())
        return;
    ParticleSystem_UpdateAll();

    RemoveMarked();
    if (Draw_Automatic) {
        Draw_Room();
        UpdateActiveLists();
    }
    if (Run_Room)
        Run_Room->ScrollBackground();
    UpdateActiveLists();
    ++Cursor_Subimage;
}

} // namespace

void DoAStep()
{
    RunPasses();
    // Objects deleted in the step: no walk or handler of it runs any more.
    Object_FreeDeleted();
}
