/*
 * Pairs a vertex array with one buffer: the layout is recorded once at construction, and each
 * upload replaces the storage behind it.
 */
#include "engine/render/gl/GlStreamBuffer.h"

namespace engine {

// Needs a current GL context.
GlStreamBuffer::GlStreamBuffer(size_t stride, std::initializer_list<GlAttribute> attributes) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    for (const GlAttribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        // The pointer call records the buffer bound at that moment, so vbo_ must be bound first.
        // Byte components are normalised, 255 becoming 1.0.
        glVertexAttribPointer(a.location, a.components, a.type, a.type == GL_FLOAT ? GL_FALSE : GL_TRUE,
                              static_cast<GLsizei>(stride), reinterpret_cast<const void*>(a.offset));
    }
    glBindVertexArray(0);
}

GlStreamBuffer::~GlStreamBuffer() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
}

void GlStreamBuffer::Upload(const void* data, size_t bytes) {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (bytes > capacity_) {
        // Half as much again is spare: 1000 bytes reserve 1500, so a later 1400 fits.
        capacity_ = bytes + bytes / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace engine
