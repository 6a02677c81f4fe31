// The bytecode interpreter: runs the bytecode of a code block in bytecode mode.
// TODO(bytecode interpreter): placeholder until the interpreter exists: Exec reports that bytecode cannot
// run in this build.
#pragma once

#include <cstdint>

class CCode;
class CInstance;
class KZObjectBase;
struct RValue;

// A block of bytecode: its size in bytes, the counts of locals and arguments it uses and the
// bytes (inside the loaded data file; not owned).
struct VMBuffer {
    int32_t m_size = 0;
    int32_t m_numLocalVarsUsed = 0;
    int32_t m_numArguments = 0;
    const uint8_t* m_pBuffer = nullptr;
};

// "-trace": bytecode trace; "-oldexec" clears g_fVMUse.
extern bool g_fVMTrace;
extern bool g_fVMUse;

// Operand bytes of a bytecode instruction's type: 8, 4, 4, 8, 4, 4, 4 for 0..6; 0 otherwise.
int ParamSize(int type);

namespace VM {

// Start-up and shutdown of the interpreter.
void Init();
void Quit();

// Runs the bytecode of code on self and other into result, with an optional locals object
// and arguments. This build runs native code only: it reports that and returns false.
bool Exec(CCode* code, CInstance* self, CInstance* other, RValue* result, KZObjectBase* locals, int localsCount,
          RValue* args, int arg, int argCount);

} // namespace VM
