// The compiled shape-editor project as the runner sees it: the binding record it fills.
#pragma once

struct SLLVMVars;

// Fills the binding record: slot counts, the code count and the variable, function and
// compiled-code tables.
void InitLLVM(SLLVMVars* vars);
