#pragma once
// GlStreamBuffer: a vertex buffer rewritten every frame (particles, debug lines, the canvas). It grows to the
// largest frame seen and is then reused, so steady frames allocate nothing.
#include <epoxy/gl.h>

#include <cstddef>
#include <initializer_list>

namespace engine {

struct GlAttribute {
    GLuint location;
    GLint components;
    GLenum type;  // GL_FLOAT or GL_UNSIGNED_BYTE (normalised)
    size_t offset;
};

class GlStreamBuffer {
public:
    GlStreamBuffer(size_t stride, std::initializer_list<GlAttribute> attributes);
    ~GlStreamBuffer();
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

    // Replaces the contents and leaves the vertex array bound.
    void Upload(const void* data, size_t bytes);
    void Bind() const { glBindVertexArray(vao_); }

private:
    GLuint vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
};

}  // namespace engine
