// GLSL 1.20 texts of the shader tests and their entries in a builder description. Every vertex
// shader passes the vertex colour on and places the vertex with the engine's matrices.
#pragma once

#include <string>

inline const char* const kPassVertex = "#version 120\n"
                                       "attribute vec3 in_Position;\n"
                                       "attribute vec4 in_Colour;\n"
                                       "uniform mat4 wz_Matrices[5];\n"
                                       "varying vec4 v_colour;\n"
                                       "void main()\n"
                                       "{\n"
                                       "    v_colour = in_Colour;\n"
                                       "    gl_Position = wz_Matrices[4] * vec4(in_Position, 1.0);\n"
                                       "}\n";

// The colour of the uniform u_colour.
inline const char* const kUniformColourFragment = "#version 120\n"
                                                  "uniform vec4 u_colour;\n"
                                                  "void main() { gl_FragColor = u_colour; }\n";

// The vertex colour with red and blue exchanged.
inline const char* const kSwapFragment = "#version 120\n"
                                         "varying vec4 v_colour;\n"
                                         "void main() { gl_FragColor = v_colour.bgra; }\n";

// A fragment shader that does not compile.
inline const char* const kBrokenFragment = "#version 120\n"
                                           "void main() { gl_FragColor = nonsense; }\n";

// The text as a JSON string (quotes, backslashes and line ends escaped).
inline std::string JsonText(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + "\"";
}

// One entry of the "shaders" section.
inline std::string ShaderEntry(const std::string& name, const std::string& fragment, const std::string& vertex = kPassVertex)
{
    return "{\"name\": \"" + name + "\", \"vertex\": " + JsonText(vertex) + ", \"fragment\": " + JsonText(fragment) + "}";
}
