// The file tests' compiled project.
#include "FileProject.h"

#include "core/Functions.h"
#include "core/StackTrace.h"

#include <gtest/gtest.h>

#include <cstring>

// Supplies a tiny compiled project whose step event runs a callback set by a test.
// FileProject_InitLLVM hands the loader the tables, the loader is expected to put an index into
// each function record, and the callback then reaches built-ins through FileProject_Call. Both
// functions share g_FileFuncs, so a call works only for a name in that table and only after its
// index has been resolved.
std::function<void(CInstance* self)> g_FileProjectStep;

namespace {

// The built-ins the project calls.
SKZFunc g_FileFuncs[] = {
    {"file_bin_open", 0},         {"file_bin_close", 0},        {"file_bin_write_byte", 0},
    {"file_bin_read_byte", 0},    {"file_bin_seek", 0},         {"file_text_open_write", 0},
    {"file_text_write_real", 0},  {"file_text_write_string", 0}, {"file_text_close", 0},
    {"file_text_open_read", 0},   {"file_text_readln", 0},      {"filename_change_ext", 0},
    {"ini_open", 0},              {"ini_write_real", 0},
};
constexpr int FUNC_COUNT = (int)(sizeof g_FileFuncs / sizeof g_FileFuncs[0]);

void qsl_Object_Step(CInstance* self, CInstance*)
{
    SKZStackTrace trace("qsl_Object_Step", 1);
    if (g_FileProjectStep)
        g_FileProjectStep(self);
}

SKZVar* g_Vars[] = {nullptr};
SKZFunc* g_Funcs[FUNC_COUNT + 1];
SCodeBinding g_QSLFuncs[] = {{"qsl_Object_Step", qsl_Object_Step}};

} // namespace

void FileProject_InitLLVM(SLLVMVars* vars)
{
    // Index -1 means unresolved, which FileProject_Call rejects. Resetting it here keeps an index
    // from an earlier load from being taken for a current one.
    for (int i = 0; i < FUNC_COUNT; ++i) {
        g_FileFuncs[i].index = -1;
        g_Funcs[i] = &g_FileFuncs[i];
    }
    // The null entry ends the list, which is why g_Funcs has one slot more than FUNC_COUNT.
    g_Funcs[FUNC_COUNT] = nullptr;
    vars->pWAD = nullptr;
    vars->nWADLength = 0;
    vars->nGlobalVariables = 0;
    vars->nInstanceVariables = 0;
    vars->nCodeCount = 1;
    vars->ppVars = g_Vars;
    vars->ppFuncs = g_Funcs;
    vars->pQSLFuncs = g_QSLFuncs;
    vars->ppStackTrace = &SKZStackTrace::s_pStart;
}

KZRValue FileProject_Call(CInstance* self, const char* name, const std::vector<KZRValue>& args)
{
    KZRValue result;
    const SKZFunc* f = nullptr;
    for (const SKZFunc& candidate : g_FileFuncs)
        f = strcmp(candidate.pName, name) == 0 ? &candidate : f;
    if (!f || f->index < 0) {
        ADD_FAILURE() << name << " is not a resolved function of the project";
        return result;
    }
    // The list holds pointers into copies, so copies must be complete before the first address is
    // taken and must not grow afterwards.
    std::vector<KZRValue> copies(args);
    std::vector<KZRValue*> list;
    for (KZRValue& v : copies)
        list.push_back(&v);
    KZQSL_CallLegacyFunction(self, self, result, (int)list.size(), f->index, list.data());
    return result;
}
