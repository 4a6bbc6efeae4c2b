/*
 * Collects coloured world-space lines with an expiry time in one capped list. The static calls
 * find the current renderer and pass their lines to its Add; Expire later removes the lines whose
 * time has come.
 */
#include "engine/render/DebugLines.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace engine {

DebugLines::DebugLines() {
    lines_.reserve(1024);
}

void DebugLines::Add(const Vector3& from, const Vector3& to, const Color& color, float duration, bool depthTest) {
    if (lines_.size() >= kMaxLines) {
        if (!warned_) Log::Warning("DebugLines: more than 65536 lines at once; the rest are dropped");
        warned_ = true;
        return;
    }
    // A negative duration counts as 0, so the line expires at the moment it was added and goes at
    // the first Expire that has reached that time.
    lines_.push_back(Line{from, to, color, Time::unscaledTime() + std::max(0.0f, duration), depthTest});
}

void DebugLines::Expire(double now) {
    std::erase_if(lines_, [now](const Line& l) { return l.expiresAt <= now; });
}

void DebugLines::Draw(const Vector3& from, const Vector3& to, const Color& color, float duration, bool depthTest) {
    if (Renderer* r = Renderer::Current()) r->debugLines().Add(from, to, color, duration, depthTest);
}

void DebugLines::DrawRay(const Vector3& start, const Vector3& direction, const Color& color, float duration,
                         bool depthTest) {
    Draw(start, start + direction, color, duration, depthTest);
}

void DebugLines::DrawBox(const Bounds& box, const Color& color, float duration) {
    const Vector3 lo = box.min(), hi = box.max();
    // Bits 1, 2 and 4 of the index pick the high x, y and z. Corners that differ in one bit share
    // an edge, and starting only from the clear bit draws each of the 12 edges once: corner 1
    // leads to 3 and 5.
    auto corner = [&](int i) { return Vector3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z); };
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) Draw(corner(i), corner(i | bit), color, duration);
}

}  // namespace engine
