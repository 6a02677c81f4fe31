// The asynchronous buffer functions (buffer_save_async, buffer_load_async and the group
// functions), which the buffer family registers in their places without a function.
#pragma once

// Fills in their places in the buffer family (a completion of InitBufferFunctions).
void InitBufferAsyncFunctions();
