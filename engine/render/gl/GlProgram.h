#pragma once
// GlProgram: one linked vertex + fragment shader pair. Sources are written once without a #version line and get
// "#version 330 core" on desktop OpenGL or "#version 300 es" (with float precision) on OpenGL ES.
#include <epoxy/gl.h>

#include <string>
#include <string_view>

#include "engine/core/MathTypes.h"

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure logs the compiler's message with the program's name and returns false.
    bool Build(std::string_view name, std::string_view vertex, std::string_view fragment, bool gles);
    bool valid() const { return program_ != 0; }
    void Use() const { glUseProgram(program_); }
    GLint Location(const char* uniform) const { return glGetUniformLocation(program_, uniform); }
    GLuint id() const { return program_; }

    // The version line and precision for the context.
    static std::string Header(bool gles);

private:
    GLuint program_ = 0;
};

inline void SetUniform(GLint loc, float v) {
    glUniform1f(loc, v);
}
inline void SetUniform(GLint loc, int v) {
    glUniform1i(loc, v);
}
inline void SetUniform(GLint loc, const Vector2& v) {
    glUniform2f(loc, v.x, v.y);
}
inline void SetUniform(GLint loc, const Vector3& v) {
    glUniform3f(loc, v.x, v.y, v.z);
}
inline void SetUniform(GLint loc, const Vector4& v) {
    glUniform4f(loc, v.x, v.y, v.z, v.w);
}
inline void SetUniform(GLint loc, const Matrix4& m) {
    glUniformMatrix4fv(loc, 1, GL_FALSE, &m[0][0]);
}
inline void SetUniform(GLint loc, const glm::mat3& m) {
    glUniformMatrix3fv(loc, 1, GL_FALSE, &m[0][0]);
}

}  // namespace engine
