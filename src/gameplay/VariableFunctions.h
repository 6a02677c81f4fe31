// The variable_global_ and variable_instance_ script functions: reading, writing and testing
// variables by name. InitMiscFunctions registers them.
#pragma once

// Registers the seven variable functions in their order within InitMiscFunctions.
void AddVariableFunctions();
