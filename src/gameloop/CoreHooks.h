// What the core and the containers need from the layers above them, installed in one place at
// start-up: the error report's context, bytecode, resource names, extension functions, the
// collector's room roots, the object model, the file layer and the buffer functions that
// belong to the render and file layers; and what render and platform need (RenderHooks.h).
#pragma once

// Installs every hook (again: the same hooks). The runner does at start, before any script
// runs; so does every test that runs the engine.
void CoreHooks_Install();
