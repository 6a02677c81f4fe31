// A recording OpenGL for CPU-side tests of the back end: while a FakeGL lives it replaces the
// engine's entry-point table. Every call is logged as "Name(arg,arg,...)" (integers in decimal,
// floats as %g, pointers as *); shader objects compile and programs link; attribute locations
// come from a table the test may change; every uniform name has a location; each draw keeps a
// copy of the vertices it was given (read through the in_Position attribute's pointer).
#pragma once

#include "render/gl/GLApi.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

class FakeGL {
public:
    // One draw call: its mode and count, and count vertices of stride bytes.
    struct Draw {
        GLenum mode;
        int count;
        int stride;
        std::vector<uint8_t> bytes;

        // Float number component (0 = x) of vertex i.
        float Float(int i, int component = 0) const
        {
            float f;
            memcpy(&f, bytes.data() + (size_t)i * stride + 4 * component, sizeof(f));
            return f;
        }
    };

    FakeGL() : m_saved(g_GL)
    {
        s_current = this;
        RecordAll();
        g_GL.GetError = [] { return (GLenum)GL_NO_ERROR; };
        g_GL.CreateShader = [](GLenum) { return (GLuint)++s_current->m_nextName; };
        g_GL.CreateProgram = [] { return (GLuint)++s_current->m_nextName; };
        g_GL.GetShaderiv = [](GLuint, GLenum pname, GLint* out) {
            *out = pname == GL_COMPILE_STATUS ? s_current->compiles : 0;
        };
        g_GL.GetProgramiv = [](GLuint, GLenum pname, GLint* out) { *out = pname == GL_LINK_STATUS ? 1 : 0; };
        g_GL.GetAttribLocation = [](GLuint, const GLchar* name) {
            auto it = s_current->attribLocations.find(name);
            return (GLint)(it == s_current->attribLocations.end() ? -1 : it->second);
        };
        g_GL.GetUniformLocation = [](GLuint, const GLchar* name) {
            auto [it, added] = s_current->uniformLocations.try_emplace(name, 100 + (int)s_current->uniformLocations.size());
            return (GLint)it->second;
        };
        g_GL.VertexAttribPointer = [](GLuint index, GLint size, GLenum type, GLboolean norm, GLsizei stride,
                                      const void* pointer) {
            s_current->m_pointers[index] = {stride, (const uint8_t*)pointer};
            s_current->Log(Text("VertexAttribPointer", index, size, type, (int)norm, stride));
        };
        g_GL.DrawArrays = [](GLenum mode, GLint first, GLsizei count) { s_current->RecordDraw(mode, first, count); };
        g_GL.CheckFramebufferStatus = [](GLenum target) {
            s_current->Log(Text("CheckFramebufferStatus", target));
            return (GLenum)s_current->framebufferStatus;
        };
    }
    ~FakeGL()
    {
        g_GL = m_saved;
        s_current = nullptr;
    }
    FakeGL(const FakeGL&) = delete;
    FakeGL& operator=(const FakeGL&) = delete;

    // The logged calls and draws so far.
    std::vector<std::string> calls;
    std::vector<Draw> draws;
    // Locations answered for attribute names (others: -1), and those handed out for uniforms.
    std::map<std::string, int> attribLocations = {
        {"in_Position", 0}, {"in_Colour", 1}, {"in_TextureCoord", 2}, {"in_Normal", 3}};
    std::map<std::string, int> uniformLocations;
    // What GL_COMPILE_STATUS answers.
    int compiles = 1;
    // What CheckFramebufferStatus answers.
    GLenum framebufferStatus = GL_FRAMEBUFFER_COMPLETE;

    // Forgets the logged calls and draws.
    void Clear()
    {
        calls.clear();
        draws.clear();
    }
    // The number of logged calls whose text starts with prefix.
    int Count(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& c : calls)
            n += c.compare(0, prefix.size(), prefix) == 0;
        return n;
    }
    // The logged calls whose text starts with prefix.
    std::vector<std::string> Calls(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.compare(0, prefix.size(), prefix) == 0)
                out.push_back(c);
        return out;
    }
    // All vertices drawn so far, in draw order, as x coordinates.
    std::vector<float> DrawnX() const
    {
        std::vector<float> xs;
        for (const Draw& d : draws)
            for (int i = 0; i < d.count; ++i)
                xs.push_back(d.Float(i));
        return xs;
    }

    void Log(std::string text) { calls.push_back(std::move(text)); }

    template <class... Args>
    static std::string Text(const char* name, Args... args)
    {
        std::string s = name;
        s += '(';
        [[maybe_unused]] bool first = true;
        ((s += first ? "" : ",", first = false, AppendArg(s, args)), ...);
        s += ')';
        return s;
    }

    static FakeGL* Current() { return s_current; }

private:
    template <class T>
    static void AppendArg(std::string& s, T v)
    {
        if constexpr (std::is_pointer_v<T>) {
            s += '*';
        } else if constexpr (std::is_floating_point_v<T>) {
            char text[32];
            snprintf(text, sizeof(text), "%g", (double)v);
            s += text;
        } else {
            s += std::to_string((long long)v);
        }
    }

    template <class Tag, class F>
    struct Recorder;
    template <class Tag, class R, class... Args>
    struct Recorder<Tag, R (*)(Args...)> {
        static R Call(Args... args)
        {
            s_current->Log(Text(Tag::Name(), args...));
            return R();
        }
    };

    void RecordAll()
    {
#define FAKEGL_RECORD(name)                                                                     \
    {                                                                                           \
        struct Tag {                                                                            \
            static const char* Name() { return #name; }                                         \
        };                                                                                      \
        g_GL.name = &Recorder<Tag, decltype(g_GL.name)>::Call;                                  \
    }
        RUNNER_GL_FUNCTIONS(FAKEGL_RECORD)
        RUNNER_GL_OPTIONAL_FUNCTIONS(FAKEGL_RECORD)
#undef FAKEGL_RECORD
    }

    void RecordDraw(GLenum mode, GLint first, GLsizei count)
    {
        Log(Text("DrawArrays", mode, first, count));
        Draw d{mode, count, 0, {}};
        auto it = m_pointers.find(attribLocations["in_Position"]);
        if (it != m_pointers.end() && it->second.pointer) {
            d.stride = it->second.stride;
            const uint8_t* start = it->second.pointer + (size_t)first * d.stride;
            d.bytes.assign(start, start + (size_t)count * d.stride);
        }
        draws.push_back(std::move(d));
    }

    struct Pointer {
        int stride;
        const uint8_t* pointer;
    };

    GLApi m_saved;
    unsigned m_nextName = 0;
    std::map<GLuint, Pointer> m_pointers;
    static inline FakeGL* s_current = nullptr;
};
