// The game-structure packet of a builder-made bytecode game, parsed back section by section.
#include "DebugClient.h"

#include "core/Code.h"
#include "core/Functions.h"
#include "core/Variables.h"

#include <set>

namespace {

// Loads one small game, requests packet 2 over the debug link and walks the reply with a single
// ReplyReader. Reads are sequential and each moves the position on, so a field read too few or too
// many times shifts all later checks. Values that need no check are still read for that reason.
// Counts that steer fixed loops use ASSERT, because going on after a mismatch would only give
// misleading failures. The final AtEnd check proves that nothing trails the last section.
class GameStructure : public DebugLinkGame {};

TEST_F(GameStructure, DescribesEveryBlockObjectScriptRoomAndTimeline)
{
    // Block i is i + 1 exits, so that every block's bytes differ.
    std::vector<CAsm> blocks(5);
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k <= i; ++k)
            blocks[i].Exit();
    Load(R"({"header": {"projectName": "vm"},
        "objects": [{"name": "obj_a", "events": [{"type": "create", "code": 0}, {"type": "step", "sub": 2, "code": 1}]},
                    {"name": "obj_b"}],
        "scripts": [{"name": "scr_b", "code": 2}],
        "timelines": [{"name": "tl", "moments": [{"step": 5, "code": 1}]}],
        "rooms": [{"name": "rm", "creationCode": 3, "instances": [
            {"x": 0, "y": 0, "object": 1, "id": 100007, "creationCode": 4, "name": "inst_named"},
            {"x": 0, "y": 0, "object": 0}]}], )" +
         CodeSections(blocks) + "}");
    Connect();
    std::string packet = Ask(DebugPacket(2));
    ReplyReader r(packet);
    EXPECT_EQ(r.U32(), DEBUG_PACKET_MAGIC);
    // The length field counts the whole packet, including the magic before it and the field
    // itself.
    EXPECT_EQ(r.U32(), packet.size());
    EXPECT_EQ(r.U32(), 2u);
    EXPECT_EQ(r.U32(), 0x5645525Fu);
    EXPECT_EQ(r.U32(), 4u);
    EXPECT_EQ(r.U32(), 1u) << "the platform";

    EXPECT_EQ(r.U32(), 0x434F4445u);
    uint32_t blockCount = r.U32();
    EXPECT_EQ(blockCount, (uint32_t)g_TotalCodeBlocks);
    std::set<uint32_t> seen;
    for (uint32_t i = 0; i < blockCount; ++i) {
        uint32_t id = r.U32();
        std::string name = r.String();
        std::string bytes = r.Data();
        // Blocks are matched by the id just read, not by their place in the list. The id indexes
        // blocks below, so one of 5 or more must end the test here.
        ASSERT_LT(id, 5u);
        EXPECT_EQ(name, "c" + std::to_string(id));
        EXPECT_EQ(bytes.size(), 4 * (id + 1));
        EXPECT_EQ(bytes.substr(0, 4), Words({blocks[id].m_words[0]}));
        seen.insert(id);
    }
    // Five distinct ids below 5 mean that no block is absent, even if one had been sent twice.
    EXPECT_EQ(seen.size(), 5u);

    EXPECT_EQ(r.U32(), 0x4F424A5Fu);
    ASSERT_EQ(r.U32(), 2u);
    for (uint32_t object = 0; object < 2; ++object) {
        EXPECT_EQ(r.U32(), object);
        r.Skip(5 * 4); // flags, sprite, mask, depth, parent
        EXPECT_EQ(r.String(), object ? "obj_b" : "obj_a");
        for (int type = 0; type < 14; ++type) {
            uint32_t handlers = r.U32();
            // The create event arrives under type 0 and the step event under type 3. The other
            // twelve lists of obj_a, and all fourteen of obj_b, are present but empty.
            bool has = object == 0 && (type == 0 || type == 3);
            ASSERT_EQ(handlers, has ? 1u : 0u) << object << " " << type;
            if (!has)
                continue;
            int code = type == 0 ? 0 : 1;
            EXPECT_EQ(r.U32(), type == 0 ? 0u : 2u) << "the sub-event";
            EXPECT_EQ(r.U32(), (uint32_t)code);
            // The expected value holds the code index plus one in its upper 32 bits and zero
            // below: code 1 gives 2 << 32. Scripts, rooms, instances and timelines below follow
            // the same pattern.
            EXPECT_EQ(r.U64(), (uint64_t)(code + 1) << 32);
            EXPECT_EQ(r.String(), "c" + std::to_string(code));
        }
    }

    EXPECT_EQ(r.U32(), 0x53435254u);
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.U32(), 2u);
    EXPECT_EQ(r.U64(), 3ull << 32);
    EXPECT_EQ(r.String(), "scr_b");

    EXPECT_EQ(r.U32(), 0x46554E43u);
    ASSERT_EQ(r.U32(), (uint32_t)the_numb);
    for (int i = 0; i < the_numb; ++i)
        EXPECT_EQ(r.String(), the_functions[i].name);
    ASSERT_EQ(r.U32(), (uint32_t)builtin_numb);
    for (int i = 0; i < builtin_numb; ++i)
        r.String();
    // Two name lists follow, with consecutive ids counted from 0 and from 100000.
    for (int base : {0, 100000}) {
        uint32_t slots = r.U32();
        for (uint32_t i = 0; i < slots; ++i) {
            EXPECT_EQ(r.S32(), base + (int32_t)i);
            r.String();
        }
    }
    uint32_t functions = r.U32();
    for (uint32_t f = 0; f < functions; ++f) {
        r.String();
        uint32_t locals = r.U32();
        // Local ids start again at 200000 for each function.
        for (uint32_t j = 0; j < locals; ++j) {
            EXPECT_EQ(r.S32(), 200000 + (int32_t)j);
            r.String();
        }
    }
    EXPECT_EQ(r.U64(), 0u) << "no address of the string table";
    uint32_t strings = r.U32();
    for (uint32_t i = 0; i < strings; ++i)
        r.String();

    EXPECT_EQ(r.U32(), 0x43434F44u);
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.String(), "rm");
    EXPECT_EQ(r.U32(), 3u);
    EXPECT_EQ(r.U64(), 4ull << 32);
    ASSERT_EQ(r.U32(), 1u) << "only the instance with creation code";
    EXPECT_EQ(r.U32(), 4u);
    EXPECT_EQ(r.U64(), 5ull << 32);
    EXPECT_EQ(r.String(), "inst_named") << "from the debug side file";
    EXPECT_EQ(r.U32(), 100007u);

    EXPECT_EQ(r.U32(), 0x544D4C4Eu);
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.String(), "tl");
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.U32(), 5u);
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.U64(), 2ull << 32);
    EXPECT_TRUE(r.AtEnd());
}

} // namespace
