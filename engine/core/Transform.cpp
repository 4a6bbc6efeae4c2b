/*
 * Keeps local position, rotation and scale as the source values and works out the world matrix,
 * rotation and position from them on demand. Local setters mark the transform and its subtree
 * dirty; the next world read first brings the parents up to date, then refreshes this transform's
 * cache. World setters convert their value into the parent's space and go through the local
 * setters. Re-parenting, sibling order and path look-up work on the parent and child links, and
 * RenderMatrix builds a blended matrix for drawing without storing it.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Quat.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {
constexpr float kRad = 3.14159265358979323846f / 180.0f;
Quaternion FromEuler(const Vector3& e) {
    return Quat::Euler(e);
}
Vector3 ToEuler(const Quaternion& q) {
    return Quat::EulerAngles(q);
}
}  // namespace

// Only the local pose is copied. The links to parent and children are left out, so a copy never
// appears in the source's hierarchy by itself.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

void Transform::MarkDirty() {
    // Children of a dirty transform are dirty already: a transform is only brought up to date after its parent
    // is, so none can be clean below a dirty one. (A car moved every step no longer walks its whole tree twice.)
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    // Translation × rotation × scale, built directly (the same numbers as multiplying the three out).
    Matrix4 local = glm::mat4_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = Vector4(localPosition_, 1.0f);
    if (parent_) {
        // Reading the parent's matrix updates the parent first, and so on up to the root. This
        // keeps the rule MarkDirty relies on: nothing is clean below a dirty transform.
        worldMatrix_ = parent_->localToWorldMatrix() * local;
        // Normalized so that rounding errors do not build up down a long chain.
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        worldPosition_ = Vector3(worldMatrix_[3]);
    } else {
        worldMatrix_ = local;
        worldRotation_ = localRotation_;
        worldPosition_ = localPosition_;
    }
    dirty_ = false;
}

Vector3 Transform::position() const {
    UpdateWorld();
    return worldPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so the local one is inverse(parent) * world.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::eulerAngles() const {
    return ToEuler(rotation());
}
void Transform::SetEulerAngles(const Vector3& e) {
    SetRotation(FromEuler(e));
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    ++version_;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    ++version_;
    MarkDirty();
}

Vector3 Transform::localEulerAngles() const {
    return ToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const Vector3& e) {
    SetLocalRotation(FromEuler(e));
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    ++version_;
    MarkDirty();
}

// Multiplies the scales up the chain axis by axis: 2 on the parent and 3 here give 6. Rotations in
// between are ignored, so under a rotated, unevenly scaled parent the matrix can hold skew that
// these three numbers do not show.
Vector3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vector3 Transform::forward() const {
    return rotation() * Vector3(0, 0, 1);
}
Vector3 Transform::right() const {
    return rotation() * Vector3(1, 0, 0);
}
Vector3 Transform::up() const {
    return rotation() * Vector3(0, 1, 0);
}

void Transform::SetForward(const Vector3& f) {
    // A vector shorter than about 1e-6 has no usable direction, so the rotation is left as it is.
    if (glm::dot(f, f) < 1e-12f) return;
    SetRotation(Quat::LookRotation(f));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}

// Rotates only, so length is kept and scale has no effect; TransformVector applies scale as well.
Vector3 Transform::TransformDirection(const Vector3& d) const {
    return rotation() * d;
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return glm::inverse(rotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const {
    // With w = 0 the matrix's translation drops out.
    return Vector3(localToWorldMatrix() * Vector4(v, 0.0f));
}

const Matrix4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return worldMatrix_;
}

// World matrices are affine (translation, rotation, scale down the chain): the 3×3 part inverted and the
// translation carried, a fraction of a general 4×4 inverse.
Matrix4 Transform::worldToLocalMatrix() const {
    return glm::affineInverse(localToWorldMatrix());
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    // A local delta is turned but not scaled, so its length is in world units even under a scaled
    // parent.
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    Quaternion r = FromEuler(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the object's own
    // axes.
    if (worldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    if (glm::dot(axis, axis) < 1e-12f) return;
    Quaternion r = glm::angleAxis(degrees * kRad, glm::normalize(axis));
    // Turns the offset from the point, then the object itself by the same rotation. From (0, 0,
    // 1), 90 degrees about +Y around the origin leads to (1, 0, 0).
    SetPosition(point + r * (position() - point));
    SetRotation(r * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 f = target - position();
    if (glm::dot(f, f) < 1e-12f) return;
    SetRotation(Quat::LookRotation(f, worldUp));
}

// Unlinks only: it neither marks anything dirty nor reports the change, which SetParent does after
// linking the new parent.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Refuse cycles: a transform can't become a child of its own descendant.
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;
    // The world pose has to be read before unlinking, since afterwards it would be worked out
    // against another parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(wp);
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
            Vector3 ps = parent_->lossyScale();
            // Divides out the new parent's scale: a world scale of 6 under a parent of 2 becomes
            // 3. An axis where the parent's scale is 0 gets 0 instead of a division by zero.
            localScale_ =
                Vector3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Needed even when the local values are kept, because the same local pose now gives another
    // world pose.
    ++version_;
    MarkDirty();
    // The new parent may be active where the old one was not, or the reverse, so the owner has its
    // activity worked out again.
    if (hasOwner()) gameObject().OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

// Walks one level per path part and takes the first direct child with that name: "a/b" finds b
// under a, not a b deeper down. No backtracking takes place if a second child named a exists. An
// empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as a child of itself here.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index applies to the list without this transform: with A, B, C, moving A to 1 gives B,
    // A, C, and any index above 2 puts it last.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // Relies on the clamp in SetSiblingIndex to bring the huge index down to the end.
    SetSiblingIndex(1 << 30);
}

void Transform::SetPreviousWorldPose(const Vector3& p, const Quaternion& q) {
    hasPreviousPose_ = true;
    previousPosition_ = p;
    previousRotation_ = q;
}

// Blends from the stored previous world pose at alpha 0 to the current one at alpha 1; scale is
// not blended. A transform without a previous pose follows its parent's blended matrix, so parts
// attached to a moving body stay in step with it.
Matrix4 Transform::RenderMatrix(float alpha) const {
    if (hasPreviousPose_) {
        Vector3 p = glm::mix(previousPosition_, position(), alpha);
        Quaternion q = glm::slerp(previousRotation_, rotation(), alpha);
        return glm::translate(Matrix4(1.0f), p) * glm::mat4_cast(q) * glm::scale(Matrix4(1.0f), lossyScale());
    }
    if (!parent_) return localToWorldMatrix();
    // Translation × rotation × scale, built directly (the same numbers as multiplying the three out).
    Matrix4 local = glm::mat4_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = Vector4(localPosition_, 1.0f);
    return parent_->RenderMatrix(alpha) * local;
}

}  // namespace engine
