/*
 * Runs timed changes of numbers, vectors and transforms. The static starters fill an item and hand
 * it to the current engine's manager, which gives back a handle holding only an id. Every setter
 * looks the item up again by that id, so a handle whose tween has ended does nothing. Update
 * advances the items, turns elapsed time into an eased fraction and passes the blended value to a
 * callback or a transform. Cancelling only marks an item done, and Update removes it later. Tweens
 * started while Update runs wait in a second list until the pass is over.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

// t is clamped first, but the result can leave 0..1: InBack dips to about -0.088 at t = 0.5, and
// OutBack and OutElastic pass 1 before settling on it.
float Evaluate(Ease ease, float t) {
    constexpr float kPi = 3.14159265358979323846f;
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InBack: {
            const float s = 1.70158f;
            return t * t * ((s + 1) * t - s);
        }
        case Ease::OutBack: {
            const float s = 1.70158f;
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        // The four arcs are one parabola shifted sideways and up. At t = 0.5 the second applies: t
        // becomes about -0.045, and the result is 0.0156 + 0.75, about 0.766.
        case Ease::OutBounce: {
            if (t < 1 / 2.75f) return 7.5625f * t * t;
            if (t < 2 / 2.75f) {
                t -= 1.5f / 2.75f;
                return 7.5625f * t * t + 0.75f;
            }
            if (t < 2.5f / 2.75f) {
                t -= 2.25f / 2.75f;
                return 7.5625f * t * t + 0.9375f;
            }
            t -= 2.625f / 2.75f;
            return 7.5625f * t * t + 0.984375f;
        }
        case Ease::OutElastic: {
            // The formula below gives about 1.0005 at t = 1, so both ends are returned exactly.
            if (t == 0 || t == 1) return t;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
        }
    }
    return t;
}

namespace {
TweenManager& Manager() {
    return Engine::Current().tweens();
}
}  // namespace

// ---- Tween handle ----------------------------------------------------------------------------------------

Tween TweenManager::Add(Item item) {
    // Ids count up and are not reused, so an old handle cannot reach a newer tween. During Update
    // the item goes to added_, since growing items_ could move the element, and the callback, that
    // Update is in the middle of using.
    item.id = nextId_++;
    Tween t(item.id);
    (updating_ ? added_ : items_).push_back(std::move(item));
    return t;
}

// Done items count as not found, even before they are erased. The pointer leads into a vector, so
// use it at once and do not keep it across an Add or Update.
TweenManager::Item* TweenManager::Find(uint64_t id) {
    for (auto& i : items_)
        if (i.id == id && !i.done) return &i;
    for (auto& i : added_)
        if (i.id == id && !i.done) return &i;
    return nullptr;
}

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> onUpdate) {
    TweenManager::Item item;
    item.kind = TweenManager::Kind::Value1;
    // A number travels in x, so both kinds of value share the same blending; Apply hands only x to
    // the callback.
    item.from = Vector3(from, 0, 0);
    item.to = Vector3(to, 0, 0);
    item.fromSet = true;
    item.duration = duration;
    item.onUpdate1 = std::move(onUpdate);
    return Manager().Add(std::move(item));
}

Tween Tween::Value(const Vector3& from, const Vector3& to, float duration,
                   std::function<void(const Vector3&)> onUpdate) {
    TweenManager::Item item;
    item.kind = TweenManager::Kind::Value3;
    item.from = from;
    item.to = to;
    item.fromSet = true;
    item.duration = duration;
    item.onUpdate3 = std::move(onUpdate);
    return Manager().Add(std::move(item));
}

Tween Tween::Move(Transform& target, const Vector3& to, float duration) {
    return Manager().AddTransform(TweenManager::Kind::Position, target, to, duration);
}
Tween Tween::MoveLocal(Transform& target, const Vector3& to, float duration) {
    return Manager().AddTransform(TweenManager::Kind::LocalPosition, target, to, duration);
}
Tween Tween::Scale(Transform& target, const Vector3& to, float duration) {
    return Manager().AddTransform(TweenManager::Kind::Scale, target, to, duration);
}
Tween Tween::Rotate(Transform& target, const Vector3& toEuler, float duration) {
    return Manager().AddTransform(TweenManager::Kind::Rotation, target, toEuler, duration);
}

void Tween::Cancel(Tween tween) {
    // The value stays where the last update left it, and onComplete is not called for a tween
    // cancelled before its end.
    if (auto* i = Manager().Find(tween.id_)) i->done = true;
}

void Tween::CancelAll(const Object& target) {
    auto& m = Manager();
    // Both lists are searched, so a tween started earlier in the same Update pass is stopped too.
    // Tweens without an owner never match.
    for (auto* list : {&m.items_, &m.added_})
        for (auto& i : *list)
            if (i.bound && i.owner.id() == target.id()) i.done = true;
}

bool Tween::IsTweening(const Object& target) {
    auto& m = Manager();
    for (auto* list : {&m.items_, &m.added_})
        for (auto& i : *list)
            if (!i.done && i.bound && i.owner.id() == target.id()) return true;
    return false;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* i = Manager().Find(id_)) i->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetEase(Ease ease) {
    if (auto* i = Manager().Find(id_)) i->ease = ease;
    return *this;
}
Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto* i = Manager().Find(id_)) i->unscaled = unscaled;
    return *this;
}
Tween& Tween::SetFrom(float from) {
    return SetFrom(Vector3(from, 0, 0));
}
Tween& Tween::SetFrom(const Vector3& from) {
    if (auto* i = Manager().Find(id_)) {
        i->from = from;
        i->fromSet = true;
    }
    return *this;
}
Tween& Tween::SetOwner(const Object& owner) {
    if (auto* i = Manager().Find(id_)) {
        // This replaces the owner of a transform tween as well: CancelAll and IsTweening then
        // match the new owner, while Update still checks the moved transform separately.
        i->owner = Ref<Object>(const_cast<Object*>(&owner));
        i->bound = true;
    }
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> done) {
    if (auto* i = Manager().Find(id_)) i->onComplete = std::move(done);
    return *this;
}
bool Tween::running() const {
    // Manager() needs a current engine, so without one the answer is false before any look-up.
    return Engine::HasCurrent() && Manager().Find(id_) != nullptr;
}

Tween TweenManager::AddTransform(Kind kind, Transform& target, const Vector3& to, float duration) {
    Item item;
    item.kind = kind;
    item.owner = Ref<Object>(&target);
    // fromSet stays false here, so the start value is read from the transform when the tween
    // begins, unless SetFrom gives one.
    item.bound = true;
    item.transform = Ref<Transform>(target);
    item.to = to;
    item.duration = duration;
    return Add(std::move(item));
}

bool TweenManager::MovesTransform(Kind kind) {
    return kind != Kind::Value1 && kind != Kind::Value3;
}

Vector3 TweenManager::Current(const Item& item) const {
    switch (item.kind) {
        case Kind::Position:
            return item.transform->position();
        case Kind::LocalPosition:
            return item.transform->localPosition();
        case Kind::Scale:
            return item.transform->localScale();
        case Kind::Rotation:
            return item.transform->localEulerAngles();
        default:
            return item.from;
    }
}

void TweenManager::Apply(Item& item, const Vector3& v) {
    switch (item.kind) {
        case Kind::Value1:
            if (item.onUpdate1) item.onUpdate1(v.x);
            break;
        case Kind::Value3:
            if (item.onUpdate3) item.onUpdate3(v);
            break;
        case Kind::Position:
            item.transform->SetPosition(v);
            break;
        case Kind::LocalPosition:
            item.transform->SetLocalPosition(v);
            break;
        case Kind::Scale:
            item.transform->SetLocalScale(v);
            break;
        case Kind::Rotation:
            item.transform->SetLocalEulerAngles(v);
            break;
    }
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    updating_ = true;
    for (size_t idx = 0; idx < items_.size(); ++idx) {
        Item& item = items_[idx];
        if (item.done) continue;
        // bound tells a tween whose owner is gone from one that never had an owner. Either loss
        // ends the tween without a last value or onComplete.
        if ((item.bound && !item.owner) || (MovesTransform(item.kind) && !item.transform)) {  // its object is gone
            item.done = true;
            continue;
        }
        float dt = item.unscaled ? unscaledDelta : scaledDelta;
        if (item.delay > 0) {
            item.delay -= dt;
            if (item.delay > 0) continue;
            // Time left over after the delay counts towards the tween: a delay of 0.05 with a step
            // of 0.08 leaves -0.03, so the tween starts 0.03 in.
            dt = -item.delay;
            item.delay = 0;
        }
        if (!item.started) {
            item.started = true;
            // Reading the start only now, after the delay, makes the tween leave from where the
            // object is at that moment, not where it was when the tween was created.
            if (!item.fromSet) item.from = Current(item);
        }
        item.elapsed += dt;
        if (item.elapsed >= item.duration) {
            // Marked done before the callbacks run, so inside them this tween already reads as not
            // running. A zero duration also ends here, which keeps the division below from
            // dividing by zero.
            item.done = true;
            Apply(item, item.to);  // exactly the end value
            if (item.onComplete) {
                // The end value has been applied by now, so the callback sees the final state.
                // Tweens it starts go to added_ and first advance in the next Update.
                auto done = std::move(item.onComplete);
                done();
            }
        } else {
            float k = Evaluate(item.ease, item.elapsed / item.duration);
            Apply(item, item.from + (item.to - item.from) * k);
        }
    }
    updating_ = false;
    // Erasing waits until the loop is over, so indexes and references hold during it. An item
    // cancelled while still in added_ is moved over, then skipped and erased by the next Update.
    items_.erase(std::remove_if(items_.begin(), items_.end(), [](const Item& i) { return i.done; }), items_.end());
    for (auto& a : added_) items_.push_back(std::move(a));
    added_.clear();
}

size_t TweenManager::runningCount() const {
    size_t n = 0;
    for (const auto& i : items_)
        if (!i.done) ++n;
    return n + added_.size();
}

}  // namespace engine
