/*
 * Turns object descriptions into the bytes of a game file, loads the OBJT chunk from them and
 * checks the object table that results. Most of the input comes from the data builder, whose
 * layout tells where each named field lies, so a test can overwrite one field and load again; one
 * test writes older record layouts word by word. Load builds and patches the bytes, and LoadChunk
 * points the global file pointers at them before calling Object_Load. The last two tests change
 * the table after loading or fill it by hand, and follow deletion, inheritance, event lists and
 * instance lists.
 */
#include "core/Console.h"
#include "gameloop/Header.h"
#include "platform/DataFile.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "GameWorld.h"
#include "support/ErrorLines.h"
#include "support/HandFile.h"
#include "tools/DataFileView.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The global file pointers refer straight into m_file, so the bytes are a member and live as long
// as the test body that reads the loaded objects.
class Objects : public GameWorld {
protected:
    void TearDown() override
    {
        // m_file is freed with the fixture, so the globals are reset here; otherwise they would
        // point at freed memory when the next test starts.
        g_pWADBaseAddress = g_pWADEndAddress = nullptr;
        g_wadVersion = 0;
        GameWorld::TearDown();
    }

    // Builds a file from a description of its objects, applies patches to named fields and
    // loads its OBJT chunk.
    bool Load(const std::string& objectsJson, const std::vector<std::pair<std::string, uint32_t>>& patches = {})
    {
        std::string error;
        m_file.clear();
        if (!DataBuilder_Build((R"({"header": {"projectName": "p"}, "objects": )" + objectsJson + "}").c_str(), ".",
                               m_file, error, &m_layout)) {
            // The failure is recorded as well as returned. A test that expects Load to return
            // false would otherwise pass on a description that was not built at all.
            ADD_FAILURE() << error;
            return false;
        }
        for (const auto& [field, value] : patches) {
            const SDataBuilderField* f = DataBuilder_FindField(m_layout, field);
            if (!f) {
                ADD_FAILURE() << "no field " << field;
                continue;
            }
            // Overwrites four bytes in place, so the file keeps its size and the offsets in
            // m_layout stay right. The copy by memcpy needs no alignment of the field.
            memcpy(&m_file[f->offset], &value, 4);
        }
        return LoadChunk();
    }
    // Loads m_file as it stands now, with the layout of the last build. Tests edit the bytes after
    // Load and call this again without rebuilding.
    bool LoadChunk()
    {
        const SDataBuilderChunk* c = DataBuilder_FindChunk(m_layout, "OBJT");
        if (!c)
            return false;
        g_wadVersion = 15;
        g_pWADBaseAddress = m_file.data();
        g_pWADEndAddress = m_file.data() + m_file.size();
        // The chunk's offset is that of its tag; 8 skips the four-byte tag and the four-byte size.
        // The last argument is the start of the file, from which the offsets inside the chunk
        // count.
        return Object_Load(m_file.data() + c->offset + 8, (int)c->size, m_file.data());
    }

    std::vector<uint8_t> m_file;
    // Describes the last build. It still fits m_file after a patch because patches replace values
    // and do not move anything.
    SDataBuilderLayout m_layout;
};

// An object's index is its place in the array: null keeps index 1 empty, so obj_child is 2. The
// collision event of obj_base names object 2, which comes later in the list.
const char* const THREE_OBJECTS = R"([
    {"name": "obj_base", "sprite": 4, "solid": true, "depth": -5, "mask": 2,
     "events": [{"type": "create", "code": 0}, {"type": "keypress", "sub": 65, "code": 1},
                {"type": "collision", "sub": 2, "code": 2}]},
    null,
    {"name": "obj_child", "parent": 0, "visible": false, "persistent": true,
     "physics": {"enabled": true, "sensor": true, "shape": 2, "density": 0.5, "restitution": 0.25, "group": -3,
                 "linearDamping": 0.1, "angularDamping": 0.2, "friction": 0.7, "awake": false, "kinematic": true,
                 "points": [[1, 2], [3, 4], [5, 6]]},
     "events": [{"type": "step", "sub": 2, "code": 3}, {"type": "other", "sub": 12, "code": 4}]}
])";

TEST_F(Objects, LoadsRecordsEventsAndParents)
{
    ASSERT_TRUE(Load(THREE_OBJECTS));
    EXPECT_EQ(g_ObjectNumber, 3);
    EXPECT_FALSE(Object_Exists(1));
    EXPECT_STREQ(Object_Name(1), "<undefined>");
    CObjectWZ* base = Object_Data(0);
    CObjectWZ* child = Object_Data(2);
    ASSERT_TRUE(base && child);
    EXPECT_STREQ(base->m_pName, "obj_base");
    // obj_base is solid and, as nothing says otherwise, visible: 1 + 2 + 16 = 19. obj_child is
    // persistent and not visible: 4 + 16 = 20.
    EXPECT_EQ(base->m_flags, 1u | 2u | 16u);
    EXPECT_EQ(child->m_flags, 4u | 16u);
    EXPECT_EQ(base->m_spriteindex, 4);
    EXPECT_EQ(base->m_depth, -5);
    EXPECT_EQ(base->m_maskindex, 2);
    EXPECT_EQ(child->m_pParent, base);
    EXPECT_TRUE(child->IsDecendentOf(0));
    EXPECT_FALSE(base->IsDecendentOf(2));
    EXPECT_FALSE(base->m_physicsObject);
    EXPECT_TRUE(child->m_physicsObject);
    EXPECT_TRUE(child->m_physicsSensor);
    EXPECT_EQ(child->m_physicsShape, 2);
    EXPECT_EQ(child->m_physicsGroup, -3);
    EXPECT_FLOAT_EQ(child->m_physicsDensity, 0.5f);
    EXPECT_FLOAT_EQ(child->m_physicsRestitution, 0.25f);
    EXPECT_FLOAT_EQ(child->m_physicsLinearDamping, 0.1f);
    EXPECT_FLOAT_EQ(child->m_physicsAngularDamping, 0.2f);
    EXPECT_FLOAT_EQ(child->m_physicsFriction, 0.7f);
    EXPECT_FALSE(child->m_physicsAwake);
    EXPECT_TRUE(child->m_physicsKinematic);
    ASSERT_EQ(child->m_physicsShapePointCount, 3);
    // Points are stored flat, x then y, so point i lies at 2i and 2i + 1. Index 5 is the y of the
    // third point, [5, 6].
    EXPECT_FLOAT_EQ(child->m_pPhysicsShapePoints[5], 6.0f);

    // Handlers carry their code index; the slots in between are placeholders, not handlers.
    CEvent* keypress = base->GetEventDirect(EVENT_KEYPRESS, 65);
    ASSERT_NE(keypress, nullptr);
    EXPECT_EQ(keypress->m_pCode->m_CodeIndex, 1);
    EXPECT_EQ(base->GetEventDirect(EVENT_KEYPRESS, 64), nullptr);
    EXPECT_EQ(base->GetEventDirect(EVENT_KEYPRESS, 66), nullptr);
    EXPECT_EQ(child->GetEventDirect(EVENT_STEP, 2)->m_pCode->m_CodeIndex, 3);
    // obj_child has no create event, so the search goes up to its parent and gives back the
    // parent's own event; the comparison is of pointers, not contents.
    EXPECT_EQ(child->GetEventRecursive(EVENT_CREATE, 0), base->GetEventDirect(EVENT_CREATE, 0));
    EXPECT_TRUE(child->HasEventRecursive(EVENT_KEYPRESS, 65));
    EXPECT_FALSE(base->HasEventRecursive(EVENT_STEP, 2));
    EXPECT_EQ(Object_Find("obj_child"), 2);
    EXPECT_EQ(Object_Find("obj_none"), -1);
}

TEST_F(Objects, OlderRecordLayoutsByFormatVersion)
{
    // One object per layout: before physics (5), physics without friction, awake and
    // kinematic (6 to 8), and with them (9 on).
    for (int version : {5, 7, 9}) {
        HandFile f;
        f.Word(0x4D524F46); // "FORM"
        // Word returns the place it wrote to. A length or offset that is not known yet is written
        // as 0, and Patch fills it in once the target has been reached.
        uint32_t formLength = f.Word(0);
        f.Word(0x544A424F); // "OBJT"
        uint32_t chunkSize = f.Word(0);
        uint32_t bodyAt = f.Here();
        f.Word(1);
        uint32_t slot = f.Word(0);
        f.Patch(slot, f.Here());
        uint32_t nameAt = f.Word(0);
        // 0xFFFFFFFF is -1 when read as a signed index, here for the parent and the mask.
        for (uint32_t w : {3u, 1u, 0u, 7u, 0u, 0xFFFFFFFFu, 0xFFFFFFFFu})
            f.Word(w); // sprite, visible, solid, depth, persistent, parent, mask
        if (version >= 6) {
            for (uint32_t w : {1u, 0u, 1u})
                f.Word(w); // enabled, sensor, shape
            f.Float(0.5f);
            f.Float(0.1f);
            f.Word(2); // group
            f.Float(0.3f);
            f.Float(0.4f);
            // The number of points comes before the fields added in version 9, but the points
            // themselves come after them, so a reader has to hold the count across those fields.
            f.Word(2); // points
            // The three values differ from the defaults checked below for version 7 (friction 0.2,
            // awake, not kinematic), so a loader that ignored them in version 9 would be noticed.
            if (version >= 9) {
                f.Float(0.9f);
                f.Word(0);
                f.Word(1);
            }
            for (float v : {1.0f, 2.0f, 3.0f, 4.0f})
                f.Float(v);
        }
        // Event part: 14 lists; the step list holds one event (sub-type 0, code index 6).
        f.Word(14);
        uint32_t lists = f.Here();
        for (int t = 0; t < 14; ++t)
            f.Word(0);
        // One empty list, a count of 0, serves the 13 event types without events: their slots are
        // all patched to this same offset.
        uint32_t empty = f.Word(0);
        uint32_t stepList = f.Word(1);
        uint32_t recordSlot = f.Word(0);
        f.Patch(recordSlot, f.Here());
        f.Word(0);     // sub-type
        f.Word(1);     // one action
        uint32_t actionSlot = f.Word(0);
        f.Patch(actionSlot, f.Here());
        for (int i = 0; i < 8; ++i)
            f.Word(0);
        f.Word(6);     // code index at byte 32
        for (int t = 0; t < 14; ++t)
            f.Patch(lists + 4 * t, t == EVENT_STEP ? stepList : empty);
        f.Patch(nameAt, f.Here());
        // In little-endian order the bytes are 6F 62 62 00, so this one word holds the name and
        // its terminating zero.
        f.Word(0x0062626F); // "obb"
        f.Patch(chunkSize, f.Here() - bodyAt);
        f.Patch(formLength, f.Here() - 8);

        m_file = f.m_bytes;
        // Has to be set before Object_Load, since nothing in the chunk itself says which record
        // layout it uses.
        g_wadVersion = version;
        g_pWADBaseAddress = m_file.data();
        g_pWADEndAddress = m_file.data() + m_file.size();
        ASSERT_TRUE(Object_Load(m_file.data() + bodyAt, (int)(f.Here() - bodyAt), m_file.data())) << version;
        CObjectWZ* obj = Object_Data(0);
        ASSERT_NE(obj, nullptr);
        EXPECT_STREQ(obj->m_pName, "obb");
        EXPECT_EQ(obj->m_spriteindex, 3);
        EXPECT_EQ(obj->m_depth, 7);
        EXPECT_EQ(obj->m_physicsObject, version >= 6) << version;
        if (version >= 6) {
            EXPECT_EQ(obj->m_physicsGroup, 2);
            ASSERT_EQ(obj->m_physicsShapePointCount, 2);
            EXPECT_FLOAT_EQ(obj->m_pPhysicsShapePoints[3], 4.0f);
            EXPECT_FLOAT_EQ(obj->m_physicsFriction, version >= 9 ? 0.9f : 0.2f);
            EXPECT_EQ(obj->m_physicsAwake, version < 9);
            EXPECT_EQ(obj->m_physicsKinematic, version >= 9);
        }
        CEvent* step = obj->GetEventDirect(EVENT_STEP, 0);
        ASSERT_NE(step, nullptr) << version;
        EXPECT_EQ(step->m_pCode->m_CodeIndex, 6);
    }
}

TEST_F(Objects, EveryCorruptCountOrOffsetFailsTheLoadByName)
{
    ASSERT_TRUE(Load(THREE_OBJECTS));
    std::vector<uint8_t> good = m_file;
    int tried = 0;
    for (const SDataBuilderField& field : m_layout.fields) {
        // Tries the counts and offsets of the OBJT chunk. Plain values are left out, as a changed
        // depth, for example, is still a valid file.
        if (field.name.rfind("OBJT", 0) != 0 || (field.kind != EDataField::Count && field.kind != EDataField::Offset))
            continue;
        // The first value is a large positive number that overflows 32 bits once multiplied by an
        // entry size of 4 or more. The file size is the first offset past the end, and as a count
        // it asks for more four-byte entries than the file holds. The last is -1 when read as
        // signed.
        for (uint32_t bad : {0x7FFFFFF0u, (uint32_t)good.size(), 0xFFFFFFFFu}) {
            // Starts again from the good bytes, so exactly one field is wrong in each try.
            m_file = good;
            memcpy(&m_file[field.offset], &bad, 4);
            ErrorLines errors;
            EXPECT_FALSE(LoadChunk()) << field.name << " = " << bad;
            EXPECT_NE(errors.Text().find("ERROR: OBJT chunk"), std::string::npos) << field.name;
            EXPECT_EQ(g_ObjectNumber, 0) << field.name; // nothing half-loaded is left
            ++tried;
        }
    }
    // Keeps the loop from passing because its filter matched nothing. With three tries a field,
    // more than 60 means at least 21 fields.
    EXPECT_GT(tried, 60);
    // The messages name what was wrong.
    struct {
        // In a field path the numbers are the object index, the event type and the place in that
        // type's list. The messages are searched for as substrings; those ending in a line break
        // must also end there, while the first may be followed by more text.
        const char* field;
        const char* message;
    } named[] = {
        {"OBJT.count", "ERROR: OBJT chunk: bad object count"},
        {"OBJT[2]", "ERROR: OBJT chunk: object 2: bad record offset\n"},
        {"OBJT[0].name", "ERROR: OBJT chunk: object 0: bad name offset\n"},
        {"OBJT[2].physics.points.count", "ERROR: OBJT chunk: object 2: bad shape point count\n"},
        {"OBJT[0].events.count", "ERROR: OBJT chunk: object 0: bad event type count\n"},
        {"OBJT[0].events[9]", "ERROR: OBJT chunk: object 0: bad event list offset\n"},
        {"OBJT[0].events[9].count", "ERROR: OBJT chunk: object 0: bad event count\n"},
        {"OBJT[0].events[9][0]", "ERROR: OBJT chunk: object 0: bad event record offset\n"},
        {"OBJT[0].events[9][0].actions.count", "ERROR: OBJT chunk: object 0: bad action count\n"},
        {"OBJT[0].events[9][0].actions[0]", "ERROR: OBJT chunk: object 0: bad action offset\n"},
    };
    for (const auto& n : named) {
        m_file = good;
        const SDataBuilderField* f = DataBuilder_FindField(m_layout, n.field);
        ASSERT_NE(f, nullptr) << n.field;
        uint32_t bad = 0x7FFFFFF0u;
        memcpy(&m_file[f->offset], &bad, 4);
        ErrorLines errors;
        EXPECT_FALSE(LoadChunk());
        EXPECT_NE(errors.Text().find(n.message), std::string::npos) << errors.Text();
    }
}

TEST_F(Objects, ParentCycleAndHugeSubTypeAreRefused)
{
    ErrorLines errors;
    // Object 0 has parent 1, and the patch gives object 1 parent 0, which closes the circle 0, 1,
    // 0.
    EXPECT_FALSE(Load(R"([{"name": "a", "parent": 1}, {"name": "b"}])", {{"OBJT[1].parent", 0}}));
    EXPECT_NE(errors.Text().find("ERROR: OBJT chunk: object 0: parent 1 leads back to the object\n"), std::string::npos)
        << errors.Text();
    EXPECT_EQ(g_ObjectNumber, 0);
    EXPECT_FALSE(Load(R"([{"name": "a"}])", {{"OBJT[0].parent", 0}}));
    // The first load reported parent 1, so this text can come from the second load alone, where
    // the object is its own parent.
    EXPECT_NE(errors.Text().find("object 0: parent 0 leads back"), std::string::npos);
    // A sub-type no event can have would ask for a table of billions of slots.
    ASSERT_TRUE(Load(R"([{"name": "a", "events": [{"type": "alarm", "sub": 1, "code": 0}]}])"));
    const SDataBuilderField* rec = DataBuilder_FindField(m_layout, "OBJT[0].events[2][0]");
    ASSERT_NE(rec, nullptr);
    uint32_t at;
    // The named field holds the offset of the event record. The sub-type is the record's first
    // word, so the bad value goes to the place that the offset names, not to the field itself.
    memcpy(&at, &m_file[rec->offset], 4);
    uint32_t huge = 0x7FFFFFFF;
    memcpy(&m_file[at], &huge, 4);
    EXPECT_FALSE(LoadChunk());
    EXPECT_NE(errors.Text().find("bad event sub-type"), std::string::npos);
}

TEST_F(Objects, AddAfterFortyObjectsAndDelete)
{
    std::string many = "[";
    for (int i = 0; i < 40; ++i)
        many += std::string(i ? "," : "") + R"({"name": "o)" + std::to_string(i) + R"("})";
    ASSERT_TRUE(Load(many + "]"));
    EXPECT_EQ(Object_Add(), 40);
    EXPECT_STREQ(Object_Name(40), "__newobject40");
    // 18 is 2 + 16: a new object is visible, and neither solid nor persistent.
    EXPECT_EQ(Object_Data(40)->m_flags, 18u);
    EXPECT_EQ(Object_Data(40)->m_spriteindex, -1);
    EXPECT_EQ(g_ObjectNumber, 41);
    // A deleted index stays free; a child keeps its parent index but no dangling pointer, and
    // an instance of the deleted object no dangling object.
    Object_Data(5)->m_parentIndex = 4;
    Object_Data(5)->m_pParent = Object_Data(4);
    CInstance* inst = m_room.AddInstance(0, 0, 4);
    EXPECT_TRUE(Object_Delete(4));
    // The slot is already empty, so a second deletion reports false and changes nothing.
    EXPECT_FALSE(Object_Delete(4));
    EXPECT_FALSE(Object_Exists(4));
    EXPECT_EQ(Object_Data(5)->m_pParent, nullptr);
    EXPECT_EQ(inst->i_object, nullptr);
    // The new object goes to the end, at 41, and not into the gap at 4; an old index kept
    // somewhere therefore does not come to mean another object.
    EXPECT_EQ(Object_Add(), 41);
    EXPECT_EQ(Object_Find("o7"), 7);
}

void qsl_Handler(CInstance*, CInstance*) {}

TEST_F(Objects, EventListsAndCollisionPairs)
{
    int a = MakeObject();
    int b = MakeObject(a);
    int c = MakeObject();
    AddHandler(a, EVENT_KEYPRESS, 65, 0, qsl_Handler);
    // For a collision event the sub-type is the index of the other object.
    AddHandler(a, EVENT_COLLISION, b, 1, qsl_Handler);
    AddHandler(b, EVENT_COLLISION, a, 2, qsl_Handler); // b inherits a's handler as well
    AddHandler(c, EVENT_STEP, EVENT_STEP_END, 3, qsl_Handler);
    // The lists are computed from the handlers present at this moment, so it has to follow the
    // AddHandler calls and be repeated after a change.
    Create_Object_Lists();
    // b counts too, as it inherits the key press handler from a; the list names objects that would
    // respond, not just those that define the event.
    ASSERT_EQ(obj_numb_event[EVENT_KEYPRESS][65], 2);
    EXPECT_EQ(obj_has_event[EVENT_KEYPRESS][65].m_pIndices[0], a);
    EXPECT_EQ(obj_has_event[EVENT_KEYPRESS][65].m_pIndices[1], b);
    ASSERT_EQ(obj_numb_event[EVENT_STEP][EVENT_STEP_END], 1);
    EXPECT_EQ(obj_has_event[EVENT_STEP][EVENT_STEP_END].m_pIndices[0], c);
    EXPECT_EQ(obj_numb_event[EVENT_STEP][0], 0);
    // a-b, b-a (one pair) and b-b (b inherits a's handler for b).
    ASSERT_EQ(obj_col_numb, 2);
    EXPECT_EQ(obj_col_pairs[0].m_first, a);
    EXPECT_EQ(obj_col_pairs[0].m_second, b);
    EXPECT_EQ(obj_col_pairs[1].m_first, b);
    EXPECT_EQ(obj_col_pairs[1].m_second, b);
    EXPECT_EQ(obj_col_pairs[1].m_pFirst, Object_Data(b));
    // Bit 8 marks the objects that take part in collisions: a and b have it, c does not.
    EXPECT_EQ(Object_Data(a)->m_flags & 8u, 8u);
    EXPECT_EQ(Object_Data(c)->m_flags & 8u, 0u);

    option_use_fast_collision = true;
    Create_Object_Lists();
    // The pairs go from 2 to 0, so a second call starts the list afresh. The collision flag is
    // still set without them.
    EXPECT_EQ(obj_col_numb, 0);
    EXPECT_EQ(Object_Data(b)->m_flags & 8u, 8u);

    // An instance of b is in a's descendant list but not in a's own list.
    CInstance* inst = m_room.AddInstance(0, 0, b);
    EXPECT_EQ(Object_Data(a)->m_Instances.m_count, 0);
    ASSERT_EQ(Object_Data(a)->m_InstancesRecursive.m_count, 1);
    EXPECT_EQ(Object_Data(a)->m_InstancesRecursive.m_pFirst->m_pInstance, inst);
    EXPECT_EQ(Object_Data(b)->m_Instances.m_count, 1);
    Object_ClearAllInstanceInfo();
    EXPECT_EQ(Object_Data(a)->m_InstancesRecursive.m_count, 0);
    // The instance outlives the clearing, so its own link to the list nodes has to go as well, or
    // it would be left pointing at nodes no list holds.
    EXPECT_EQ(inst->i_objectnodes, nullptr);
}

} // namespace
