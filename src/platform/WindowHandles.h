// The OpenGL view's window-system handles, as the window_handle and window_device script
// functions hand them out.
#pragma once

// The application's main window (null before it exists).
void* GetWindow();
// The view's OpenGL context (null before it exists).
void* GetOglContext();
