// The PATH chunk the builder writes: one record per slot {name, kind, closed, precision, point
// count, points {x, y, speed}}, empty slots as offset 0, kind and precision as given.
#include "DataFileView.h"

TEST(PathRecord, WordByWord)
{
    SDataBuilderLayout layout;
    std::vector<uint8_t> bytes = BuildOrFail(R"({"header": {"projectName": "p"},
        "paths": [{"name": "path_a", "kind": 7, "closed": false, "precision": 12,
                   "points": [[1.5, -2], [3, 4, 25]]}, null, {"name": "path_c"}]})",
                                             &layout);
    CDataFileView file(bytes);
    const uint32_t body = file.Body(layout, "PATH");
    EXPECT_EQ(file.U32(body), 3u);
    EXPECT_EQ(file.U32(body + 8), 0u) << "the empty slot";
    const uint32_t a = file.U32(body + 4);
    EXPECT_EQ(file.Text(file.U32(a)), "path_a");
    ExpectWords(file, a + 4,
                {{0, 7}, {4, 0}, {8, 12}, {12, 2},
                 {16, FloatBits(1.5f)}, {20, FloatBits(-2.0f)}, {24, FloatBits(100.0f)},
                 {28, FloatBits(3.0f)}, {32, FloatBits(4.0f)}, {36, FloatBits(25.0f)}},
                "PATH[0]");
    const uint32_t c = file.U32(body + 12);
    EXPECT_EQ(file.Text(file.U32(c)), "path_c");
    ExpectWords(file, c + 4, {{0, 0}, {4, 1}, {8, 4}, {12, 0}}, "PATH[2] defaults");
    EXPECT_EQ(file.U32(body - 4), 16u + 44u + 20u) << "the slot table and two records, nothing more";
}
