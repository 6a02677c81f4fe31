// The object resource functions through the function table: registration in both formats,
// the getters and setters, the parent relation and its reports, add, delete and the event
// functions.
#include "ResourceFunctionsGame.h"

#include "gameloop/Object.h"

namespace {

using namespace resource_tests;

// obj_base <- obj_mid <- obj_leaf; obj_solid stands alone; slot 4 is empty.
std::string Game(bool newFormat)
{
    // The objects get their indices from their order in the list, so obj_base is 0 and obj_solid
    // 3, and parents are given by index. The null keeps slot 4 in the table without an object.
    return std::string(R"({"header": {"projectName": "Objects", "newFormat": )") + (newFormat ? "true" : "false") +
           R"(},
    "objects": [{"name": "obj_base", "events": [{"type": "step", "code": 1}]},
                {"name": "obj_mid", "parent": 0},
                {"name": "obj_leaf", "parent": 1, "depth": -7, "sprite": 3, "mask": 2},
                {"name": "obj_solid", "solid": true, "persistent": true, "visible": false,
                 "physics": {"enabled": true}},
                null],
    "rooms": [{"name": "room0"}]})";
}

using ObjectResources = ResourceGame;

// Both formats are checked against this list; the new format test takes out just the two depth
// names. A name added here is therefore expected in both, and its place in the list counts as
// well.
const std::vector<SRegisteredRow> kLegacyRows = {
    {"object_name", 1, false},          {"object_exists", 1, false},        {"object_get_name", 1, false},
    {"object_get_sprite", 1, false},    {"object_get_solid", 1, false},     {"object_get_visible", 1, false},
    {"object_get_depth", 1, false},     {"object_set_depth", 2, true},      {"object_get_persistent", 1, false},
    {"object_get_mask", 1, false},      {"object_get_parent", 1, false},    {"object_get_physics", 1, false},
    {"object_is_ancestor", 2, false},   {"object_set_sprite", 2, true},     {"object_set_solid", 2, true},
    {"object_set_visible", 2, true},    {"object_set_persistent", 2, true}, {"object_set_mask", 2, true},
    {"object_set_parent", 2, true},     {"object_set_collisions", 2, true}, {"object_add", 0, true},
    {"object_delete", 1, true},         {"object_event_clear", 3, true},    {"object_event_add", 4, true},
};

TEST_F(ObjectResources, LegacyFormatHasTheDepthNames)
{
    Load(Game(false));
    ExpectConsecutive(kLegacyRows);
    EXPECT_EQ(IndexOf("object_name"), IndexOf("timeline_max_moment") + 1) << "objects follow the timelines";
    // Two names for one function, which is why the tests below use either.
    EXPECT_TRUE(SameFunction("object_name", "object_get_name"));
}

TEST_F(ObjectResources, NewFormatHasNoDepthNames)
{
    Load(Game(true));
    std::vector<SRegisteredRow> rows;
    // The names are turned into strings because comparing the bare pointers would compare
    // addresses. The rows left must still follow each other without a gap.
    for (const SRegisteredRow& row : kLegacyRows)
        if (std::string(row.name) != "object_get_depth" && std::string(row.name) != "object_set_depth")
            rows.push_back(row);
    ExpectConsecutive(rows);
    EXPECT_FALSE(Registered("object_get_depth"));
    EXPECT_FALSE(Registered("object_set_depth"));
}

TEST_F(ObjectResources, GettersOfPresentAndMissingObjects)
{
    Load(Game(false));
    EXPECT_EQ(TextResult(Call("object_get_name", {Num(2)})), "obj_leaf");
    EXPECT_EQ(Number("object_get_sprite", {Num(2)}), 3);
    EXPECT_EQ(Number("object_get_mask", {Num(2)}), 2);
    EXPECT_EQ(Number("object_get_depth", {Num(2)}), -7);
    EXPECT_EQ(Number("object_get_parent", {Num(2)}), 1);
    EXPECT_EQ(Number("object_get_solid", {Num(3)}), 1);
    EXPECT_EQ(Number("object_get_persistent", {Num(3)}), 1);
    EXPECT_EQ(Number("object_get_visible", {Num(3)}), 0);
    // obj_base says nothing about visibility in the game file, so this is the default: visible.
    EXPECT_EQ(Number("object_get_visible", {Num(0)}), 1);
    EXPECT_EQ(Number("object_get_physics", {Num(3)}), 1);
    // An empty slot within the table, an index below it and one beyond its end must all be treated
    // alike.
    for (double missing : {4.0, -1.0, 50.0}) {
        EXPECT_EQ(Number("object_exists", {Num(missing)}), 0);
        EXPECT_EQ(TextResult(Call("object_name", {Num(missing)})), "<undefined>");
        // Indices and the depth read as -1 for a missing object, the flags further down as 0. A
        // depth of -1 can also be real, so only object_exists tells the two apart.
        for (const char* name : {"object_get_sprite", "object_get_depth", "object_get_mask", "object_get_parent"})
            EXPECT_EQ(Number(name, {Num(missing)}), -1) << name;
        for (const char* name : {"object_get_solid", "object_get_visible", "object_get_persistent", "object_get_physics"})
            EXPECT_EQ(Number(name, {Num(missing)}), 0) << name;
        EXPECT_EQ(Number("object_is_ancestor", {Num(missing), Num(0)}), 0);
    }
}

TEST_F(ObjectResources, SettersChangeTheTypeOnly)
{
    Load(Game(false));
    Call("object_set_sprite", {Num(0), Num(12)});
    Call("object_set_mask", {Num(0), Num(-5)});
    Call("object_set_depth", {Num(0), Num(40)});
    Call("object_set_solid", {Num(0), Num(1)});
    Call("object_set_visible", {Num(0), Num(0)});
    Call("object_set_persistent", {Num(0), Num(1)});
    // Looks at the stored object itself, so that a setter and getter that are wrong in the same
    // way cannot hide each other.
    const CObjectWZ* obj = Object_Data(0);
    EXPECT_EQ(obj->m_spriteindex, 12);
    EXPECT_EQ(obj->m_maskindex, -5) << "stored unchecked";
    EXPECT_EQ(obj->m_depth, 40);
    // The three flags are compared together: solid and persistent were switched on and the default
    // visible flag off, without one setter disturbing another's bit.
    EXPECT_EQ(obj->m_flags & (OBJECT_FLAG_SOLID | OBJECT_FLAG_VISIBLE | OBJECT_FLAG_PERSISTENT),
              OBJECT_FLAG_SOLID | OBJECT_FLAG_PERSISTENT);
    // Cleared first and then set, so both directions are seen whatever the flag was at the start.
    Call("object_set_collisions", {Num(0), Num(0)});
    EXPECT_EQ(obj->m_flags & 16u, 0u) << "bit 4";
    Call("object_set_collisions", {Num(0), Num(1)});
    EXPECT_EQ(obj->m_flags & 16u, 16u);
    // Slot 4 has no object, so the setter has to check before it writes.
    Call("object_set_solid", {Num(4), Num(1)}); // missing: nothing
}

TEST_F(ObjectResources, AncestorsAlongTheParentChain)
{
    Load(Game(false));
    // The walk goes from obj_leaf to 1 and then to 0. It begins at the parent, so an object is not
    // found as its own ancestor.
    EXPECT_EQ(Number("object_is_ancestor", {Num(2), Num(0)}), 1) << "a grandparent";
    EXPECT_EQ(Number("object_is_ancestor", {Num(2), Num(1)}), 1);
    EXPECT_EQ(Number("object_is_ancestor", {Num(2), Num(2)}), 0) << "not its own ancestor";
    EXPECT_EQ(Number("object_is_ancestor", {Num(0), Num(2)}), 0);
    EXPECT_EQ(Number("object_is_ancestor", {Num(3), Num(0)}), 0);
}

// A parent relation that loops through the indices (which no file can load and no setter can
// make) still ends the walk.
TEST_F(ObjectResources, AncestorWalkEndsOnACycle)
{
    Load(Game(false));
    // Closes the loop 2, 1, 0, 2 by writing the index directly, since object_set_parent would
    // refuse it.
    Object_Data(0)->m_parentIndex = 2;
    // Asks for an object outside the loop. One inside would be found on the way round and would
    // not show that the walk ends.
    EXPECT_EQ(Number("object_is_ancestor", {Num(2), Num(3)}), 0);
    ShownErrors errors;
    // The check for a cycle walks up from the new parent 1 and goes round the same loop. It must
    // end there too, and as 3 is not met, the parent is set.
    Call("object_set_parent", {Num(3), Num(1)});
    EXPECT_EQ(Number("object_get_parent", {Num(3)}), 1) << "no cycle through obj_solid";
    // Opens the loop again, so that nothing run after this test walks into it.
    Object_Data(0)->m_parentIndex = -1;
}

TEST_F(ObjectResources, SetParentRefusesACycleAndAMissingParent)
{
    Load(Game(false));
    {
        ShownErrors errors;
        Call("object_set_parent", {Num(0), Num(1)}); // obj_base is obj_mid's parent
        EXPECT_NE(errors.Text().find("Creating a cycle in the parent relation."), std::string::npos);
        // The count belongs to this capture and adds up over the block, hence 2 after the second
        // refusal.
        EXPECT_EQ(errors.Count(), 1);
        EXPECT_EQ(Number("object_get_parent", {Num(0)}), -1) << "nothing changed";
        // The walk up from obj_leaf reaches obj_base only at the second step, so looking at the
        // direct parent alone would miss this cycle.
        Call("object_set_parent", {Num(0), Num(2)});
        EXPECT_EQ(errors.Count(), 2) << "a grandchild is refused too";
    }
    {
        ShownErrors errors;
        Call("object_set_parent", {Num(1), Num(1)});
        // Making an object its own parent leaves the old parent, 0, in place.
        EXPECT_EQ(Number("object_get_parent", {Num(1)}), 0);
        Call("object_set_parent", {Num(4), Num(0)});
        EXPECT_EQ(errors.Count(), 0) << "itself and a missing object: nothing, silently";
        // Here the object exists and the parent does not, which is reported, whereas a missing
        // object as the first argument is passed over in silence.
        Call("object_set_parent", {Num(3), Num(4)});
        EXPECT_NE(errors.Text().find("Setting a non-existing parent."), std::string::npos);
    }
    Call("object_set_parent", {Num(3), Num(2)});
    // The relation is kept both as a pointer and as an index, and a setter has to change the two
    // together. The ancestor check that follows goes 3, 2, 1, 0.
    EXPECT_EQ(Object_Data(3)->m_pParent, Object_Data(2));
    EXPECT_EQ(Number("object_is_ancestor", {Num(3), Num(0)}), 1);
    // -1 is the way to remove a parent and is not reported as a missing one.
    Call("object_set_parent", {Num(3), Num(-1)});
    EXPECT_EQ(Object_Data(3)->m_pParent, nullptr);
    EXPECT_EQ(Number("object_get_parent", {Num(3)}), -1);
}

TEST_F(ObjectResources, AddDeleteAndEvents)
{
    Load(Game(false));
    const double added = Number("object_add");
    // The new object goes to the end of the table; the empty slot 4 is not filled. Its name is
    // made from the index.
    EXPECT_EQ(added, 5);
    EXPECT_EQ(TextResult(Call("object_get_name", {Num(added)})), "__newobject5");
    EXPECT_EQ(Number("object_delete", {Num(added)}), 1);
    {
        ShownErrors errors;
        // The second delete finds the slot empty, so it reports an error and returns 0.
        EXPECT_EQ(Number("object_delete", {Num(added)}), 0);
        EXPECT_NE(errors.Text().find("Trying to delete non-existing object."), std::string::npos);
    }
    // Clearing leaves the handler in place; the lists are rebuilt.
    Call("object_event_clear", {Num(0), Num(3), Num(0)});
    // Type 3 with number 0 is the step event that obj_base has in the game file.
    EXPECT_NE(Object_Data(0)->GetEventDirect(3, 0), nullptr);
    // Equal versions mean that the lists match the events again after the call.
    EXPECT_EQ(g_ObjectListsVersion, g_ObjectEventsVersion);
    Call("object_event_clear", {Num(4), Num(3), Num(0)}); // missing: nothing

    ErrorLines debug(dbg_csol);
    Call("object_event_add", {Num(0), Num(3), Num(1), Str("x = 1")});
    EXPECT_EQ(debug.Text(), "object_event_add :: deprecated function\n");
    // The function only prints its message; the code text passed to it makes no handler.
    EXPECT_EQ(Object_Data(0)->GetEventDirect(3, 1), nullptr);
}

} // namespace
