#pragma once
// The math types every layer uses (glm underneath).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;
}  // namespace engine
