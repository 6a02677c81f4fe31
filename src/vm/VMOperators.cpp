// The break word.

#include "vm/VMHandlers.h"

// TODO(bytecode debugging): breakpoints, single steps and the array-index check of break words.
VM_HANDLER(DoBreak) { return sp; }
