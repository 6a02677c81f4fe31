// The project's shaders: the "SHDR" chunk read into a table of records, each compiled from its
// second source pair (GLSL 1.20) through the program manager (ShaderManager.h), and their
// selection and uniforms. Selecting a shader is a request: FlushShader puts it in effect,
// flushing the batch, switching the program and uploading the engine's uniforms once per
// switch. A shader's script id is its index in the table; a uniform handle is the index of the
// uniform in its program's uniform table.
#pragma once

#include <cstdint>

// One shader of the data file. Names, sources, attribute names and blobs point into the
// loaded data file.
struct Shader {
    int m_Index = 0;
    const char* m_pName = nullptr;
    int m_Type = 0;
    // Vertex 1, fragment 1, vertex 2, fragment 2, ... (null: none); pair 2 is compiled.
    const char* m_pSources[8] = {};
    const uint8_t* m_pBlobs[6] = {};
    int m_BlobSizes[4] = {};
    // Null while the shader is good; its compile or link log, or "Invalid shader" (owned).
    char* m_pError = nullptr;
    bool m_FragmentFailed = false;
    int m_NumAttributes = 0;
    const char** m_ppAttributeNames = nullptr; // owned array
    int m_Program = -1;         // in the program table, -1 when none
    int m_BaseTextureStage = -1; // stage of "wz_BaseTexture", -1 when none
    // Uniform handles of the engine's uniforms (-1 when absent).
    int m_MatricesHandle = -1;
    int m_LightsDirectionHandle = -1;
    int m_LightsPosRangeHandle = -1;
    int m_LightsColourHandle = -1;
    int m_AmbientColourHandle = -1;
    int m_LightingEnabledHandle = -1;
};

// The table (a shader's script id is its index) and its length.
extern Shader** g_ShaderArray;
extern int g_ShaderTotal;
// The shader in effect and the one selected (null: the built-in shaders); the selection
// differs from the shader in effect while g_ShaderDirty is set.
extern Shader* g_ActiveUserShader;
extern Shader* g_NextActiveUserShader;
extern bool g_ShaderDirty;

// True when the fragment shader failed, false for the vertex shader, and the name of the
// shader whose build failed last (may be null): what the error report prints.
extern bool g_ShaderVorP;
extern const char* g_ShaderErrorName;

// The "SHDR" reader: replaces the table with the chunk's shaders and compiles each. An entry
// offset of 0 adds nothing. A shader that does not build stays in the table with its error;
// false (after a message naming the entry) only for an offset, count or text outside the file.
bool Shader_Load(const uint8_t* body, int size, const uint8_t* base);
// Appends a record with the next index, no program and no error; the record keeps the
// attribute-name pointers, not the array.
Shader* AddShader(const char* name, int type, const char* const sources[8], const uint8_t* const blobs[6],
                  const int blobSizes[4], int numAttributes, const char* const* attributeNames);
// Compiles the record's second pair and fills its program, base texture stage and handles;
// false, with the error text set, when it does not build.
bool Shader_Load(Shader* shader);
// Empties the table and goes back to the built-in shaders (the records point into the data
// file, which goes at shutdown).
void Shader_Quit();
// The record of an index; null / false outside the table.
Shader* GetShader(int index);
bool ShaderExists(int index);
// The index of the shader of that exact name; -1 when none.
int Shader_Find(const char* name);

// Selects a shader (null: the built-in shaders); it takes effect at FlushShader.
void Shader_Set(Shader* shader);
// Requests the shader's program (-1 for null) from the program manager.
void SetShader(Shader* shader);
// Flushes the batch and puts the selection in effect: its program, its base texture stage as
// the batch's stage (stage 0 with the built-in shaders or without "wz_BaseTexture") and the
// engine's uniforms (matrices, lights, ambient colour, lighting flag).
void FlushShader();
// shader_set and shader_reset as the room drawing uses them for layers: select the shader of
// an id (-1: the built-in shaders; a bad id is reported and changes nothing), or go back to
// the built-in shaders; either switches at once when the selection changed.
void F_Shader_Set(int id);
void F_Shader_Reset();

// The handle of a uniform of the shader's program, -1 when it has none of that name.
int Shader_Get_Uniform_Handle(const Shader* shader, const char* name);
// The texture stage of the sampler of that exact name, -1 when none.
int Shader_Get_Sampler_Index(const Shader* shader, const char* name);
// Set a uniform of the shader in effect; false (nothing set) for a negative handle, no shader
// in effect, no program or a handle outside its uniform table. One element of n components
// (at most the uniform's columns; y, z and w as n asks); nothing for n < 1.
bool Shader_Set_Uniform_I(int handle, int n, double x, double y, double z, double w);
bool Shader_Set_Uniform_B(int handle, int n, double x, double y, double z, double w);
bool Shader_Set_Uniform_F(int handle, int n, double x, double y, double z, double w);
// count values: elements of the uniform's columns, or for a matrix uniform count / size whole
// matrices (the int values converted to float).
bool Shader_Set_Uniform_IA(int handle, int count, const int* values);
bool Shader_Set_Uniform_FA(int handle, int count, const float* values);
// count 4 x 4 matrices, only into a uniform of 4 columns.
bool Shader_Set_Uniform_Matrix_N(int handle, int count, const float* values);

// Registers the shader_* and texture stage script functions.
void InitShaderFunctions();
