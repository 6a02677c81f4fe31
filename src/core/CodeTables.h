// The code tables: the code modes, the binding record the compiled project hands over at load
// (its compiled-function table above all), and the tables the data file loader keeps for code
// blocks and scripts. Shared by the runner and the compiled project.
#pragma once

#include <cstdint>

class CInstance;
struct KZRValue;
struct SKZStackTrace;

// Native-code mode (every code block is a compiled function), the mode of this build.
extern bool g_fKZC;
// Bytecode mode.
extern bool g_fCompiledToVM;

// A compiled event or creation code.
typedef void (*PFUNC_KZCEvent)(CInstance* self, CInstance* other);
// A compiled script: fills result and returns it.
typedef KZRValue& (*PFUNC_KZCScript)(CInstance* self, CInstance* other, KZRValue& result, int argc, KZRValue** args);

// One entry of the project's code table: the function's name and the function (scripts are
// stored cast to the event type and called as PFUNC_KZCScript).
struct SCodeBinding {
    const char* name;
    PFUNC_KZCEvent function;
};

// An entry of the project's variable table: the name and the id the loader resolves.
struct SKZVar {
    const char* pName;
    int id;
};
// An entry of the project's function table: the name and the call index the loader resolves.
struct SKZFunc {
    const char* pName;
    int index;
};

// The binding record, filled by the project's InitLLVM.
struct SLLVMVars {
    const uint8_t* pWAD;       // a data file linked into the executable; null in this program
    int nWADLength;
    int nGlobalVariables;      // global variable slots the compiled code uses
    int nInstanceVariables;    // instance variable slots
    int nCodeCount;            // entries of pQSLFuncs
    SKZVar** ppVars;           // null-terminated
    SKZFunc** ppFuncs;         // null-terminated
    SCodeBinding* pQSLFuncs;   // g_QSLFuncs: every compiled event, script and creation code
    SKZStackTrace** ppStackTrace;
};

// One sub-function of the code chunk: it becomes a script after those of the script chunk.
struct SSubFunction {
    const char* pName;
    int32_t codeIndex;
    int32_t argInfo;
};

// The binding record of the compiled project (null without one).
extern SLLVMVars* g_pLLVMVars;
// Code entries: their number and, in bytecode mode, the file offsets of their records.
extern int g_nKZCode;
extern const int32_t* g_ppKZCode;
// The sub-functions of the code chunk.
extern int g_numSubFunctions;
extern const SSubFunction* g_pSubFunctions;
// The global initialisers: their number and their code indexes (read from the data file).
extern int g_numGlobalScripts;
extern const int32_t* g_pGlobalScripts;

// The entry of the compiled-function table for a code index, null outside the table.
SCodeBinding* Code_GetBinding(int codeIndex);
// Word i of a table of 32-bit words that may lie unaligned in the data file.
int32_t Code_TableWord(const int32_t* table, int i);
