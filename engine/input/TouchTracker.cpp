/*
 * Collects finger events between polls and hands them out in Report, which also moves each entry
 * through its life. Down adds an entry, Move and Up change it, and it leaves the list only after a
 * Report has written it as released or canceled. The entries fill the front of one fixed array, in
 * the order the fingers came down.
 */
#include "engine/input/TouchTracker.h"

namespace engine {

// Skips fingers already lifted, so a device id reused before the next Report gets a new entry
// instead of reviving the old one.
TouchTracker::Finger* TouchTracker::FindExternal(int64_t externalId) {
    for (int i = 0; i < count_; ++i)
        if (fingers_[i].externalId == externalId && fingers_[i].state == RawTouchState::Down && !fingers_[i].upPending)
            return &fingers_[i];
    return nullptr;
}

// With ids 0 and 2 in use this gives 1. A lifted finger holds its id until Report drops it.
int TouchTracker::LowestFreeId() const {
    for (int id = 0;; ++id) {
        bool used = false;
        for (int i = 0; i < count_ && !used; ++i) used = fingers_[i].fingerId == id;
        if (!used) return id;
    }
}

void TouchTracker::Down(int64_t externalId, glm::vec2 position) {
    if (Finger* f = FindExternal(externalId)) {
        f->position = position;
        return;
    }
    if (count_ == kMaxTouches) return;  // more fingers than a screen reports; the extra one is ignored
    Finger f;
    f.externalId = externalId;
    f.fingerId = LowestFreeId();
    f.position = position;
    fingers_[count_++] = f;
}

void TouchTracker::Move(int64_t externalId, glm::vec2 position) {
    if (Finger* f = FindExternal(externalId)) f->position = position;
}

void TouchTracker::Up(int64_t externalId, bool canceled) {
    Finger* f = FindExternal(externalId);
    if (!f) return;
    if (f->reported) {
        f->state = canceled ? RawTouchState::Canceled : RawTouchState::Released;
    } else {
        f->upPending = true;
        f->cancelPending = canceled;
    }
}

void TouchTracker::CancelAll() {
    for (int i = 0; i < count_; ++i) {
        Finger& f = fingers_[i];
        // A finger already lifted keeps its own ending, released or canceled.
        if (f.state != RawTouchState::Down || f.upPending) continue;
        if (f.reported) {
            f.state = RawTouchState::Canceled;
        } else {
            f.upPending = true;
            f.cancelPending = true;
        }
    }
}

void TouchTracker::Report(InputDeviceState& state) {
    state.touchCount = count_;
    for (int i = 0; i < count_; ++i)
        state.touches[i] = RawTouch{fingers_[i].fingerId, fingers_[i].position, fingers_[i].state};

    // Released fingers have been seen released: drop them. Fingers seen down may now deliver a pending lift.
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
        Finger f = fingers_[i];
        if (f.state != RawTouchState::Down) continue;
        f.reported = true;
        if (f.upPending) {
            f.state = f.cancelPending ? RawTouchState::Canceled : RawTouchState::Released;
            f.upPending = false;
        }
        // For a tap between two polls, the first Report writes Down and stores Released here; the
        // second writes Released and drops it. kept never passes i, so no unread entry is
        // overwritten.
        fingers_[kept++] = f;
    }
    count_ = kept;
}

}  // namespace engine
