#pragma once
// Object: the base of everything that lives in a scene (scene objects and components). Each object holds a slot
// in a generation-counted registry, so a Ref<T> to it reads as null once the object is gone — a destroyed car
// can never be called through a stale pointer.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

struct ObjectId {
    uint32_t index = 0;  // 0 = no object
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    Object(const Object& other);             // a copy is a new object with its own id
    Object& operator=(const Object& other);  // keeps this object's id
    virtual ~Object();

    ObjectId id() const { return id_; }
    // True while Destroy() is pending for this object (it still exists until the end of the frame).
    bool destroyPending() const { return destroyPending_; }

    // Is the object with this id still alive? (Inline: every Ref read asks.)
    static bool Alive(ObjectId id);
    static Object* Lookup(ObjectId id);

protected:
    friend class Scene;
    bool destroyPending_ = false;

private:
    ObjectId id_;
};

namespace detail {
// The registry's slots as Alive reads them (kept by Object.cpp whenever the registry grows).
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct ObjectSlotView {
    const ObjectSlot* data = nullptr;
    uint32_t size = 0;
};
extern ObjectSlotView g_objectSlots;

// While a component is copied for Instantiate, every Ref its copy constructor copies is noted here (where the copy
// lives, what it points at), so the finished copy can be checked for Refs its class's RemapRefs leaves pointing at
// the original tree. Null the rest of the time.
struct RefCopyNote {
    const void* where;
    ObjectId target;
};
extern std::vector<RefCopyNote>* g_refCopyNotes;
void NoteRefCopy(const void* where, ObjectId target);
}  // namespace detail

inline bool Object::Alive(ObjectId id) {
    const detail::ObjectSlotView& s = detail::g_objectSlots;
    return id.index != 0 && id.index < s.size && s.data[id.index].generation == id.generation &&
           s.data[id.index].object != nullptr;
}

// A handle to an Object that reads as null once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), id_(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}
    Ref(T& r) : Ref(&r) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}
    Ref(const Ref& other) : ptr_(other.ptr_), id_(other.id_) { NoteCopy(); }
    Ref(Ref&&) noexcept = default;
    Ref& operator=(const Ref& other) {
        ptr_ = other.ptr_;
        id_ = other.id_;
        NoteCopy();
        return *this;
    }
    Ref& operator=(Ref&&) noexcept = default;

    T* get() const { return (ptr_ && Object::Alive(id_)) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Ref(); }
    ObjectId id() const { return id_; }
    // The raw pointer regardless of liveness (for remapping during copies only).
    T* raw() const { return ptr_; }

private:
    void NoteCopy() const {
        if (detail::g_refCopyNotes && id_.index != 0) [[unlikely]]
            detail::NoteRefCopy(this, id_);
    }

    T* ptr_ = nullptr;
    ObjectId id_{};
};

template <class T>
Ref(T*) -> Ref<T>;

}  // namespace engine
