// A bare interpreter stack for the computing instructions' tests: typed operands pushed as
// the compiler would push them, one instruction word run through the handler table, and the
// result slot read back by its expected type.
#pragma once

#include "core/Errors.h"
#include "core/KZRValue.h"
#include "vm/VMHandlers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace ops {

// An operand: a raw slot of an eVM_Type, or a variable slot holding a value.
struct SArg {
    int type;
    uint32_t kind;       // variables: the value's kind
    double d;            // doubles, floats, numbers and bools
    int64_t l;           // integers
    const char* s;       // strings
    const RValue* value; // variables: a counted copy of this value
};
inline SArg D(double d) { return {eVMT_Double, 0, d, 0, nullptr, nullptr}; }
inline SArg F(float f) { return {eVMT_Float, 0, f, 0, nullptr, nullptr}; }
inline SArg I(int32_t i) { return {eVMT_Int, 0, 0, i, nullptr, nullptr}; }
inline SArg L(int64_t l) { return {eVMT_Long, 0, 0, l, nullptr, nullptr}; }
inline SArg B(int b) { return {eVMT_Bool, 0, 0, b, nullptr, nullptr}; }
inline SArg S(const char* s) { return {eVMT_String, 0, 0, 0, s, nullptr}; }
inline SArg U() { return {eVMT_Undefined, 0, 0, 0, nullptr, nullptr}; }
inline SArg VD(double d) { return {eVMT_Variable, KIND_NUMBER, d, 0, nullptr, nullptr}; }
inline SArg VB(double d) { return {eVMT_Variable, KIND_BOOL, d, 0, nullptr, nullptr}; }
inline SArg VI(int32_t i) { return {eVMT_Variable, KIND_INT32, 0, i, nullptr, nullptr}; }
inline SArg VL(int64_t l) { return {eVMT_Variable, KIND_INT64, 0, l, nullptr, nullptr}; }
inline SArg VS(const char* s) { return {eVMT_Variable, KIND_STRING, 0, 0, s, nullptr}; }
inline SArg VK(uint32_t kind) { return {eVMT_Variable, kind, 0, 0, nullptr, nullptr}; }
inline SArg VA(const RValue* v) { return {eVMT_Variable, v->kind, 0, 0, nullptr, v}; }

// An expected result: a slot of an eVM_Type (variables with their kind), or an error text.
struct SWant {
    int type;
    uint32_t kind;
    double d;
    int64_t l;
    const char* s;
    const char* error;
    bool bits; // compare the double's bit pattern with l
};
inline SWant WD(double d) { return {eVMT_Double, 0, d, 0, nullptr, nullptr, false}; }
inline SWant WF(float f) { return {eVMT_Float, 0, f, 0, nullptr, nullptr, false}; }
inline SWant WI(int32_t i) { return {eVMT_Int, 0, 0, i, nullptr, nullptr, false}; }
inline SWant WL(int64_t l) { return {eVMT_Long, 0, 0, l, nullptr, nullptr, false}; }
inline SWant WB(int b) { return {eVMT_Bool, 0, 0, b, nullptr, nullptr, false}; }
inline SWant WS(const char* s) { return {eVMT_String, 0, 0, 0, s, nullptr, false}; }
inline SWant WV(uint32_t kind, double d) { return {eVMT_Variable, kind, d, 0, nullptr, nullptr, false}; }
inline SWant WVI(uint32_t kind, int64_t l) { return {eVMT_Variable, kind, 0, l, nullptr, nullptr, false}; }
inline SWant WVS(const char* s) { return {eVMT_Variable, KIND_STRING, 0, 0, s, nullptr, false}; }
inline SWant WVBits(uint64_t bits) { return {eVMT_Variable, KIND_NUMBER, 0, (int64_t)bits, nullptr, nullptr, true}; }
inline SWant Err(const char* text) { return {-1, 0, 0, 0, nullptr, text, false}; }

// An instruction word: opcode, left (second) and right (first) types, the mode nibble.
constexpr uint32_t Word(int opcode, int left, int right, int mode = 0, uint32_t extra = 0)
{
    return (uint32_t)opcode << 24 | (uint32_t)left << 20 | (uint32_t)right << 16 | (uint32_t)mode << 8 | extra;
}

inline uint64_t BitsOf(double d)
{
    uint64_t b;
    memcpy(&b, &d, sizeof b);
    return b;
}

class COperatorStack {
public:
    COperatorStack()
    {
        exec.pStack = m_block;
        exec.stackSize = sizeof m_block;
        exec.pStackStart = m_block + sizeof m_block;
        exec.codeSize = 4;
        exec.pName = "operators";
        sp = exec.pStackStart;
    }
    void Push(const SArg& a)
    {
        switch (a.type) {
        case eVMT_Double:
            Put(a.d);
            break;
        case eVMT_Float:
            Put((float)a.d);
            break;
        case eVMT_Int:
        case eVMT_Bool:
            Put((int32_t)a.l);
            break;
        case eVMT_Long:
            Put(a.l);
            break;
        case eVMT_String:
            Put(VM_NewString(a.s));
            break;
        case eVMT_Variable: {
            RValue v;
            RV_Clear(&v);
            if (a.value)
                COPY_RValue(&v, a.value);
            else if (a.kind == KIND_STRING)
                KZCreateString(&v, a.s);
            else if (a.kind == KIND_INT32)
                RV_SetInt32(&v, (int32_t)a.l);
            else if (a.kind == KIND_INT64)
                RV_SetInt64(&v, a.l);
            else if (a.kind == KIND_NUMBER || a.kind == KIND_BOOL)
                v.val = a.d;
            v.kind = a.kind;
            sp -= sizeof v;
            VM_StoreValue(sp, &v);
            break;
        }
        default:
            break;
        }
    }
    // Runs one word through the handler table.
    uint8_t* Run(uint32_t op) { return g_instructions[VM_Opcode(op)](op, sp, nullptr, &exec); }

    VMExec exec{};
    uint8_t* sp;

private:
    template <class T>
    void Put(const T& v)
    {
        sp -= sizeof v;
        VM_Store(sp, v);
    }
    alignas(16) uint8_t m_block[512];
};

inline int SlotSize(int type) { return type == eVMT_Variable ? 16 : type == eVMT_Double || type == eVMT_Long || type == eVMT_String ? 8 : 4; }

// Pushes the operands (left first), runs op and checks the result slot (which must end where
// the operands ended) or the error.
inline void Expect(const std::string& what, uint32_t op, const std::vector<SArg>& args, const SWant& want)
{
    KZErrorCapture errors;
    COperatorStack st;
    for (const SArg& a : args)
        st.Push(a);
    uint8_t* p = st.Run(op);
    if (want.error) {
        EXPECT_THAT(errors.Text(), testing::HasSubstr(want.error)) << what;
        return;
    }
    ASSERT_EQ(errors.Count(), 0) << what << ": " << errors.Text();
    ASSERT_EQ(p + SlotSize(want.type), st.exec.pStackStart) << what << ": the result's slot";
    switch (want.type) {
    case eVMT_Double:
        EXPECT_EQ(VM_Load<double>(p), want.d) << what;
        break;
    case eVMT_Float:
        EXPECT_EQ(VM_Load<float>(p), (float)want.d) << what;
        break;
    case eVMT_Int:
    case eVMT_Bool:
        EXPECT_EQ(VM_Load<int32_t>(p), (int32_t)want.l) << what;
        break;
    case eVMT_Long:
        EXPECT_EQ(VM_Load<int64_t>(p), want.l) << what;
        break;
    case eVMT_String: {
        RefString* s = VM_Load<RefString*>(p);
        ASSERT_NE(s, nullptr) << what;
        EXPECT_STREQ(s->m_thing ? s->m_thing : "", want.s) << what;
        EXPECT_EQ(s->m_refCount, 1) << what;
        s->dec();
        break;
    }
    default: {
        RValue v;
        VM_LoadValue(&v, p);
        EXPECT_EQ(v.kind, want.kind) << what;
        EXPECT_EQ(v.flags, 0) << what;
        if (want.bits)
            EXPECT_EQ(BitsOf(v.val), (uint64_t)want.l) << what;
        else if (want.kind == KIND_STRING)
            EXPECT_STREQ(RV_Text(&v), want.s) << what;
        else if (want.kind == KIND_INT32)
            EXPECT_EQ(v.v32, (int32_t)want.l) << what;
        else if (want.kind == KIND_INT64)
            EXPECT_EQ(v.v64, want.l) << what;
        else
            EXPECT_EQ(v.val, want.d) << what;
        FREE_RValue(&v);
        break;
    }
    }
}

} // namespace ops
