#pragma once
// Transform: position, rotation and scale of a scene object, local to its parent, and the hierarchy itself.
// Axes: x right, y up, z forward; angles in degrees; Euler angles are (pitch x, yaw y, roll z) in 0..360.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

class Transform final : public Component {
    BR_COMPONENT(Transform)
public:
    Transform() = default;
    Transform(const Transform& other);  // copies the local pose, not the hierarchy links

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& e);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& e);
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    Vector3 lossyScale() const;

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void SetForward(const Vector3& f);

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;  // rotation only
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;  // rotation and scale
    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;

    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3(0, 1, 0));

    // Hierarchy.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path "a/b/c" below this transform.
    Transform* Find(std::string_view nameOrPath) const;
    Transform* root();
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();

    // Incremented on every change of this transform's local pose (not its parents'): lets the physics see teleports.
    uint32_t version() const { return version_; }

    // Interpolated drawing: the physics stores a body's previous simulated world pose; the renderer draws the
    // object between that and the current pose. Game code always reads the simulated pose.
    void SetPreviousWorldPose(const Vector3& p, const Quaternion& q);
    void ClearPreviousWorldPose() { hasPreviousPose_ = false; }
    bool hasPreviousWorldPose() const { return hasPreviousPose_; }
    Matrix4 RenderMatrix(float alpha) const;

private:
    friend class SceneObject;
    friend class Scene;
    void MarkDirty();
    void UpdateWorld() const;
    void DetachFromParent();

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint32_t version_ = 0;

    mutable bool dirty_ = true;
    mutable Vector3 worldPosition_{0, 0, 0};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    mutable Matrix4 worldMatrix_{1.0f};

    bool hasPreviousPose_ = false;
    Vector3 previousPosition_{0, 0, 0};
    Quaternion previousRotation_{1, 0, 0, 0};
};

}  // namespace engine

// Completes Component's look-up templates (see the end of Component.h).
#include "engine/core/SceneObject.h"
