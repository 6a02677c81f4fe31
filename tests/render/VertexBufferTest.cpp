// Vertex buffers through their script functions on the recording OpenGL: the checking writers
// (any element order, refusals), the stored values, the split of large submits, frozen buffers,
// buffers made from byte buffers, and the release writers kept inside their buffers.
#include "render/VertexBuffer.h"

#include "containers/BufferTable.h"
#include "core/GameFlags.h"
#include "gameloop/StartUp.h"
#include "render/FakeGLTest.h"
#include "render/RenderCalls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Fixture that drives vertex buffers by the names of their script functions. Call returns the
// function's result, and Refusal its error text, which is empty when the call was accepted.
class VertexBuffers : public FakeGLTest {
protected:
    void SetUp() override
    {
        FakeGLTest::SetUp();
        InitBufferVertexFunctions();
        InitVertexFormats();
    }
    void TearDown() override
    {
        // Visits each slot of the table, also those a test has deleted already, so
        // FreeBufferVertex has to accept an empty slot. The formats are cleared only after the
        // buffers that use them.
        for (int i = 0; i < g_VertexBufferCount; ++i)
            FreeBufferVertex(i);
        for (int id : m_byteBuffers)
            FreeIBuffer(id);
        ClearVertexFormats();
        FINALIZE_Code_Function();
        FakeGLTest::TearDown();
    }

    // A format of the elements the add functions give, in order; its id.
    static int Format(std::initializer_list<const char*> adds)
    {
        // The format is built between begin and end, and the order of the add calls is the order
        // of the elements in memory.
        Call("vertex_format_begin", {});
        for (const char* add : adds)
            Call(add, {});
        return (int)Call("vertex_format_end", {}).val;
    }
    // A new buffer of the capacity (vertex_create_buffer_ext) begun with the format.
    static int Begun(int format, int size = 256)
    {
        const int vb = (int)Call("vertex_create_buffer_ext", {Num(size)}).val;
        // EXPECT and not ASSERT, since GoogleTest's ASSERT macros can't be used in a function that
        // returns a value.
        EXPECT_EQ(Refusal("vertex_begin", {Num(vb), Num(format)}), "");
        return vb;
    }
    // The bytes written so far (up to the write offset).
    static std::vector<uint8_t> Bytes(int vb)
    {
        // An index without a buffer and a buffer without data, such as a frozen one, both give an
        // empty vector.
        const Buffer_Vertex* b = GetBufferVertex(vb);
        return b && b->m_pData ? std::vector<uint8_t>(b->m_pData, b->m_pData + b->m_WriteOffset) : std::vector<uint8_t>();
    }
    // A byte buffer of count bytes 0, 1, 2, ... (all of them used).
    int ByteBuffer(int count)
    {
        const int id = CreateBuffer(count, eBuffer_Format_Fixed, 1);
        std::vector<uint8_t> bytes((size_t)count);
        // Wraps after 255, so byte 300 holds 44.
        for (int i = 0; i < count; ++i)
            bytes[i] = (uint8_t)i;
        // Goes through Write rather than just creating the buffer, so the bytes count as used.
        GetIBuffer(id)->Write(bytes.data(), count, 1);
        m_byteBuffers.push_back(id);
        return id;
    }

    // Byte buffers to free in TearDown. Vertex buffers need no such list, as they are found
    // through their table.
    std::vector<int> m_byteBuffers;
};

// The values as four bytes each, low byte first. They must all have one type, or the braced list
// doesn't compile; hence the u suffixes at the calls.
template <class... T>
std::vector<uint8_t> LittleEndian(T... values)
{
    std::vector<uint8_t> out;
    for (uint32_t word : {values...})
        for (int i = 0; i < 4; ++i)
            out.push_back((uint8_t)(word >> (8 * i)));
    return out;
}

// The bit pattern of the float, so stored values can be compared exactly; 1.0f gives 0x3F800000.
uint32_t Bits(float f)
{
    uint32_t u;
    memcpy(&u, &f, 4);
    return u;
}

// Plus and minus 4294967296 become 0 when cut to 32 bits and would then pass as a request for the
// smallest buffer, so the size has to be checked before it is narrowed.
TEST_F(VertexBuffers, NegativeAndOver32BitSizesAreRefused)
{
    const int before = g_VertexBufferCount;
    for (double size : {-1.0, -4294967296.0, 4294967296.0}) {
        // A new capture for each size, so the message of an earlier one can't satisfy the check.
        KZErrorCapture errors;
        EXPECT_EQ(Call("vertex_create_buffer_ext", {Num(size)}).val, -1.0) << size;
        EXPECT_TRUE(Says(errors.Text(), "vertex_create_buffer_ext: Illegal size")) << size;
    }
    EXPECT_EQ(g_VertexBufferCount, before) << "no buffer made";
    const int vb = (int)Call("vertex_create_buffer_ext", {Num(0)}).val;
    EXPECT_EQ(Call("vertex_get_buffer_size", {Num(vb)}).val, 256) << "0 still gives the smallest buffer";
}

// In debug mode each writer looks up its element in the format and stores the value at that place.
// A vertex counts once all its elements are there.
TEST_F(VertexBuffers, DebugWritersFillElementsInAnyOrder)
{
    const int format = Format({"vertex_format_add_position", "vertex_format_add_colour", "vertex_format_add_texcoord"});
    const int vb = (int)Call("vertex_create_buffer_ext", {Num(10)}).val;
    EXPECT_EQ(Call("vertex_get_buffer_size", {Num(vb)}).val, 256);
    Call("vertex_begin", {Num(vb), Num(format)});
    // The texture coordinates come last in the format but are written first.
    Call("vertex_texcoord", {Num(vb), Num(0.5), Num(0.25)});
    Call("vertex_position", {Num(vb), Num(1), Num(2)});
    EXPECT_EQ(Call("vertex_get_number", {Num(vb)}).val, 0) << "the vertex is not complete yet";
    // Alpha 0.5 is 127.5 of 255, cut to 127 or 0x7F.
    Call("vertex_colour", {Num(vb), Num(255), Num(0.5)});
    EXPECT_EQ(Call("vertex_get_number", {Num(vb)}).val, 1);
    // Five words in the order of the format, not of the calls: position at byte 0, colour at 8,
    // texture coordinates at 12.
    EXPECT_EQ(Bytes(vb), LittleEndian(Bits(1), Bits(2), 0x7F0000FFu, Bits(0.5f), Bits(0.25f)));

    // Starts a second vertex and leaves it incomplete for the refusals that follow.
    Call("vertex_position", {Num(vb), Num(3), Num(4)});
    EXPECT_TRUE(Says(Refusal("vertex_position", {Num(vb), Num(5), Num(6)}),
                     "VERTEX BUILDER: element already written, must write the whole vertex first\n\n"));
    EXPECT_TRUE(Says(Refusal("vertex_end", {Num(vb)}), "vertex_end: Must finish writing vertex before end."));
    EXPECT_TRUE(Says(Refusal("vertex_normal", {Num(vb), Num(0), Num(0), Num(1)}),
                     "VERTEX BUILDER: Vertex format does not contain selected type.\n\n"));
    EXPECT_TRUE(Says(Refusal("vertex_position", {Num(vb), Num(1)}), "VERTEX BUILDER: Illegal argument count"));
    EXPECT_TRUE(Says(Refusal("vertex_position", {Num(vb + 1), Num(1), Num(2)}),
                     "VERTEX BUILDER: Illegal vertex buffer specified."));
    // The refused calls left the open vertex as it was, so colour and texture coordinates still
    // complete it together with the position (3, 4).
    Call("vertex_colour", {Num(vb), Num(0), Num(1)});
    Call("vertex_texcoord", {Num(vb), Num(0), Num(0)});
    EXPECT_EQ(Refusal("vertex_end", {Num(vb)}), "");
    EXPECT_EQ(Call("vertex_get_number", {Num(vb)}).val, 2);
    // vertex_end closed the buffer, so writing needs a new vertex_begin.
    EXPECT_TRUE(Says(Refusal("vertex_position", {Num(vb), Num(1), Num(2)}),
                     "VERTEX BUILDER: Must use vertex_begin() before writing to buffer"));

    // A format deleted while a buffer is built.
    const int gone = Format({"vertex_format_add_position"});
    Call("vertex_begin", {Num(vb), Num(gone)});
    // The buffer keeps no usable format of its own: the deletion is noticed at the next write, not
    // only at the end.
    Call("vertex_format_delete", {Num(gone)});
    EXPECT_TRUE(Says(Refusal("vertex_position", {Num(vb), Num(1), Num(2)}), "VERTEX BUILDER: vertex format invalid\n\n"));
}

// vertex_colour keeps the low 24 bits of the colour and puts alpha above them, so the 0x12 of
// 0x12345678 is dropped. Alpha is held to 0 to 1: 1.5 gives 0xFF and -1 gives 0. vertex_argb keeps
// its top byte and swaps the lowest and third, so 0x01020304 becomes 0x01040302.
TEST_F(VertexBuffers, ColourWritersStoreRedInTheLowByte)
{
    const int vb = Begun(Format({"vertex_format_add_colour"}));
    struct Case {
        const char* function;
        std::vector<KZRValue> values;
        uint32_t stored;
    } cases[] = {
        {"vertex_colour", {Num(255), Num(0.5)}, 0x7F0000FF},
        {"vertex_color", {Num(255), Num(1.5)}, 0xFF0000FF},
        {"vertex_colour", {Num(0x12345678), Num(-1)}, 0x00345678},
        {"vertex_argb", {Num(0x80FF0000u)}, 0x800000FF},
        {"vertex_argb", {Num(0x01020304u)}, 0x01040302},
    };
    std::vector<uint8_t> expected;
    for (const Case& c : cases) {
        // All cases write to the same buffer, where one colour is a whole vertex, so the expected
        // bytes grow along with it.
        std::vector<KZRValue> args = {Num(vb)};
        args.insert(args.end(), c.values.begin(), c.values.end());
        Call(c.function, args);
        const std::vector<uint8_t> word = LittleEndian(c.stored);
        expected.insert(expected.end(), word.begin(), word.end());
    }
    EXPECT_EQ(Bytes(vb), expected);
}

TEST_F(VertexBuffers, LargeListsAreDrawnInWholePrimitivesAndStripsNotAtAll)
{
    const int format = Format({"vertex_format_add_position_3d", "vertex_format_add_normal", "vertex_format_add_colour",
                               "vertex_format_add_texcoord"});
    // 12 + 12 + 4 + 8 bytes. Asserted because the byte buffer below is sized for exactly 20000
    // such vertices.
    ASSERT_EQ(GetVertexFormat(format)->m_Stride, 36);
    const int vb = (int)Call("vertex_create_buffer_from_buffer", {Num(ByteBuffer(20000 * 36)), Num(format)}).val;
    ASSERT_EQ(Call("vertex_get_number", {Num(vb)}).val, 20000);

    // A piece must not end inside a primitive. Triangles are cut at 16383 = 3 * 5461 and lines at
    // 16384, an even number; the second piece takes what is left of the 20000. A strip can't be
    // cut this way without losing the triangles across the cut, so nothing of it is drawn.
    struct Case {
        int kind;
        std::vector<int> draws;
    } cases[] = {
        {ePrim_TriangleList, {16383, 3617}},
        {ePrim_TriangleStrip, {}},
        {ePrim_LineList, {16384, 3616}},
    };
    for (const Case& c : cases) {
        // Accepted without an error for the strip too, although it draws nothing.
        EXPECT_EQ(Refusal("vertex_submit", {Num(vb), Num(c.kind), Num(-1)}), "");
        Graphics::Flush();
        std::vector<int> counts;
        for (const FakeGL::Draw& d : gl.draws)
            counts.push_back(d.count);
        EXPECT_EQ(counts, c.draws) << "kind " << c.kind;
        // The draws of this kind must not be counted for the next.
        gl.Clear();
    }
}

TEST_F(VertexBuffers, FrozenBuffersTakeNoMoreWritesAndDrawFromTheirBufferObject)
{
    const int format = Format({"vertex_format_add_position", "vertex_format_add_colour"});
    const int vb = Begun(format);
    for (int i = 0; i < 3; ++i) {
        Call("vertex_position", {Num(vb), Num(i), Num(0)});
        Call("vertex_colour", {Num(vb), Num(255), Num(1)});
    }
    // All three vertices are complete, but freezing still requires vertex_end first.
    EXPECT_TRUE(Says(Refusal("vertex_freeze", {Num(vb)}), "vertex_freeze: must end the vertex builder first"));
    Call("vertex_end", {Num(vb)});
    EXPECT_EQ(Refusal("vertex_freeze", {Num(vb)}), "");
    EXPECT_EQ(GetBufferVertex(vb)->m_pData, nullptr) << "a frozen buffer keeps no copy of its bytes";
    EXPECT_EQ(gl.Count("BufferData(34962,36,*"), 1) << "three vertices of 12 bytes go up";

    // Once frozen, the buffer can be neither begun nor frozen again.
    EXPECT_TRUE(Says(Refusal("vertex_begin", {Num(vb), Num(format)}), "vertex_begin: Illegal vertex buffer specified."));
    EXPECT_TRUE(Says(Refusal("vertex_submit", {Num(vb), Num(ePrim_TriangleFan), Num(-1)}),
                     "vertex_submit: Primitive type error."));
    EXPECT_TRUE(Says(Refusal("vertex_freeze", {Num(vb)}), "vertex_freeze: Illegal vertex buffer specified."));
    // The vertex count outlives the bytes it was counted from.
    EXPECT_EQ(Call("vertex_get_number", {Num(vb)}).val, 3);

    // The recording OpenGL hands out no buffer names: the buffer object counts as lost, and with
    // no bytes left to upload the buffer draws nothing.
    gl.Clear();
    // The lost buffer object is no script error: the submit succeeds and draws nothing, and m_pVB
    // is null afterwards.
    EXPECT_EQ(Refusal("vertex_submit", {Num(vb), Num(ePrim_TriangleList), Num(-1)}), "");
    Graphics::Flush();
    EXPECT_EQ(gl.Count("DrawArrays"), 0);
    EXPECT_EQ(GetBufferVertex(vb)->m_pVB, nullptr);

    EXPECT_EQ(Refusal("vertex_delete_buffer", {Num(vb)}), "");
    // The index is empty after the first deletion, so a second one is reported, as is the size
    // query below.
    EXPECT_TRUE(Says(Refusal("vertex_delete_buffer", {Num(vb)}), "vertex_delete_buffer: Invalid vertex buffer specified"));
    KZErrorCapture errors;
    EXPECT_EQ(Call("vertex_get_buffer_size", {Num(vb)}).val, -1);
    EXPECT_TRUE(Says(errors.Text(), "Vertex Buffer index is out of range"));
}

TEST_F(VertexBuffers, BuffersMadeFromByteBuffersCopyWhatTheyCover)
{
    // 8 + 4 + 8 = 20 bytes a vertex, so the 100 bytes hold five. The buffer still gets the
    // smallest size of 256.
    const int format = Format({"vertex_format_add_position", "vertex_format_add_colour", "vertex_format_add_texcoord"});
    const int empty = Format({});
    const int bytes = ByteBuffer(100);
    const int vb = (int)Call("vertex_create_buffer_from_buffer", {Num(bytes), Num(format)}).val;
    EXPECT_EQ(Call("vertex_get_buffer_size", {Num(vb)}).val, 256);
    EXPECT_EQ(Call("vertex_get_number", {Num(vb)}).val, 5);
    EXPECT_EQ(Bytes(vb)[99], 99);
    // The stride is 0 here, so the number of vertices can't come from a plain division by it.
    const int none = (int)Call("vertex_create_buffer_from_buffer", {Num(bytes), Num(empty)}).val;
    EXPECT_EQ(Call("vertex_get_number", {Num(none)}).val, 0) << "a format without elements gives no vertices";

    // Two vertices from byte 90: ten bytes of the buffer, then zeros.
    const int tail = (int)Call("vertex_create_buffer_from_buffer_ext", {Num(bytes), Num(format), Num(90), Num(2)}).val;
    EXPECT_EQ(Call("vertex_get_buffer_size", {Num(tail)}).val, 40);
    std::vector<uint8_t> expected(40, 0);
    for (int i = 0; i < 10; ++i)
        expected[i] = (uint8_t)(90 + i);
    EXPECT_EQ(Bytes(tail), expected);

    // 200000000 vertices of 20 bytes are 4,000,000,000 bytes, more than a signed 32-bit size can
    // hold, so the size must not wrap to something small. The last case leaves out the vertex
    // count.
    struct Case {
        std::vector<KZRValue> args;
        const char* message;
    } cases[] = {
        {{Num(bytes), Num(format), Num(-4), Num(1)}, "offset and vertex count must not be negative"},
        {{Num(bytes), Num(format), Num(0), Num(-1)}, "offset and vertex count must not be negative"},
        {{Num(bytes), Num(format), Num(0), Num(200000000)}, "vertex_create_buffer_from_buffer_ext: could not create"},
        {{Num(bytes + 7), Num(format), Num(0), Num(1)}, "specified buffer doesn't exists"},
        {{Num(bytes), Num(format + 99), Num(0), Num(1)}, "specified vertex format doesn't exist"},
        {{Num(bytes), Num(format), Num(0)}, "vertex_create_buffer_from_buffer_ext: Illegal argument count"},
    };
    for (const Case& c : cases) {
        KZErrorCapture errors;
        EXPECT_EQ(Call("vertex_create_buffer_from_buffer_ext", c.args).val, -1) << c.message;
        EXPECT_TRUE(Says(errors.Text(), c.message)) << c.message << " / " << errors.Text();
    }
}

TEST_F(VertexBuffers, ReleaseWritersAppendInCallOrderAndStayInsideTheBuffer)
{
    // From here on the release writers run. They append without looking at the format and report
    // nothing, so the test checks what ends up in the buffers.
    SetDebugMode(false);
    const int vb = Begun(Format({"vertex_format_add_position", "vertex_format_add_colour"}));
    Call("vertex_colour", {Num(vb + 1), Num(255), Num(1)}); // a free slot
    Call("vertex_colour", {Num(vb), Num(255), Num(1)});
    Call("vertex_position", {Num(vb), Num(1), Num(2)});
    EXPECT_EQ(Bytes(vb), LittleEndian(0xFF0000FFu, Bits(1), Bits(2))) << "no element lookup: call order";
    // Two values were written and the format has two elements, so one vertex is counted.
    EXPECT_EQ(GetBufferVertex(vb)->m_NumVerts, 1);

    // Values wider than the format's elements: the data grows for what is written.
    for (int i = 0; i < 40; ++i)
        Call("vertex_float4", {Num(vb), Num(i), Num(i), Num(i), Num(i)});
    // The 40 values take 640 bytes on top of the first 12, well past the 256 the buffer began
    // with.
    const Buffer_Vertex* b = GetBufferVertex(vb);
    EXPECT_EQ(b->m_WriteOffset, 12u + 40 * 16);
    EXPECT_GE(b->m_Capacity, b->m_WriteOffset);
    // Vertices are counted by writes, not bytes: 40 writes at two elements a vertex add 20 to the
    // first one. These 21 vertices of 12 bytes need 252 of the 652 bytes written, so the submit
    // reads inside the data.
    EXPECT_EQ(b->m_NumVerts, 21);
    Call("vertex_end", {Num(vb)});
    EXPECT_EQ(Refusal("vertex_submit", {Num(vb), Num(ePrim_TriangleList), Num(-1)}), "");
    Graphics::Flush();

    // A freed buffer, an index past the table and a buffer never begun take nothing.
    const int other = (int)Call("vertex_create_buffer", {}).val;
    Call("vertex_delete_buffer", {Num(other)});
    const int idle = (int)Call("vertex_create_buffer", {}).val;
    // Nothing is reported for these in release mode; the writers must notice the bad index or the
    // missing data themselves before they store.
    for (int index : {other, 100000, -1, idle})
        Call("vertex_position", {Num(index), Num(1), Num(2)});
    EXPECT_EQ(Bytes(idle), std::vector<uint8_t>());
    Call("vertex_freeze", {Num(vb)});
    // Freezing released the bytes, and a late write must not bring them back.
    Call("vertex_position", {Num(vb), Num(1), Num(2)});
    EXPECT_EQ(GetBufferVertex(vb)->m_pData, nullptr);

    // With the checks on again, the same write to the buffer never begun is reported instead of
    // ignored.
    SetDebugMode(true);
    EXPECT_TRUE(Says(Refusal("vertex_position", {Num(idle), Num(1), Num(2)}),
                     "VERTEX BUILDER: Must use vertex_begin() before writing to buffer"));
}

} // namespace
