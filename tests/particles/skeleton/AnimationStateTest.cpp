// Animation tracks: keyed rotations eased linearly, stepped and along a curve, time run
// backwards, a mix between two animations, an attachment key, and events raised once per
// crossing of their key, with the key's and the declared values, never when time runs back.
#include "SkeletonFixture.h"

#include <vector>

namespace {

class AnimationState : public SkeletonFixture {
protected:
    void Start(const char* animation, bool loop = true)
    {
        stateData = spAnimationStateData_create(data);
        state = spAnimationState_create(stateData);
        state->listener = Listen;
        state->rendererObject = this;
        ASSERT_NE(spAnimationState_setAnimationByName(state, 0, animation, loop), nullptr);
    }
    void TearDown() override
    {
        spAnimationState_dispose(state);
        spAnimationStateData_dispose(stateData);
        SkeletonFixture::TearDown();
    }
    // Moves time on and poses; arm's rotation.
    float Step(float seconds)
    {
        spAnimationState_update(state, seconds);
        spAnimationState_apply(state, skeleton);
        return spSkeleton_findBone(skeleton, "arm")->rotation;
    }
    static void Listen(spAnimationState* s, int track, spEventType type, spEvent* event, int)
    {
        AnimationState* self = (AnimationState*)s->rendererObject;
        if (type == SP_ANIMATION_EVENT)
            self->events.push_back({track, event->data->name, event->intValue, event->data->intValue,
                                    event->floatValue, event->stringValue});
        if (type == SP_ANIMATION_COMPLETE)
            ++self->completes;
    }

public:
    struct Raised {
        int track;
        std::string name;
        int keyInt, declaredInt;
        float keyFloat;
        std::string keyString;
    };
    std::vector<Raised> events;
    int completes = 0;
    spAnimationStateData* stateData = nullptr;
    spAnimationState* state = nullptr;
};

TEST_F(AnimationState, AKeyedRotationEasedLinearlySteppedAndAlongACurve)
{
    struct Case {
        const char* curve;
        float atHalf;
    } cases[] = {
        {"", 45},
        {"\"curve\": \"stepped\",", 0},
        {"\"curve\": [0.25, 0, 0.75, 1],", 45},
    };
    for (const Case& c : cases) {
        Unload();
        Load(SkeletonJsonText(c.curve));
        Start("swing");
        EXPECT_NEAR(Step(0.5f), c.atHalf, 1e-3f) << c.curve;
        EXPECT_NEAR(Step(0.5f), 0, 1e-3f) << c.curve << ": a loop starts again at the first key";
        spAnimationState_dispose(state);
        spAnimationStateData_dispose(stateData);
        state = nullptr;
        stateData = nullptr;
    }
    // The curve eases in: a quarter of the time makes less than a quarter of the turn.
    Unload();
    Load(SkeletonJsonText("\"curve\": [0.25, 0, 0.75, 1],"));
    Start("swing");
    const float quarter = Step(0.25f);
    EXPECT_GT(quarter, 0);
    EXPECT_LT(quarter, 22.5f - 1);
}

TEST_F(AnimationState, TimeRunsBackAndANonLoopingAnimationHoldsItsEnds)
{
    Start("swing");
    EXPECT_NEAR(Step(0.5f), 45, 1e-3f);
    EXPECT_NEAR(Step(-0.25f), 22.5f, 1e-3f);
    EXPECT_NEAR(Step(-0.5f), 67.5f, 1e-3f) << "looping back past the start";
    EXPECT_FLOAT_EQ(state->tracks[0]->time, -0.25f);

    spAnimationState_setAnimationByName(state, 0, "swing", 0);
    EXPECT_NEAR(Step(5), 90, 1e-3f);
    EXPECT_NEAR(Step(-10), 0, 1e-3f);
}

TEST_F(AnimationState, HalfwayThroughAMixTheTwoAnimationsBlend)
{
    Start("swing");
    Step(0);
    spAnimationStateData_setMixByName(stateData, "swing", "swap", 0.2f);
    EXPECT_FLOAT_EQ(spAnimationStateData_getMix(stateData, data->animations[0], data->animations[1]), 0.2f);
    spAnimationState_setAnimationByName(state, 0, "swap", 1);
    // swing at 0.1 s is 9 degrees, swap 90: halfway through the mix lies halfway between.
    EXPECT_NEAR(Step(0.1f), (9 + 90) / 2.0f, 1e-3f);
    EXPECT_NE(state->tracks[0]->mixingFrom, nullptr);
    EXPECT_NEAR(Step(0.1f), 90, 1e-3f);
    EXPECT_EQ(state->tracks[0]->mixingFrom, nullptr) << "the mix is over";

    // Without a mix time the new animation shows at once.
    spAnimationState_setAnimationByName(state, 0, "swing", 1);
    EXPECT_NEAR(Step(0), 0, 1e-3f);
    // Rotations mix the short way: from -170 towards 90 goes down through -180.
    spAnimationStateData_setMixByName(stateData, "swing", "swap", 1);
    spAnimationState_setAnimationByName(state, 0, "swap", 1);
    spAnimation still{(char*)"still", 0, 0, nullptr}; // keys nothing: arm keeps what it had
    state->tracks[0]->mixingFrom->animation = &still;
    spSkeleton_findBone(skeleton, "arm")->rotation = -170;
    EXPECT_NEAR(Step(0.5f), -220, 1e-3f);
}

TEST_F(AnimationState, AnAttachmentKeySwitchesTheSlot)
{
    Start("swap");
    spSlot* body = spSkeleton_findSlot(skeleton, "body");
    Step(0.1f);
    EXPECT_STREQ(body->attachment->name, "head") << "before the first key the slot keeps its attachment";
    Step(0.15f);
    EXPECT_STREQ(body->attachment->name, "turned");
    spSkeleton_setSlotsToSetupPose(skeleton);
    EXPECT_STREQ(body->attachment->name, "head");
}

TEST_F(AnimationState, AnEventFiresOncePerCrossingLoopingTooAndNotGoingBack)
{
    Start("swing");
    Step(0);
    Step(0.4f);
    EXPECT_TRUE(events.empty());
    Step(0.2f); // 0.6: past the key
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].track, 0);
    EXPECT_EQ(events[0].name, "step");
    EXPECT_EQ(events[0].keyInt, 3);
    EXPECT_EQ(events[0].declaredInt, 7);
    EXPECT_FLOAT_EQ(events[0].keyFloat, 1.5f) << "the declared value where the key gives none";
    EXPECT_EQ(events[0].keyString, "thud");
    Step(0.2f);
    Step(0);
    EXPECT_EQ(events.size(), 1u) << "no second event without a second crossing";
    Step(0.8f); // 1.6: through the loop's end and the key again
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(completes, 1);
    Step(-0.25f); // back to 1.35, across the key backwards
    Step(-1.0f);
    EXPECT_EQ(events.size(), 2u);
    Step(3.0f); // 3.35 from 0.35: three crossings
    EXPECT_EQ(events.size(), 5u);
}

TEST_F(AnimationState, TracksAreCheckedAndTheListenerMayReplaceTheTrackItIsTold)
{
    Start("swing");
    EXPECT_EQ(spAnimationState_setAnimationByName(state, -1, "swing", 1), nullptr);
    EXPECT_EQ(spAnimationState_setAnimationByName(state, 1 << 20, "swing", 1), nullptr);
    EXPECT_EQ(spAnimationState_setAnimationByName(state, 1, "dance", 1), nullptr);
    EXPECT_EQ(state->tracksCount, 1);
    spAnimationState_clearTrack(state, 7);
    ASSERT_NE(spAnimationState_setAnimationByName(state, 3, "swap", 1), nullptr);
    EXPECT_EQ(state->tracksCount, 4);
    EXPECT_EQ(state->tracks[1], nullptr);
    spAnimationState_clearTrack(state, 3);
    EXPECT_EQ(spAnimationState_getCurrent(state, 3), nullptr);

    // An event handler that starts another animation on its own track stops that track's
    // remaining events; the entry it replaced lives until the apply is over.
    state->listener = [](spAnimationState* s, int track, spEventType type, spEvent*, int) {
        if (type == SP_ANIMATION_EVENT) {
            ++((AnimationState*)s->rendererObject)->completes;
            spAnimationState_setAnimationByName(s, track, "swing", 1);
            spAnimationState_clearTrack(s, track);
            spAnimationState_setAnimationByName(s, track, "swap", 1);
        }
    };
    Step(5.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_STREQ(state->tracks[0]->animation->name, "swap");
}

} // namespace
