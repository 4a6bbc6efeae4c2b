#include "engine/core/Object.h"

#include <vector>

namespace engine {

detail::ObjectSlotView detail::g_objectSlots;
std::vector<detail::RefCopyNote>* detail::g_refCopyNotes = nullptr;

void detail::NoteRefCopy(const void* where, ObjectId target) {
    g_refCopyNotes->push_back({where, target});
}

namespace {
using Slot = detail::ObjectSlot;
// Slot 0 is never used, so a default ObjectId is always dead. The registry is never taken down: objects kept in
// static storage (a test's clips, say) may be destroyed at exit after it would have been.
std::vector<Slot>& Slots() {
    static auto* slots = new std::vector<Slot>(1);
    return *slots;
}
std::vector<uint32_t>& FreeList() {
    static auto* free = new std::vector<uint32_t>();
    return *free;
}

ObjectId Acquire(Object* o) {
    auto& slots = Slots();
    auto& free = FreeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
        detail::g_objectSlots = {slots.data(), static_cast<uint32_t>(slots.size())};
    }
    slots[index].object = o;
    return {index, slots[index].generation};
}

void Release(ObjectId id) {
    auto& slots = Slots();
    if (id.index == 0 || id.index >= slots.size()) return;
    Slot& s = slots[id.index];
    if (s.generation != id.generation) return;
    s.object = nullptr;
    ++s.generation;
    FreeList().push_back(id.index);
}
}  // namespace

Object::Object() : id_(Acquire(this)) {}
Object::Object(const Object&) : id_(Acquire(this)) {}
Object& Object::operator=(const Object&) {
    return *this;
}
Object::~Object() {
    Release(id_);
}

Object* Object::Lookup(ObjectId id) {
    return Alive(id) ? Slots()[id.index].object : nullptr;
}

}  // namespace engine
