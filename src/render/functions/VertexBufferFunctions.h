// What the two files of the vertex buffer script functions share: the functions that come in a
// debug and a release version (VertexWriters.cpp), in registration order, and the argument
// readers both use.
#pragma once

#include "core/Functions.h"

class Texture;

// One function with two versions: its script name, argument count and both bodies.
struct SVertexFunctionPair {
    const char* name;
    int argumentCount;
    TRoutine debug;
    TRoutine release;
};

// The 14 writers, vertex_submit and vertex_freeze, in registration order.
extern const SVertexFunctionPair g_VertexFunctionPairs[];
extern const int g_VertexFunctionPairCount;

// Reports a refusal of the vertex buffer functions (fatal: it ends the game).
void VertexBuffer_Fail(const char* message);
// The texture of a script texture argument (a pointer or a number); null for none.
Texture* VertexBuffer_TextureArg(const RValue* args, int i);
