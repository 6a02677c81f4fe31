// Skeleton data read from JSON: names, setup values, skins and durations of the hand-made
// skeleton, and broken inputs each refused with a text naming the fault and no data.
#include "SkeletonFixture.h"

#include <gmock/gmock.h>

namespace {

using ::testing::HasSubstr;
using SkeletonData = SkeletonFixture;

TEST_F(SkeletonData, NamesSetupValuesSkinsAndDurations)
{
    ASSERT_EQ(data->bonesCount, 2);
    EXPECT_STREQ(data->bones[1]->name, "arm");
    // Parents are pointers into the same data's bones, so identity is compared, not names.
    EXPECT_EQ(data->bones[1]->parent, data->bones[0]);
    EXPECT_EQ(data->bones[0]->parent, nullptr);
    EXPECT_FLOAT_EQ(data->bones[1]->length, 20);
    EXPECT_FLOAT_EQ(data->bones[1]->x, 10);
    EXPECT_FLOAT_EQ(data->bones[1]->scaleX, 1);

    ASSERT_EQ(data->slotsCount, 4);
    const spSlotData* hit = spSkeletonData_findSlot(data, "hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->index, 3);
    EXPECT_EQ(hit->boneData, data->bones[0]);
    EXPECT_FLOAT_EQ(hit->r, 1);
    EXPECT_FLOAT_EQ(hit->g, 0);
    // Colours are written as RRGGBBAA, one byte a channel scaled by 255, so an alpha byte of 128
    // becomes about 0.502 and not exactly a half.
    EXPECT_FLOAT_EQ(hit->a, 128.0f / 255);
    EXPECT_STREQ(hit->attachmentName, "box");

    ASSERT_EQ(data->skinsCount, 2);
    EXPECT_STREQ(data->skins[0]->name, "default");
    EXPECT_STREQ(data->skins[1]->name, "red");
    EXPECT_EQ(data->defaultSkin, data->skins[0]);
    // A skin is searched by slot index and name together: 3 is the index of "hit" checked above,
    // and the same name under slot 0 finds nothing.
    const spAttachment* box = spSkin_getAttachment(data->defaultSkin, 3, "box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->type, SP_ATTACHMENT_BOUNDING_BOX);
    EXPECT_EQ(spSkin_getAttachment(data->defaultSkin, 0, "box"), nullptr) << "another slot's name";

    ASSERT_EQ(data->eventsCount, 1);
    EXPECT_STREQ(data->events[0]->name, "step");
    EXPECT_EQ(data->events[0]->intValue, 7);
    EXPECT_FLOAT_EQ(data->events[0]->floatValue, 1.5f);
    EXPECT_STREQ(data->events[0]->stringValue, "thud");

    ASSERT_EQ(data->animationsCount, 2);
    EXPECT_STREQ(data->animations[0]->name, "swing");
    EXPECT_FLOAT_EQ(spSkeletonData_findAnimation(data, "swing")->duration, 1.0f);
    EXPECT_FLOAT_EQ(spSkeletonData_findAnimation(data, "swap")->duration, 0.4f);
    // An unknown name gives null, not an error.
    EXPECT_EQ(spSkeletonData_findAnimation(data, "dance"), nullptr);
}

TEST_F(SkeletonData, BrokenInputsAreRefusedWithTheirText)
{
    // Serves twice: cut in half as the first broken input, and complete at the end to show that
    // the reader still works after the failures.
    const std::string whole = SkeletonJsonText();
    // An unfinished text that the mesh cases complete with their own triangles and vertices. Its
    // three coordinate pairs mean three vertices, so a triangle index may be 0 to 2. Six vertex
    // numbers are plain x, y pairs; a longer list is weighted, each vertex giving a bone count,
    // then bone index, x, y and weight for each bone. In 1, 4, 0, 0, 1 the 4 is thus a bone index,
    // refused because the only bone is 0. Ten numbers with one bone each fill two vertices, and
    // the third is missing.
    const std::string mesh = R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
        "skins": {"default": {"s": {"m": {"type": "mesh", "path": "mesh", "uvs": [0, 0, 1, 0, 1, 1], )";
    // The text is an owned string because some cases are cut or joined at run time.
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {whole.substr(0, whole.size() / 2), "the JSON text ends early"},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "hip"}]})",
         "slot \"s\": bone \"hip\" does not exist"},
        {R"({"bones": [{"name": "root"}], "ik": [{"name": "reach", "bones": ["root"]}]})",
         "skeleton: unsupported member \"ik\""},
        {R"({"bones": [{"name": "root", "x": "ten"}]})", "bone \"root\": \"x\" is not a number"},
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
         "bone \"a\": parent \"b\" is not a bone listed before it"},
        {R"({"bones": []})", "there are no bones"},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "color": "FF00"}]})",
         "slot \"s\": \"color\" is not an RRGGBBAA colour"},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
            "skins": {"default": {"s": {"r": {"path": "nowhere"}}}}})",
         "attachment \"r\": region \"nowhere\" is not in the atlas"},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
            "skins": {"default": {"s": {"p": {"type": "path"}}}}})",
         "attachment \"p\": unsupported type \"path\""},
        {mesh + R"("triangles": [0, 1, 3], "vertices": [0, 0, 1, 0, 1, 1]}}}}})",
         "\"triangles\"[2] is not a whole number in 0..2"},
        {mesh + R"("triangles": [0, 1, 2], "vertices": [1, 4, 0, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 1, 1]}}}}})",
         "\"vertices\"[1] is not a whole number in 0..0"},
        {mesh + R"("triangles": [0, 1, 2], "vertices": [1, 0, 0, 0, 1, 1, 0, 1, 0, 1]}}}}})",
         "the weighted \"vertices\" end early"},
        {R"({"bones": [{"name": "root"}], "animations": {"a": {"deform": {}}}})",
         "animation \"a\": unsupported member \"deform\""},
        {R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {"root": {"rotate":
            [{"time": 1}, {"time": 0.5}]}}}}})",
         "key 1: \"time\" is negative or before the key ahead of it"},
        {R"({"bones": [{"name": "root"}], "animations": {"a": {"events": [{"time": 0, "name": "boom"}]}}})",
         "event \"boom\" is not declared"},
        {R"({"bones": [{"name": "root", "x": 1e300}]})", "bone \"root\": \"x\" is out of range"},
        {R"({"bones": [{"name": "root"}]} trailing)", "text follows the JSON object"},
    };
    // One reader takes all the inputs in turn, so a text left over from an earlier case would fail
    // the comparison with the next one's fault.
    for (const Case& c : cases) {
        EXPECT_EQ(spSkeletonJson_readSkeletonData(json, c.text.c_str()), nullptr) << c.text;
        // Leaves the whole test at the first input refused without a text, so the cases after it
        // don't run.
        ASSERT_NE(json->error, nullptr) << c.text;
        EXPECT_THAT(json->error, HasSubstr(c.error)) << c.text;
    }
    // A good read afterwards clears the text.
    spSkeletonData* again = spSkeletonJson_readSkeletonData(json, whole.c_str());
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(json->error, nullptr);
    // Each successful read returns separate data that the test must dispose of itself; the
    // fixture's own data is a different object.
    spSkeletonData_dispose(again);
}

// Knows a single path and answers null for others, which gives the test below both a good read and
// a failed one.
char* ServeSkeleton(const char* path, int* length)
{
    if (strcmp(path, "hero.json") != 0)
        return nullptr;
    const std::string text = SkeletonJsonText();
    // The bytes must outlive the local string, hence the heap copy. A reader that looked for a
    // terminating zero would run past its end, so the length has to be respected.
    char* bytes = (char*)malloc(text.size()); // no terminator, as a file's bytes come
    memcpy(bytes, text.data(), text.size());
    *length = (int)text.size();
    return bytes;
}

TEST_F(SkeletonData, AFileIsReadThroughTheReadHook)
{
    // The hook is global, and a failed ASSERT returns from the test at once, so the saved function
    // goes back before the first ASSERT; the EXPECT in between carries on after a failure.
    char* (*saved)(const char*, int*) = _spUtil_readFile;
    _spUtil_readFile = ServeSkeleton;
    spSkeletonData* fromFile = spSkeletonJson_readSkeletonDataFile(json, "hero.json");
    // Comes after the good read on purpose: a good read clears the error text, which is still
    // needed for the check below.
    EXPECT_EQ(spSkeletonJson_readSkeletonDataFile(json, "villain.json"), nullptr);
    _spUtil_readFile = saved;
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->animationsCount, 2);
    EXPECT_THAT(json->error, HasSubstr("cannot read the skeleton file \"villain.json\""));
    spSkeletonData_dispose(fromFile);
}

} // namespace
