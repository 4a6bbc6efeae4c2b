/*
 * Turns shader text into a linked GL program. Build puts the header for the context before each
 * source, compiles both stages through Compile, links them, and replaces the held program only
 * once the link has worked, so a failed rebuild leaves the earlier one usable. Failures go to the
 * log under the program's name and come back as false.
 */
#include "engine/render/gl/GlProgram.h"

#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {
GLuint Compile(GLenum stage, const std::string& source, std::string_view name) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // Holds at least one zeroed char, so log.data() is a terminated string even when the
        // driver reports no message.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Log::Error("Renderer: shader \"" + std::string(name) + "\" (" +
                   (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + ") did not compile: " + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

// GLSL wants #version before anything else, so this text must come first. ES has no default float
// precision in fragment shaders, hence the precision lines.
std::string GlProgram::Header(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

bool GlProgram::Build(std::string_view name, std::string_view vertex, std::string_view fragment, bool gles) {
    const std::string header = Header(gles);
    GLuint vs = Compile(GL_VERTEX_SHADER, header + std::string(vertex), name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + std::string(fragment), name);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // The linked program keeps its code; shaders that are still attached are only marked and go
    // away with it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(p, len, nullptr, log.data());
        Log::Error("Renderer: shader \"" + std::string(name) + "\" did not link: " + log.data());
        glDeleteProgram(p);
        return false;
    }
    if (program_) glDeleteProgram(program_);
    program_ = p;
    return true;
}

}  // namespace engine
