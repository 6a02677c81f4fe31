// The frame's lists of instances with work: a layer's elements to draw and a room list's movers
// follow the instances as they are created, destroyed, deactivated and activated, change sprite,
// speed or object and move to another layer, always in the order of the lists they come from;
// and the draw events run in the order of a walk over every element.
#include "RunningGame.h"

#include "support/BuilderImages.h"

#include "gameloop/Command.h"
#include "gameloop/Instance.h"
#include "rooms/Layer.h"
#include "rooms/LayerDraw.h"
#include "rooms/LayerManager.h"
#include "rooms/RoomDraw.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int OBJ_DRAWER = 0; // a draw event
constexpr int OBJ_PLAIN = 1;  // nothing to draw
constexpr int OBJ_PAINTED = 2; // a sprite

std::string Id(const CInstance* inst) { return std::to_string(inst->i_id - 100000); }

// What drawing the layer must visit, from a walk over all its elements: the drawing instances
// and the deactivated ones.
std::string ExpectedDraws(const CLayer* layer)
{
    std::string out;
    for (const CLayerElementBase* e = layer->m_elements.m_pFirst; e; e = e->m_pNext) {
        CInstance* inst = static_cast<const CLayerInstanceElement*>(e)->m_pInstance;
        if (inst && (inst->i_deactivated || inst->i_spriteindex >= 0 || inst->i_objindex == OBJ_DRAWER))
            out += (out.empty() ? "" : " ") + Id(inst);
    }
    return out;
}

// The layer's list of elements to draw, made up to date as drawing makes it.
std::string Draws(CLayer* layer)
{
    layer->m_elements.PrepareDraws();
    std::string out;
    for (const CLayerElementBase* e = layer->m_elements.m_draws.m_pFirst; e;
         e = CLayerElementList::DrawList::Next(e))
        out += (out.empty() ? "" : " ") + Id(static_cast<const CLayerInstanceElement*>(e)->m_pInstance);
    return out;
}

// The draw events a walk over every element of every layer runs, deepest layer first.
std::string ExpectedDrawEvents()
{
    std::string out;
    for (const CLayer* layer = Run_Room->m_Layers.m_pLast; layer; layer = layer->m_pPrev) {
        for (const CLayerElementBase* e = layer->m_elements.m_pFirst; e; e = e->m_pNext) {
            CInstance* inst = static_cast<const CLayerInstanceElement*>(e)->m_pInstance;
            if (!inst)
                continue;
            if (inst->i_deactivated)
                break;
            if (!inst->i_marked && inst->i_visible && inst->i_objindex == OBJ_DRAWER)
                out += (out.empty() ? "" : "; ") + std::string("drawer event8.0 ") + std::to_string(inst->i_id);
        }
    }
    return out;
}

// The instances the step's start visits, and those of the active list it must, in list order.
std::string Animated()
{
    std::string out;
    for (CInstance* inst = Run_Room->m_Active.m_animated.m_pFirst; inst;
         inst = SRoomInstanceList::AnimatedList::Next(inst))
        out += (out.empty() ? "" : " ") + Id(inst);
    return out;
}
std::string ExpectedAnimated()
{
    std::string out;
    for (CInstance* inst = Run_Room->m_Active.m_pFirst; inst; inst = inst->i_next)
        if (Instance_Animated(inst))
            out += (out.empty() ? "" : " ") + Id(inst);
    return out;
}

// The movers of the active list, and the active list's instances that may move, in list order.
std::string Movers()
{
    std::string out;
    for (CInstance* inst = Run_Room->m_Active.m_movers.m_pFirst; inst; inst = SRoomInstanceList::MoverList::Next(inst))
        out += (out.empty() ? "" : " ") + Id(inst);
    return out;
}
std::string ExpectedMovers()
{
    std::string out;
    for (CInstance* inst = Run_Room->m_Active.m_pFirst; inst; inst = inst->i_next)
        if (Instance_MayMove(inst))
            out += (out.empty() ? "" : " ") + Id(inst);
    return out;
}

class InstanceLists : public RunningGame {
protected:
    void SetUp() override
    {
        std::string instances;
        const int objects[] = {OBJ_DRAWER, OBJ_PLAIN, OBJ_PAINTED, OBJ_DRAWER, OBJ_PLAIN, OBJ_DRAWER,
                               OBJ_DRAWER, OBJ_PLAIN, OBJ_DRAWER, OBJ_PLAIN};
        for (int i = 0; i < (int)std::size(objects); ++i)
            instances += std::string(i ? ", " : "") + R"({"x": )" + std::to_string(10 * i) + R"(, "y": 5, "object": )" +
                         std::to_string(objects[i]) + "}";
        Load(R"({"header": {"projectName": "Lists"},
            "sprites": [{"name": "red", "frames": [)" +
             SolidImage(8, 8, "ff0000ff") + R"(]}],
            "objects": [)" +
             LoggingObject("drawer", {{"draw", 0}}) + R"(, {"name": "plain"}, {"name": "painted", "sprite": 0}],
            "rooms": [{"name": "room0", "width": 200, "height": 100, "instances": [)" +
             instances + R"(], "layers": [
                {"name": "near", "kind": "instances", "depth": 0, "instances": [0, 1, 2, 3, 4, 5]},
                {"name": "far", "kind": "instances", "depth": 10, "instances": [6, 7, 8, 9]}]}]})");
        Begin();
        m_near = CLayerManager::GetLayerFromName(Run_Room, "near");
        m_far = CLayerManager::GetLayerFromName(Run_Room, "far");
        ASSERT_NE(m_near, nullptr);
        ASSERT_NE(m_far, nullptr);
    }

public:
    CInstance* Find(int n) { return CInstance::ms_ID2Instance.Find(100000 + n); }
    CLayer* m_near = nullptr;
    CLayer* m_far = nullptr;

protected:

    // One frame: the draw events ran as a walk over every element runs them, and afterwards
    // both lists hold what they must, in order.
    void Frame(const std::string& what)
    {
        RoomsLog_Take();
        ASSERT_EQ(Frames(1), 1) << what;
        // The draw pass runs after the step's changes are applied: compare with the state then.
        std::string events;
        for (const std::string& line : SplitLog(RoomsLog_Take()))
            if (line.find("event8.0") != std::string::npos)
                events += (events.empty() ? "" : "; ") + line;
        EXPECT_EQ(events, ExpectedDrawEvents()) << what;
        Check(what);
    }
    void Check(const std::string& what)
    {
        for (CLayer* layer = Run_Room->m_Layers.m_pFirst; layer; layer = layer->m_pNext)
            EXPECT_EQ(Draws(layer), ExpectedDraws(layer)) << what << ", layer of depth " << layer->m_depth;
        EXPECT_EQ(Movers(), ExpectedMovers()) << what;
        EXPECT_EQ(Animated(), ExpectedAnimated()) << what;
    }
    static std::vector<std::string> SplitLog(const std::string& log)
    {
        std::vector<std::string> lines;
        size_t from = 0;
        while (from < log.size()) {
            size_t end = log.find("; ", from);
            lines.push_back(log.substr(from, end == std::string::npos ? std::string::npos : end - from));
            from = end == std::string::npos ? log.size() : end + 2;
        }
        return lines;
    }
};

TEST_F(InstanceLists, FollowTheInstancesInTheOrderOfTheirLists)
{
    Frame("the room as loaded");
    EXPECT_EQ(Draws(m_near), "1 3 4 6") << "drawers and the painted one, as the layer lists them";
    EXPECT_EQ(Movers(), "");
    EXPECT_EQ(Animated(), "3");

    struct Step {
        const char* what;
        void (*act)(InstanceLists&);
    };
    const Step steps[] = {
        {"created: a drawer, a plain one and a painted one",
         [](InstanceLists& t) {
             Run_Room->AddInstance(1, 1, OBJ_DRAWER);
             Run_Room->AddInstance(2, 1, OBJ_PLAIN);
             Run_Room->AddInstance(3, 1, OBJ_PAINTED);
         }},
        {"destroyed: a drawer in the middle of its layer", [](InstanceLists& t) { Command_Destroy(t.Find(4)); }},
        {"a plain one takes a sprite, the painted one loses its own",
         [](InstanceLists& t) {
             t.Find(2)->SetSpriteIndex(0);
             t.Find(3)->SetSpriteIndex(-1);
         }},
        {"a plain one and a drawer get a speed",
         [](InstanceLists& t) {
             t.Find(5)->SetSpeed(2);
             t.Find(7)->SetHspeed(-1);
             t.Find(9)->SetGravity(0.5f);
         }},
        {"a mover stops", [](InstanceLists& t) { t.Find(5)->SetSpeed(0); }},
        {"a drawer is deactivated",
         [](InstanceLists& t) {
             t.Find(1)->SetDeactivated(true);
             g_InstanceActivateDeactive.Add(t.Find(1));
         }},
        {"a plain one becomes a drawer (instance_change)",
         [](InstanceLists& t) { t.Find(10)->ChangeObjectIndex(OBJ_DRAWER); }},
        {"a drawer becomes plain (instance_change)", [](InstanceLists& t) { t.Find(11)->ChangeObjectIndex(OBJ_PLAIN); }},
        {"a drawer and a mover change layer",
         [](InstanceLists& t) {
             CLayerManager::RemoveInstance(Run_Room, t.Find(7));
             CLayerManager::AddInstanceToLayer(Run_Room, t.m_near, t.Find(7));
             CLayerManager::RemoveInstance(Run_Room, t.Find(9));
             CLayerManager::AddInstanceToLayer(Run_Room, t.m_near, t.Find(9));
         }},
        {"the deactivated drawer comes back",
         [](InstanceLists& t) {
             t.Find(1)->SetDeactivated(false);
             g_InstanceActivateDeactive.Add(t.Find(1));
         }},
    };
    for (const Step& step : steps) {
        step.act(*this);
        Frame(step.what);
    }
    EXPECT_EQ(Draws(m_near), "1 9 7 2 6") << "the lists as the steps left them";
    EXPECT_EQ(Movers(), "7 9");
    EXPECT_EQ(Animated(), "2 13");

    // What the step's start did for the instances it did not visit: their previous position is
    // where the step found them and their image index gained the image speed once per step.
    CInstance* still = Find(5);
    still->SetPosition(50, 60);
    Frame("a still instance is put elsewhere");
    EXPECT_EQ(still->XPrevious(), 50.0f);
    EXPECT_EQ(still->YPrevious(), 60.0f);
    EXPECT_EQ(still->ImageIndex(), (float)(std::size(steps) + 2)) << "one per frame, from 0";
    CInstance* mover = Find(7);
    EXPECT_EQ(mover->XPrevious(), mover->i_x + 1.0f) << "moved by -1 since the step began";
}

} // namespace

namespace {

class InstanceSteps : public RunningGame {};

// While any object handles the animation end, the step's start visits every instance in list
// order; a handler that reads an instance the visit has not reached sees it as the step before
// left it, and the visit then animates it once.
TEST_F(InstanceSteps, AHandlerOfTheStepsStartSeesTheInstancesNotYetReachedAsTheStepBeforeLeftThem)
{
    Load(R"({"header": {"projectName": "Steps"},
        "objects": [)" + LoggingObject("ender", {{"other", 7}}) + R"(],
        "rooms": [{"name": "room0", "instances": [{"x": 1, "y": 1, "object": 0}, {"x": 2, "y": 1, "object": 0}]}]})");
    static std::vector<float> s_seen;
    s_seen.clear();
    g_RoomsHook = [](CInstance* self, int type, int sub) {
        if (type == EVENT_OTHER && sub == 7 && self->i_id == 100001)
            s_seen.push_back(CInstance::ms_ID2Instance.Find(100002)->ImageIndex());
    };
    Begin();
    EXPECT_EQ(Frames(3), 3);
    g_RoomsHook = nullptr;
    EXPECT_EQ(s_seen, (std::vector<float>{0.0f, 1.0f, 2.0f}));
    EXPECT_EQ(CInstance::ms_ID2Instance.Find(100002)->ImageIndex(), 3.0f) << "one image per step";
}

} // namespace
