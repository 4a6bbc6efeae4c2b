/*
 * Carries out the object side of creation, re-parenting, activation and attaching components. With
 * a scene set, changes are handed to it so that it can run the lifecycle; without one, only the
 * object's own data changes.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->owner_ = this;
    t->awoken_ = true;
    t->started_ = true;
    // components_ owns the Transform and holds it first; transform_ is a plain shortcut to it.
    transform_ = t.get();
    components_.push_back(std::move(t));
}

SceneObject::~SceneObject() {
    // Children are owned by the scene, not by their parent; just unlink.
    for (Transform* c : transform_->children_) c->parent_ = nullptr;
    transform_->children_.clear();
    transform_->DetachFromParent();
}

SceneObject* SceneObject::parentObject() const {
    Transform* p = transform_->parent();
    return p ? &p->gameObject() : nullptr;
}

void SceneObject::SetLayer(int layer) {
    // Values outside 0 to 31 are ignored and the old layer stays.
    if (layer >= 0 && layer < 32) layer_ = layer;
}

void SceneObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* c : transform_->children()) c->gameObject().SetLayerRecursively(layer);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (scene_)
        scene_->OnObjectActivationChanged(*this);
    else {
        SceneObject* p = parentObject();
        activeInHierarchy_ = activeSelf_ && (!p || p->activeInHierarchy_);
    }
}

void SceneObject::OnParentChanged() {
    if (scene_) scene_->OnObjectActivationChanged(*this);
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (scene_) scene_->OnComponentAttached(ref);
}

Component& SceneObject::AddComponentCopy(const Component& source) {
    auto copy = source.Clone();
    // The copy must go through its own lifecycle whatever state the source is in, and the flags
    // have to be cleared before Attach, which may wake it at once.
    copy->awoken_ = false;
    copy->started_ = false;
    copy->onEnableCalled_ = false;
    Component& ref = *copy;
    Attach(std::move(copy));
    return ref;
}

}  // namespace engine
