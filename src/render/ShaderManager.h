// The GLSL program manager: compiles and links GLSL 1.20 programs into one table indexed by
// program number (the built-in variants and the project's shaders alike), reads each program's
// engine attribute and uniform locations, its uniform and 2D-sampler tables (samplers get
// texture stages) and the usages of its declared vertex attributes, and keeps the program
// selection, which takes effect at the next batch flush.
#pragma once

class Texture;

// A 2D sampler of a program: its name, location and texture stage.
struct GLSLSampler {
    char* m_pName;
    int m_Location;
    int m_Stage;
};

// An active uniform that is not a sampler: size = columns x rows; count is the array size.
struct GLSLUniform {
    char* m_pName;
    int m_Location;
    int m_Type;
    int m_Columns;
    int m_Rows;
    int m_Size;
    int m_Count;
};

// The engine's attribute names ("in_Position", "in_Normal", "in_TextureCoord", "in_Colour").
enum eShaderAttribute {
    eAttrib_Position,
    eAttrib_Normal,
    eAttrib_TextureCoord,
    eAttrib_Colour,
    eAttrib_Count,
};

// The engine's uniform names, in the order of their locations in GLSLShader.
enum eShaderUniform {
    eUniform_Matrices,         // "wz_Matrices"
    eUniform_BaseTexture,      // "wz_BaseTexture"
    eUniform_LightingEnabled,  // "wz_LightingEnabled"
    eUniform_VSFogEnabled,     // "wz_VS_FogEnabled"
    eUniform_FogStart,         // "wz_FogStart"
    eUniform_RcpFogRange,      // "wz_RcpFogRange"
    eUniform_PSFogEnabled,     // "wz_PS_FogEnabled"
    eUniform_FogColour,        // "wz_FogColour"
    eUniform_AlphaTestEnabled, // "wz_AlphaTestEnabled"
    eUniform_AlphaRefValue,    // "wz_AlphaRefValue"
    eUniform_LightAmbient,     // "u_LightEnv.ambientcol"
    eUniform_DirLightsDir,     // "u_LightEnv.m_dirLights_dir"
    eUniform_DirLightsColour,  // "u_LightEnv.m_dirLights_diffusecol"
    eUniform_PointLightsPos,   // "u_LightEnv.m_pointLights_posrange"
    eUniform_PointLightsColour, // "u_LightEnv.m_pointLights_diffusecol"
    eUniform_Count,
};

// Vertex-element usages of declared attributes.
enum eAttribUsage {
    eUsage_Position = 1,
    eUsage_Colour = 2,
    eUsage_Normal = 3,
    eUsage_TextureCoord = 4,
};

class GLSLShader {
public:
    // A record holding copies of the two sources, not built.
    GLSLShader(const char* vertexSource, const char* fragmentSource);
    // Deletes its OpenGL objects and frees its copies and tables.
    ~GLSLShader();
    GLSLShader(const GLSLShader&) = delete;
    GLSLShader& operator=(const GLSLShader&) = delete;

    // OpenGL names: 0 before the first build, -1 once deleted (or after a failed rebuild).
    int m_VertexShader = 0;
    int m_FragmentShader = 0;
    int m_Program = 0;
    char* m_pVertexSource;
    char* m_pFragmentSource;
    // The 2D samplers, each at the index of its stage.
    GLSLSampler* m_pSamplers = nullptr;
    int m_NumSamplers = 0;
    // Locations by eShaderAttribute (-1 when absent).
    int m_AttribLocations[eAttrib_Count];
    // The declared attributes: names (kept for rebuilding), locations, usages (eAttribUsage)
    // and usage indices (counted per usage in declaration order).
    int m_NumDeclared = 0;
    char** m_ppDeclaredNames = nullptr;
    int* m_pDeclaredLocations = nullptr;
    int* m_pUsageKinds = nullptr;
    int* m_pUsageIndices = nullptr;
    // Locations by eShaderUniform (-1 when absent).
    int m_UniformLocations[eUniform_Count];
    // The other active uniforms, in OpenGL's order.
    GLSLUniform* m_pUniforms = nullptr;
    int m_NumUniforms = 0;
};

// The program table: the index is the program number.
struct SShaderTable {
    int m_count = 0;
    GLSLShader** m_ppItems = nullptr;
};
extern SShaderTable g_Shaders;

// 1 when the programmable pipeline is in use (always, once the context is open).
extern int g_UsingGL2;
// The program number in use (-1: none) and the one requested; the request differs from the
// program in use while g_ShaderDirtyM is set.
extern int g_ActiveUserShaderM;
extern int g_NextActiveUserShaderM;
extern bool g_ShaderDirtyM;

// Compiles one shader object of an OpenGL kind; its name, or 0 after logging the info log on
// the error console (and copying it into *error when error is not null).
unsigned LoadShader(unsigned kind, const char* source, char** error);
// Compiles both sources, links and reads the locations and tables. On failure *error receives
// the log and *fragmentFailed whether the fragment shader was the one that failed. Declared
// attribute names (count may be 0) are kept; a rebuild passes none and reuses them.
bool Shader_Build(GLSLShader* shader, char** error, bool* fragmentFailed, int numAttributes,
                  const char* const* attributeNames);
// Builds a new program and appends it to the table: its number, or -1 (nothing added).
int Shader_Add(const char* vertexSource, const char* fragmentSource, char** error, bool* fragmentFailed,
               int numAttributes, const char* const* attributeNames);
// The program of a number; null outside the table.
GLSLShader* Shader_Get(int program);
// Requests a program (-1: none); the switch happens at the next flush.
void Shader_SetM(int program);
// At a batch flush: puts the requested program in use (none when it is not a valid program).
void Shader_Commit();
// Flush the batch, then set components (1 to 4) x count floats or ints, or count matrices of
// rows x rows (2 to 4) floats, not transposed. Nothing for location -1, no values or other
// sizes.
void Shader_Set_Uniform_F(int location, int components, int count, const float* values);
void Shader_Set_Uniform_I(int location, int components, int count, const int* values);
void Shader_Set_Uniform_Matrix(int location, int rows, int count, const float* values);
// Binds a texture on a stage (flushing first) when it is not null and not the stage's texture.
void Shader_Set_Texture(int stage, Texture* texture);
// After the context (re)appears: rebuilds the programs whose OpenGL objects are gone and puts
// the program in use back.
void InitShaderManagerResources();
// When the context goes: deletes every program's OpenGL objects, keeping sources and tables.
void FreeShaderManagerResources();
// At shutdown: destroys every program and empties the table.
void DeleteShaderManagerResources();
// The usage of a declared attribute name: position, normal, colour ("in_Colour", "in_Color"
// and their numbered forms 0 to 16) or texture coordinate (any other name).
int ShaderAttributeUsage(const char* name);
