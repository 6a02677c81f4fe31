// The external_ script functions: defining, calling and freeing functions of native libraries
// through the native call layer. InitMiscFunctions registers them unless the game runs with
// the workshop build.
#pragma once

// Registers external_define, external_call, external_free and the numbered forms
// external_define0 / external_call0 to external_define8 / external_call8 (21 names).
void AddExternalFunctions();
