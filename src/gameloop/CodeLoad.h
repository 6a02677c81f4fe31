// The bytecode of code blocks, read from the data file for the core's code blocks.
#pragma once

class CCode;

// Gives the block of a code index its bytecode record and, from the debug side file, its
// source text and line table; a record outside the file is reported and leaves no bytecode.
void Code_LoadBytecode(CCode* code, int codeIndex);
