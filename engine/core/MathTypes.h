#pragma once
// The engine's math value types, all from glm. Conventions (units, axes, handedness) are described in Quat.h;
// the helpers that give these types the game's meanings live in Mathf.h, Vec.h and Quat.h.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

}  // namespace engine
