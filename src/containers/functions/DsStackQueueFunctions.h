// The ds_stack_* and ds_queue_* script functions, and the direct stack entries of compiled code.
#pragma once

#include "core/KZRValue.h"
#include "core/RValue.h"

#include <cstdint>

// Registers the 11 stack functions with Function_Add.
void InitDsStackFunctions();
// Registers the 12 queue functions with Function_Add.
void InitDsQueueFunctions();

// ds_stack_create for compiled code: the new id.
int32_t KZQSL_ds_stack_create();
// ds_stack_push for compiled code: args[0] is the id, args[1] .. args[argc - 1] are pushed.
void KZQSL_ds_stack_push(int32_t argc, KZRValue** args);
// ds_stack_pop for compiled code: the removed value for the caller to copy before the stack
// changes again; null when the stack is empty or the id is invalid (after the id message).
RValue* KZQSL_ds_stack_pop(int32_t id);
