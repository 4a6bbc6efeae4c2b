#pragma once
// Value tweening: a number, vector, position, scale or rotation from one value to another over a time, with an
// optional delay, an easing and an update callback. The last update delivers exactly the end value. Tweens run on
// scaled game time unless made unscaled, and stop by themselves when the object they move is destroyed.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    OutBounce,
    OutElastic
};

float Evaluate(Ease ease, float t);

class TweenManager;

// Handle to a running tween; the setters chain. A handle to a finished tween is harmless.
class Tween {
public:
    static Tween Value(float from, float to, float duration, std::function<void(float)> onUpdate);
    static Tween Value(const Vector3& from, const Vector3& to, float duration,
                       std::function<void(const Vector3&)> onUpdate);
    static Tween Move(Transform& target, const Vector3& to, float duration);         // world position
    static Tween MoveLocal(Transform& target, const Vector3& to, float duration);    // local position
    static Tween Scale(Transform& target, const Vector3& to, float duration);        // local scale
    static Tween Rotate(Transform& target, const Vector3& toEuler, float duration);  // local Euler angles
    static void Cancel(Tween tween);
    // Stops every tween bound to this object (a transform, or the owner object given with SetOwner).
    static void CancelAll(const Object& target);
    static bool IsTweening(const Object& target);

    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    Tween& SetUnscaled(bool unscaled = true);
    // Start from this value instead of the current one.
    Tween& SetFrom(float from);
    Tween& SetFrom(const Vector3& from);
    // Stop the tween when this object is destroyed.
    Tween& SetOwner(const Object& owner);
    Tween& OnComplete(std::function<void()> done);

    uint64_t id() const { return id_; }
    bool running() const;

private:
    friend class TweenManager;
    explicit Tween(uint64_t id) : id_(id) {}
    uint64_t id_ = 0;
};

class TweenManager {
public:
    void Update(float scaledDelta, float unscaledDelta);
    size_t runningCount() const;

private:
    friend class Tween;
    enum class Kind { Value1, Value3, Position, LocalPosition, Scale, Rotation };
    struct Item {
        uint64_t id;
        Kind kind;
        Ref<Object> owner;  // bound object (the moved transform, or the owner given); null ref = unbound
        bool bound = false;
        // What a transform tween moves, held apart from the owner: the tween ends when either is gone.
        Ref<Transform> transform;
        Vector3 from{0}, to{0};
        bool fromSet = false;
        bool started = false;
        float duration = 0, delay = 0, elapsed = 0;
        Ease ease = Ease::Linear;
        bool unscaled = false;
        bool done = false;
        std::function<void(float)> onUpdate1;
        std::function<void(const Vector3&)> onUpdate3;
        std::function<void()> onComplete;
    };
    static bool MovesTransform(Kind kind);
    Item* Find(uint64_t id);
    Tween Add(Item item);
    Tween AddTransform(Kind kind, Transform& target, const Vector3& to, float duration);
    void Apply(Item& item, const Vector3& value);
    Vector3 Current(const Item& item) const;

    std::vector<Item> items_;
    std::vector<Item> added_;
    uint64_t nextId_ = 1;
    bool updating_ = false;
};

}  // namespace engine
