// The buffer functions on surfaces and vertex buffers (buffer_get_surface, buffer_set_surface,
// buffer_create_from_vertex_buffer(_ext), buffer_copy_from_vertex_buffer), which the buffer
// family registers in their places without a function.
#pragma once

// Fills in their places in the buffer family (a completion of InitBufferFunctions).
void InitBufferSurfaceFunctions();
