// Instance serialisation: the record's layout, round trips, variable counts and bad input.
#include "GameWorld.h"
#include "containers/Buffer.h"
#include "core/Console.h"
#include "core/VariableNames.h"
#include "support/Values.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <string>

namespace {

// Collects what is printed to it in a string, so that a dump can be compared as text.
struct TextConsole : tagIConsole {
    std::string text;
    bool Create(const wchar_t*, bool) override { return true; }
    void Output(const char* fmt, ...) override
    {
        // vsnprintf cuts a longer result off, so one call adds at most 1023 characters.
        char line[1024];
        va_list args;
        va_start(args, fmt);
        vsnprintf(line, sizeof line, fmt, args);
        va_end(args);
        text += line;
    }
};

class InstanceSerialise : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        // The slot count is a global that the tests change; it is saved here and put back in
        // TearDown before the base clears up.
        m_savedSlots = g_nInstanceVariables;
        // Four slots let Distinct fill the first and the last and leave two unset between them.
        g_nInstanceVariables = 4;
    }
    void TearDown() override
    {
        g_nInstanceVariables = m_savedSlots;
        GameWorld::TearDown();
    }

    // An instance with a distinct value in every field and two variables.
    CInstance* Distinct(int obj)
    {
        CInstance* inst = m_room.AddInstance(10.5f, 20.25f, obj);
        float f = 1.5f;
        for (float* p : {&inst->i_imageindex, &inst->i_imagespeed, &inst->i_imagescalex, &inst->i_imagescaley,
                         &inst->i_imageangle, &inst->i_imagealpha, &inst->i_depth, &inst->i_xstart, &inst->i_ystart,
                         &inst->i_xprevious, &inst->i_yprevious, &inst->i_direction, &inst->i_speed, &inst->i_friction,
                         &inst->i_gravitydir, &inst->i_gravity, &inst->i_hspeed, &inst->i_vspeed,
                         &inst->i_pathposition, &inst->i_pathpositionprevious, &inst->i_pathspeed,
                         &inst->i_pathscale, &inst->i_pathorientation, &inst->i_pathxstart, &inst->i_pathystart,
                         &inst->i_timelineprevposition, &inst->i_timelineposition, &inst->i_timelinespeed})
            *p = (f += 1.25f);
        inst->i_spriteindex = 3;
        inst->i_imageblend = 0xFF00FF;
        inst->i_maskindex = 4;
        inst->i_precise = true;
        inst->i_bbox = {-1, -2, 30, 40};
        // Cleared so that the made-up box is written as it stands; a dirty one would be recomputed
        // from the position first.
        inst->i_bboxdirty = false;
        inst->i_visible = false;
        inst->i_solid = true;
        inst->i_persistent = true;
        // Gives -1 for alarm 0, 6 for alarm 1 and so on up to 76 for alarm 11, so a shifted alarm
        // shows in the record.
        for (int i = 0; i < INSTANCE_ALARM_COUNT; ++i)
            inst->SetTimer(i, i * 7 - 1);
        inst->i_pathindex = 5;
        inst->i_pathend = 3;
        inst->i_timelineindex = 6;
        inst->i_timelinerunning = true;
        inst->i_timelineloop = true;
        inst->i_outside = true;
        inst->i_layerid = 77;
        // Slots 1 and 2 are left alone on purpose, so that a record holds a number, two unset
        // values and a string.
        RV_SetReal(inst->InternalGetKZVarRef(0), 2.5);
        KZCreateString(inst->InternalGetKZVarRef(3), "kept");
        return inst;
    }

    // Two instances with equal dumps agree in every field the dump prints, which saves comparing
    // them one by one.
    static std::string DumpOf(CInstance* inst)
    {
        TextConsole c;
        inst->Dump(c);
        return c.text;
    }

    // Copies the bytes instead of casting the pointer, so the offset needs no particular
    // alignment.
    static int32_t S32At(const IBuffer& b, int offset)
    {
        int32_t v;
        memcpy(&v, b.m_pData + offset, 4);
        return v;
    }

    int m_savedSlots = 0;
};

TEST_F(InstanceSerialise, RecordIs256BytesInFieldOrderThenVariables)
{
    CInstance* inst = Distinct(MakeObject());
    // Distinct sets i_y to 20.25, which is also what i_gravitydir gets as the fifteenth float, 1.5
    // + 15 * 1.25. With another value here, swapping the two would be noticed.
    inst->i_y = 0.125f; // unlike every other number field
    IBuffer b;
    inst->Serialise(&b);
    EXPECT_EQ(S32At(b, 0), inst->i_id);
    EXPECT_EQ(S32At(b, 8), inst->i_objindex);
    EXPECT_EQ(S32At(b, 12), 3) << "sprite";
    // Ten values of 4 bytes come first, which puts the blend at 40.
    EXPECT_EQ((uint32_t)S32At(b, 40), 0xFF00FFu) << "40 bytes of values before the blend";
    EXPECT_EQ(S32At(b, 108), -1) << "box left";
    EXPECT_EQ(S32At(b, 112), 30) << "box right comes second";
    EXPECT_EQ(S32At(b, 116), -2) << "box top";
    EXPECT_EQ(S32At(b, 120), 40) << "box bottom";
    EXPECT_EQ(S32At(b, 136), -1) << "alarm 0";
    EXPECT_EQ(S32At(b, 180), 76) << "alarm 11";
    EXPECT_EQ(S32At(b, 252), 77) << "layer id";
    // The fixed part ends at 256 and the count follows it, so a reader knows how many values to
    // expect before the first one.
    EXPECT_EQ(S32At(b, 256), 4) << "the current variable count";
    // Every field at its place: f32 fields by their value, s32 fields by theirs.
    struct Field {
        int offset;
        bool isFloat;
        double value;
    } fields[] = {
        {4, false, 0},  {16, true, inst->i_imageindex}, {20, true, inst->i_imagespeed},
        {24, true, inst->i_imagescalex}, {28, true, inst->i_imagescaley}, {32, true, inst->i_imageangle},
        {36, true, inst->i_imagealpha}, {44, false, 4}, {48, true, inst->i_depth}, {52, false, 1},
        {56, true, inst->i_x}, {60, true, inst->i_y}, {64, true, inst->i_xstart}, {68, true, inst->i_ystart},
        {72, true, inst->i_xprevious}, {76, true, inst->i_yprevious}, {80, true, inst->i_direction},
        {84, true, inst->i_speed}, {88, true, inst->i_friction}, {92, true, inst->i_gravitydir},
        {96, true, inst->i_gravity}, {100, true, inst->i_hspeed}, {104, true, inst->i_vspeed},
        {124, false, 0}, {128, false, 1}, {132, false, 1}, {184, false, 0}, {188, false, 5},
        {192, true, inst->i_pathposition}, {196, true, inst->i_pathpositionprevious},
        {200, true, inst->i_pathspeed}, {204, true, inst->i_pathscale}, {208, true, inst->i_pathorientation},
        {212, false, 3}, {216, true, inst->i_pathxstart}, {220, true, inst->i_pathystart}, {224, false, 6},
        {228, true, inst->i_timelineprevposition}, {232, true, inst->i_timelineposition},
        {236, true, inst->i_timelinespeed}, {240, false, 1}, {244, false, 1}, {248, false, 1},
    };
    for (const Field& f : fields) {
        // The same four bytes are read both as a float and as an integer, and isFloat picks the
        // one to compare. A double holds either exactly, so plain equality is enough.
        float asFloat;
        memcpy(&asFloat, b.m_pData + f.offset, 4);
        EXPECT_EQ(f.isFloat ? (double)asFloat : (double)S32At(b, f.offset), f.value) << "offset " << f.offset;
    }
    // Four values: 2.5 (12 bytes), two unset slots (4 each), "kept" (4 + 5).
    EXPECT_EQ(b.m_Position, 256 + 4 + 12 + 4 + 4 + 9);
}

TEST_F(InstanceSerialise, RoundTripKeepsEveryField)
{
    int obj = MakeObject();
    CInstance* inst = Distinct(obj);
    IBuffer b;
    inst->Serialise(&b);
    // Writing leaves the position at the end of the record, so it has to go back to the start
    // before reading.
    b.Seek(0, 0);
    // Starts with object -1 and zero values, so whatever matches afterwards came from the record.
    CInstance back(0, 0, 0, -1, false);
    ASSERT_TRUE(back.DeSerialise(&b, true));
    // The reader must stop exactly where the writer did; a field read with the wrong size would
    // leave the two apart.
    EXPECT_EQ(b.m_Position, b.m_UsedSize);
    EXPECT_EQ(DumpOf(&back), DumpOf(inst));
    EXPECT_NE(DumpOf(&back).find("i_timelinerunning\t     = 1\n"), std::string::npos);
    EXPECT_EQ(back.i_object, Object_Data(obj));
    EXPECT_EQ(back.i_imageblend, 0xFF00FFu);
    EXPECT_EQ(back.i_bbox.bottom, 40);
    EXPECT_FALSE(back.i_bboxdirty) << "the stored box is the current one";
    EXPECT_EQ(REAL_RValue(back.InternalGetKZVarRef(0)), 2.5);
    EXPECT_STREQ(back.InternalGetKZVarRef(3)->pRefString->get(), "kept");
    EXPECT_EQ(back.PeekSlotCell(1), nullptr) << "unset slots stay unmade";
    // The original and the copy both stand in the object's list.
    EXPECT_EQ(Object_Data(obj)->m_Instances.m_count, 2);
}

TEST_F(InstanceSerialise, DirtyBoxIsRecomputedAndDeactivatedStaysOffItsObject)
{
    int obj = MakeObject();
    CInstance* inst = m_room.AddInstance(5, 6, obj);
    // A stale box together with the dirty mark: if the record simply copied the field, the left
    // edge would be 0 and not 5, the instance's x.
    inst->i_bbox = {0, 0, 0, 0};
    inst->MarkBBoxDirty();
    // Only the flag is set, so the original remains in its object's list and accounts for the
    // count of 1 at the end.
    inst->i_deactivated = true;
    IBuffer b;
    inst->Serialise(&b);
    EXPECT_EQ(S32At(b, 108), 5) << "a current box is written";
    b.Seek(0, 0);
    CInstance back(0, 0, 0, -1, false);
    ASSERT_TRUE(back.DeSerialise(&b, true));
    EXPECT_TRUE(back.i_deactivated);
    EXPECT_EQ(back.i_object, Object_Data(obj));
    EXPECT_EQ(Object_Data(obj)->m_Instances.m_count, 1) << "a deactivated instance joins no list";
}

TEST_F(InstanceSerialise, VariableCountsThatDifferAreWarnedAndCapped)
{
    CInstance* inst = Distinct(MakeObject());
    IBuffer b;
    // Serialise writes as many values as this global says at the time, here slots 0 and 1; the
    // string in slot 3 stays out of the record.
    g_nInstanceVariables = 2; // saved by an older game with two slots
    inst->Serialise(&b);
    KZRValue marker = Num(99);
    b.Write(eBuffer_S32, &marker);
    g_nInstanceVariables = 4;

    b.Seek(0, 0);
    CInstance back(0, 0, 0, -1, false);
    // Filled before reading, because the record has nothing for this slot and must leave it as it
    // is.
    RV_SetReal(back.InternalGetKZVarRef(3), 8);
    // The warning goes to standard output and not to the error capture, so it has to be caught
    // there.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(back.DeSerialise(&b, false));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "WARNING! game_load variable mismatch - unpredictable results!\n");
    EXPECT_EQ(REAL_RValue(back.InternalGetKZVarRef(0)), 2.5);
    EXPECT_EQ(REAL_RValue(back.InternalGetKZVarRef(3)), 8) << "the new last slot keeps its value";

    // More stored values than the instance has slots: the extra ones are read and dropped.
    IBuffer more;
    g_nInstanceVariables = 4;
    inst->Serialise(&more);
    // A known number right behind the record shows afterwards where reading stopped.
    more.Write(eBuffer_S32, &marker);
    more.Seek(0, 0);
    // Lowered after writing and before the instance is made, so four stored values meet a single
    // slot.
    g_nInstanceVariables = 1;
    CInstance small(0, 0, 0, -1, false);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(small.DeSerialise(&more, false));
    // Ends the capture, which has to be closed; the warning's text was already compared above.
    testing::internal::GetCapturedStdout();
    const RValue* dropped = small.PeekSlotCell(3);
    // Either the slot's cell was not made at all or it is unset; both mean the stored string was
    // dropped.
    EXPECT_TRUE(!dropped || RV_Kind(dropped) == KIND_UNSET);
    KZRValue next;
    more.Read(eBuffer_S32, &next);
    // Reading 99 proves that the three surplus values were read through to their end, the string
    // included.
    EXPECT_EQ(next.val, 99) << "the stream stays in step";
}

TEST_F(InstanceSerialise, TruncatedOrCorruptRecordsFail)
{
    CInstance* inst = Distinct(MakeObject());
    IBuffer whole;
    inst->Serialise(&whole);
    // The whole record has 289 bytes. Cuts below 256 end in the fixed part, 256 and 259 leave the
    // count missing or incomplete, 262 and 270 end inside the first value at 260..271, and 280
    // stops just before the string.
    for (int cut : {0, 3, 100, 255, 256, 259, 262, 270, 280}) {
        // The extra byte keeps the request above zero for a cut of 0, where malloc may return
        // null; the buffer is still told only the cut size.
        uint8_t* block = (uint8_t*)malloc((size_t)cut + 1);
        memcpy(block, whole.m_pData, (size_t)cut);
        Buffer_Standard b(block, cut, eBuffer_Format_Fixed, 1, false);
        CInstance back(0, 0, 0, -1, false);
        EXPECT_FALSE(back.DeSerialise(&b, false)) << cut;
        // The buffer and the instance go out of scope only after this, so the block belongs to the
        // test and neither may touch it again.
        free(block);
    }
    // A variable count larger than the bytes left is refused before anything is read.
    int32_t huge = 0x7fffffff;
    // Offset 256 is the variable count; the rest of the record stays valid, so only the count can
    // be the reason for the failure.
    memcpy(whole.m_pData + 256, &huge, 4);
    whole.Seek(0, 0);
    CInstance back(0, 0, 0, -1, false);
    EXPECT_FALSE(back.DeSerialise(&whole, false));
}

} // namespace
