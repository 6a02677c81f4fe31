// The GLSL program manager. Programs are built from kept copies of their sources so that they
// can be rebuilt after a context loss; a build reads every location and table the batcher and
// the shader functions need, so nothing asks OpenGL for them per draw.
#include "render/ShaderManager.h"

#include "core/Console.h"
#include "core/MemoryManager.h"
#include "render/Graphics.h"
#include "render/VertexBatcher.h"
#include "render/gl/GLApi.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

// A program number is an index into this table. Shader_Add only appends, so numbers hold until
// DeleteShaderManagerResources empties it.
SShaderTable g_Shaders;
int g_UsingGL2 = 1;
// The program selected in OpenGL, or -1 for none. The next variable holds the one asked for:
// Shader_SetM writes the request and Shader_Commit carries it out.
int g_ActiveUserShaderM = -1;
int g_NextActiveUserShaderM = -1;
bool g_ShaderDirtyM = false;

namespace {

// Entry i fills m_AttribLocations[i], so the order has to follow the eAttrib_ values.
const char* const kAttributeNames[eAttrib_Count] = {"in_Position", "in_Normal", "in_TextureCoord", "in_Colour"};

// Indexed in the same way by the eUniform_ values. A name that a program does not use gets
// location -1, which the setters ignore.
const char* const kUniformNames[eUniform_Count] = {
    "wz_Matrices",
    "wz_BaseTexture",
    "wz_LightingEnabled",
    "wz_VS_FogEnabled",
    "wz_FogStart",
    "wz_RcpFogRange",
    "wz_PS_FogEnabled",
    "wz_FogColour",
    "wz_AlphaTestEnabled",
    "wz_AlphaRefValue",
    "u_LightEnv.ambientcol",
    "u_LightEnv.m_dirLights_dir",
    "u_LightEnv.m_dirLights_diffusecol",
    "u_LightEnv.m_pointLights_posrange",
    "u_LightEnv.m_pointLights_diffusecol",
};

// Replaces *error (when asked for) by a copy of text.
void CopyError(char** error, const char* text)
{
    if (!error)
        return;
    rel_csol->Output("Copying error %s\n", text);
    // The previous text is freed first, so *error must be null or a block from the same allocator
    // when a build starts. The caller owns the new copy.
    KZ_FREE(*error);
    *error = KZStrDup(text);
}

// The info log of a shader or program (of the reported length, or 1024 bytes when that is not
// above 1); free it with KZ_FREE.
char* InfoLog(GLuint object, bool program)
{
    GLint length = 0;
    if (program)
        g_GL.GetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        g_GL.GetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1)
        length = 1024;
    // Zeroed, so the log reads as an empty string if OpenGL writes nothing into it.
    char* log = (char*)KZ_ALLOC(length, true);
    if (program)
        g_GL.GetProgramInfoLog(object, length, nullptr, log);
    else
        g_GL.GetShaderInfoLog(object, length, nullptr, log);
    log[length - 1] = 0;
    return log;
}

// Leaves the sources, tables and declared names alone. The -1 it stores marks the shader as not
// built, which InitShaderManagerResources looks for, and makes a second call do nothing.
void DeleteObjects(GLSLShader* s)
{
    if (s->m_Program > 0)
        g_GL.DeleteProgram(s->m_Program);
    if (s->m_VertexShader > 0)
        g_GL.DeleteShader(s->m_VertexShader);
    if (s->m_FragmentShader > 0)
        g_GL.DeleteShader(s->m_FragmentShader);
    s->m_Program = s->m_VertexShader = s->m_FragmentShader = -1;
}

// The counts must return to 0 with the tables, because InitialiseUniforms counts upwards from
// whatever they hold.
void FreeTables(GLSLShader* s)
{
    for (int i = 0; i < s->m_NumSamplers; ++i)
        KZ_FREE(s->m_pSamplers[i].m_pName);
    KZ_FREE(s->m_pSamplers);
    s->m_pSamplers = nullptr;
    s->m_NumSamplers = 0;
    for (int i = 0; i < s->m_NumUniforms; ++i)
        KZ_FREE(s->m_pUniforms[i].m_pName);
    KZ_FREE(s->m_pUniforms);
    s->m_pUniforms = nullptr;
    s->m_NumUniforms = 0;
}

void FreeDeclared(GLSLShader* s)
{
    for (int i = 0; i < s->m_NumDeclared; ++i)
        KZ_FREE(s->m_ppDeclaredNames[i]);
    KZ_FREE(s->m_ppDeclaredNames);
    KZ_FREE(s->m_pDeclaredLocations);
    KZ_FREE(s->m_pUsageKinds);
    KZ_FREE(s->m_pUsageIndices);
    s->m_ppDeclaredNames = nullptr;
    s->m_pDeclaredLocations = s->m_pUsageKinds = s->m_pUsageIndices = nullptr;
    s->m_NumDeclared = 0;
}

// Binds the program in use again (or none): reading a program's tables needs it bound.
void RebindProgramInUse()
{
    // An unselected shader, or a selected one that is not built at the moment, both end in program
    // 0.
    GLSLShader* s = Shader_Get(g_ActiveUserShaderM);
    g_GL.UseProgram(s && s->m_Program > 0 ? s->m_Program : 0);
}

// Together with RowsOf this gives the number of values in one element: a vec3 is 3 x 1 = 3, a mat3
// is 3 x 3 = 9. The default serves vec4 and mat4 alike.
int ColumnsOf(GLenum type)
{
    switch (type) {
    case GL_INT:
    case GL_FLOAT:
    case GL_BOOL: return 1;
    case GL_FLOAT_VEC2:
    case GL_INT_VEC2:
    case GL_BOOL_VEC2:
    case GL_FLOAT_MAT2: return 2;
    case GL_FLOAT_VEC3:
    case GL_INT_VEC3:
    case GL_BOOL_VEC3:
    case GL_FLOAT_MAT3: return 3;
    default: return 4;
    }
}

int RowsOf(GLenum type)
{
    switch (type) {
    case GL_FLOAT_MAT2: return 2;
    case GL_FLOAT_MAT3: return 3;
    case GL_FLOAT_MAT4: return 4;
    default: return 1;
    }
}

// The uniform table and the sampler table with their texture stages: wz_BaseTexture on
// stage 0, the other 2D samplers on the next stages in OpenGL's order.
void InitialiseUniforms(GLSLShader* s)
{
    FreeTables(s);
    // Uniform1i below writes to the program in use, so the sampler stages would land in another
    // program without this.
    g_GL.UseProgram(s->m_Program);
    GLint active = 0;
    g_GL.GetProgramiv(s->m_Program, GL_ACTIVE_UNIFORMS, &active);
    struct Info {
        char name[128];
        GLint size;
        GLenum type;
    };
    // Room for at least one entry, so that a program without uniforms does not ask for an empty
    // block.
    Info* infos = (Info*)KZ_ALLOC(sizeof(Info) * (active > 0 ? active : 1), true);
    bool hasBase = false;
    // The first pass only counts and looks for wz_BaseTexture, since both the table sizes and the
    // first free stage must be known before anything is stored. Cube samplers enter neither table.
    for (int i = 0; i < active; ++i) {
        Info& info = infos[i];
        g_GL.GetActiveUniform(s->m_Program, i, sizeof(info.name), nullptr, &info.size, &info.type, info.name);
        info.name[sizeof(info.name) - 1] = 0;
        if (info.type == GL_SAMPLER_2D) {
            ++s->m_NumSamplers;
            hasBase |= strcmp(info.name, "wz_BaseTexture") == 0;
        } else if (info.type != GL_SAMPLER_CUBE) {
            ++s->m_NumUniforms;
        }
    }
    s->m_pSamplers = (GLSLSampler*)KZ_ALLOC(sizeof(GLSLSampler) * (s->m_NumSamplers + 1), true);
    s->m_pUniforms = (GLSLUniform*)KZ_ALLOC(sizeof(GLSLUniform) * (s->m_NumUniforms + 1), true);
    // With samplers reported as A, wz_BaseTexture, B, the stages become 1, 0 and 2; without
    // wz_BaseTexture, A and B get 0 and 1. The stages run without gaps from 0, which lets a stage
    // serve as the index into m_pSamplers.
    int nextStage = hasBase ? 1 : 0;
    int uniform = 0;
    for (int i = 0; i < active; ++i) {
        const Info& info = infos[i];
        const GLint location = g_GL.GetUniformLocation(s->m_Program, info.name);
        if (info.type == GL_SAMPLER_2D) {
            const int stage = strcmp(info.name, "wz_BaseTexture") == 0 ? 0 : nextStage++;
            s->m_pSamplers[stage] = {KZStrDup(info.name), location, stage};
            g_GL.Uniform1i(location, stage);
        } else if (info.type != GL_SAMPLER_CUBE) {
            const int columns = ColumnsOf(info.type), rows = RowsOf(info.type);
            // The name is copied because infos is freed below. info.size is the number of array
            // elements, 1 for a plain uniform.
            s->m_pUniforms[uniform++] = {KZStrDup(info.name), location, (int)info.type, columns, rows, columns * rows,
                                         info.size};
        }
    }
    KZ_FREE(infos);
    // NOTE: the program in use goes back (not program 0): a program added while a user shader
    // is selected must not leave OpenGL disagreeing with the selection.
    RebindProgramInUse();
}

// Locations, usages and usage indices of the declared attributes.
void InitialisePreParsedAttribs(GLSLShader* s)
{
    // Sized by eUsage_TextureCoord, so that has to stay the highest value ShaderAttributeUsage
    // returns.
    int perUsage[eUsage_TextureCoord + 1] = {};
    for (int i = 0; i < s->m_NumDeclared; ++i) {
        const char* name = s->m_ppDeclaredNames[i];
        const int usage = ShaderAttributeUsage(name);
        s->m_pDeclaredLocations[i] = g_GL.GetAttribLocation(s->m_Program, name);
        s->m_pUsageKinds[i] = usage;
        // Counts earlier attributes of the same usage: in_TextureCoord, in_Position,
        // in_TextureCoord1 get the indices 0, 0 and 1.
        s->m_pUsageIndices[i] = perUsage[usage]++;
    }
}

// Flushes the batch, then sets count vectors of 1 to 4 components through the setter of that
// size; nothing for location -1, no values or another size.
template <class T, class Setter>
void SetUniformVectors(int location, int components, int count, const T* values, const Setter (&setters)[4])
{
    if (location == -1 || !values || components < 1 || components > 4)
        return;
    // Vertices already batched belong to the old value, so they must be drawn before it changes.
    Graphics::Flush();
    setters[components - 1](location, count, values);
}

void KeepDeclaredNames(GLSLShader* s, int count, const char* const* names)
{
    // The old names go before the new ones are copied, so names must not point at the shader's own
    // list.
    FreeDeclared(s);
    if (count <= 0 || !names)
        return;
    s->m_NumDeclared = count;
    s->m_ppDeclaredNames = (char**)KZ_ALLOC(sizeof(char*) * count, true);
    s->m_pDeclaredLocations = (int*)KZ_ALLOC(sizeof(int) * count, true);
    s->m_pUsageKinds = (int*)KZ_ALLOC(sizeof(int) * count, true);
    s->m_pUsageIndices = (int*)KZ_ALLOC(sizeof(int) * count, true);
    for (int i = 0; i < count; ++i)
        s->m_ppDeclaredNames[i] = KZStrDup(names[i] ? names[i] : "");
}

} // namespace

// Makes no OpenGL objects; Shader_Build does that from the copied sources. Locations start at -1,
// the value OpenGL gives for a name it does not find.
GLSLShader::GLSLShader(const char* vertexSource, const char* fragmentSource)
    : m_pVertexSource(KZStrDup(vertexSource ? vertexSource : "")),
      m_pFragmentSource(KZStrDup(fragmentSource ? fragmentSource : ""))
{
    for (int& location : m_AttribLocations)
        location = -1;
    for (int& location : m_UniformLocations)
        location = -1;
}

// Deletes OpenGL objects as well as memory, so a shader that is still built needs its context
// current here.
GLSLShader::~GLSLShader()
{
    DeleteObjects(this);
    KZ_FREE(m_pVertexSource);
    KZ_FREE(m_pFragmentSource);
    FreeTables(this);
    FreeDeclared(this);
}

// Any name not recognised counts as a texture coordinate, so a custom attribute takes the next
// texture coordinate index.
int ShaderAttributeUsage(const char* name)
{
    if (strcmp(name, "in_Position") == 0)
        return eUsage_Position;
    if (strcmp(name, "in_Normal") == 0)
        return eUsage_Normal;
    for (const char* stem : {"in_Colour", "in_Color"}) {
        const size_t n = strlen(stem);
        if (strncmp(name, stem, n) != 0)
            continue;
        const char* number = name + n;
        if (*number == 0)
            return eUsage_Colour;
        // Only the plain numbers 0 to 16 are accepted after the stem: in_Colour3 is a colour,
        // while in_Colour17 and in_Colour03 fall through to texture coordinates.
        for (int k = 0; k <= 16; ++k) {
            char text[4];
            snprintf(text, sizeof(text), "%d", k);
            if (strcmp(number, text) == 0)
                return eUsage_Colour;
        }
    }
    return eUsage_TextureCoord;
}

// Returns 0 on failure, with the log in *error if the caller asked for it. On success the caller
// must delete the shader object.
unsigned LoadShader(unsigned kind, const char* source, char** error)
{
    const GLuint shader = g_GL.CreateShader(kind);
    if (!shader) {
        CopyError(error, "Could not create GL shader object\n");
        return 0;
    }
    // The null length array tells OpenGL that the source ends at its terminating zero.
    g_GL.ShaderSource(shader, 1, &source, nullptr);
    g_GL.CompileShader(shader);
    GLint compiled = GL_FALSE;
    g_GL.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled)
        return shader;
    char* log = InfoLog(shader, false);
    rel_csol->Output("Error compiling shader:\n%s\n", log);
    rel_csol->Output("\n%s\n", source);
    CopyError(error, log);
    KZ_FREE(log);
    g_GL.DeleteShader(shader);
    return 0;
}

// The old objects are deleted before compiling, so a failed build leaves the shader with no
// program rather than with its earlier one. *fragmentFailed becomes true only when the fragment
// shader fails to load; vertex and link failures leave it false.
bool Shader_Build(GLSLShader* shader, char** error, bool* fragmentFailed, int numAttributes,
                  const char* const* attributeNames)
{
    if (fragmentFailed)
        *fragmentFailed = false;
    // A rebuild passes no names and so keeps those stored by the first build.
    if (numAttributes > 0 && attributeNames)
        KeepDeclaredNames(shader, numAttributes, attributeNames);
    DeleteObjects(shader);
    const GLuint vertex = LoadShader(GL_VERTEX_SHADER, shader->m_pVertexSource, error);
    if (!vertex)
        return false;
    const GLuint fragment = LoadShader(GL_FRAGMENT_SHADER, shader->m_pFragmentSource, error);
    if (!fragment) {
        if (fragmentFailed)
            *fragmentFailed = true;
        g_GL.DeleteShader(vertex);
        return false;
    }
    const GLuint program = g_GL.CreateProgram();
    if (!program) {
        CopyError(error, "Could not create GL program object\n");
        g_GL.DeleteShader(vertex);
        g_GL.DeleteShader(fragment);
        return false;
    }
    g_GL.AttachShader(program, vertex);
    g_GL.AttachShader(program, fragment);
    g_GL.LinkProgram(program);
    GLint linked = GL_FALSE;
    g_GL.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char* log = InfoLog(program, true);
        rel_csol->Output("Error linking program:\n%s\n", log);
        CopyError(error, log);
        KZ_FREE(log);
        g_GL.DeleteProgram(program);
        g_GL.DeleteShader(vertex);
        g_GL.DeleteShader(fragment);
        return false;
    }
    // Stored only after a successful link. Until then the objects belong to this function, and
    // each failure path has to delete them itself.
    shader->m_VertexShader = (int)vertex;
    shader->m_FragmentShader = (int)fragment;
    shader->m_Program = (int)program;
    for (int i = 0; i < eAttrib_Count; ++i)
        shader->m_AttribLocations[i] = g_GL.GetAttribLocation(program, kAttributeNames[i]);
    for (int i = 0; i < eUniform_Count; ++i)
        shader->m_UniformLocations[i] = g_GL.GetUniformLocation(program, kUniformNames[i]);
    InitialiseUniforms(shader);
    InitialisePreParsedAttribs(shader);
    return true;
}

// Returns the new program's number, or -1 if the build or the table's growth fails; a failed
// shader does not use up a number.
int Shader_Add(const char* vertexSource, const char* fragmentSource, char** error, bool* fragmentFailed,
               int numAttributes, const char* const* attributeNames)
{
    GLSLShader* shader = new GLSLShader(vertexSource, fragmentSource);
    if (!Shader_Build(shader, error, fragmentFailed, numAttributes, attributeNames)) {
        delete shader;
        return -1;
    }
    // Kept apart from m_ppItems until checked, so that a failed reallocation does not lose the
    // existing table.
    void* grown = KZ_REALLOC(g_Shaders.m_ppItems, sizeof(GLSLShader*) * (g_Shaders.m_count + 1));
    if (!grown) {
        delete shader;
        return -1;
    }
    g_Shaders.m_ppItems = (GLSLShader**)grown;
    g_Shaders.m_ppItems[g_Shaders.m_count] = shader;
    return g_Shaders.m_count++;
}

// Null for -1 and any other number outside the table, so callers can pass a selection without
// checking it first.
GLSLShader* Shader_Get(int program)
{
    return program >= 0 && program < g_Shaders.m_count ? g_Shaders.m_ppItems[program] : nullptr;
}

// Makes no OpenGL call, so repeated changes between draws cost nothing until Shader_Commit.
void Shader_SetM(int program)
{
    if (program == g_NextActiveUserShaderM)
        return;
    g_NextActiveUserShaderM = program;
    // Going back to the active program cancels a pending change: with 2 active, asking for 5 and
    // then 2 leaves nothing to commit.
    g_ShaderDirtyM = program != g_ActiveUserShaderM;
}

void Shader_Commit()
{
    if (!g_ShaderDirtyM)
        return;
    GLSLShader* s = Shader_Get(g_NextActiveUserShaderM);
    if (s && s->m_Program > 0) {
        g_GL.UseProgram(s->m_Program);
        g_ActiveUserShaderM = g_NextActiveUserShaderM;
    } else {
        // Only the record changes here; glUseProgram is not called, so OpenGL keeps the program it
        // had.
        g_ActiveUserShaderM = -1;
    }
    g_ShaderDirtyM = false;
}

void Shader_Set_Uniform_F(int location, int components, int count, const float* values)
{
    // components picks the setter and count the number of vectors: 3 and 2 go to Uniform3fv, which
    // reads 6 floats.
    SetUniformVectors(location, components, count, values,
                      {g_GL.Uniform1fv, g_GL.Uniform2fv, g_GL.Uniform3fv, g_GL.Uniform4fv});
}

void Shader_Set_Uniform_I(int location, int components, int count, const int* values)
{
    SetUniformVectors(location, components, count, values,
                      {g_GL.Uniform1iv, g_GL.Uniform2iv, g_GL.Uniform3iv, g_GL.Uniform4iv});
}

// Square matrices only, each of rows x rows floats, so rows 3 and count 2 read 18. GL_FALSE means
// that the values are taken column by column.
void Shader_Set_Uniform_Matrix(int location, int rows, int count, const float* values)
{
    if (location == -1 || !values || rows < 2 || rows > 4)
        return;
    Graphics::Flush();
    switch (rows) {
    case 2: g_GL.UniformMatrix2fv(location, count, GL_FALSE, values); break;
    case 3: g_GL.UniformMatrix3fv(location, count, GL_FALSE, values); break;
    default: g_GL.UniformMatrix4fv(location, count, GL_FALSE, values); break;
    }
}

void Shader_Set_Texture(int stage, Texture* texture)
{
    // Setting the texture a stage already has returns early, which spares the batch a needless
    // flush.
    if (!texture || stage < 0 || stage > 7 || texture == Graphics::GetStageTexture(stage))
        return;
    // Batched vertices were meant for the old texture and have to be drawn first.
    Graphics::Flush();
    Graphics::SetTexture(stage, texture);
}

// The counterpart of FreeShaderManagerResources, for a new context. Shaders still built are
// skipped, and one that fails stays at -1 and is tried again on the next call.
void InitShaderManagerResources()
{
    for (int i = 0; i < g_Shaders.m_count; ++i) {
        GLSLShader* s = g_Shaders.m_ppItems[i];
        if (s->m_Program == -1)
            Shader_Build(s, nullptr, nullptr, 0, nullptr);
    }
    // g_ActiveUserShaderM outlives the freeing, so the same number now selects the rebuilt
    // program. A change still pending is dropped by the two lines below.
    RebindProgramInUse();
    g_NextActiveUserShaderM = g_ActiveUserShaderM;
    g_ShaderDirtyM = false;
}

// Frees only the OpenGL objects; the table, sources and declared names stay, so program numbers
// remain valid across the rebuild.
void FreeShaderManagerResources()
{
    // OpenGL puts off deleting a program while it is in use, so it is released first.
    g_GL.UseProgram(0);
    for (int i = 0; i < g_Shaders.m_count; ++i)
        DeleteObjects(g_Shaders.m_ppItems[i]);
}

// Unlike FreeShaderManagerResources this also destroys the records, so GLSLShader pointers from
// Shader_Get must not be used afterwards.
void DeleteShaderManagerResources()
{
    for (int i = 0; i < g_Shaders.m_count; ++i)
        delete g_Shaders.m_ppItems[i];
    KZ_FREE(g_Shaders.m_ppItems);
    g_Shaders = SShaderTable();
    // Program numbers are handed out again from 0: forget the old selection.
    g_ActiveUserShaderM = g_NextActiveUserShaderM = -1;
    g_ShaderDirtyM = false;
}
