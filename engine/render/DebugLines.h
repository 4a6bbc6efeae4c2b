#pragma once
// DebugLines: world-space lines for looking at what the game thinks (ray casts, routes, wheel contacts). A line
// is drawn by every camera for `duration` seconds of real time, or for the next frame only when the duration
// is 0. The static calls go to the current renderer and are dropped when there is none.
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/Color.h"

namespace engine {

class DebugLines {
public:
    struct Line {
        Vector3 from;
        Vector3 to;
        Color color;
        double expiresAt;
        bool depthTest;
    };
    // More than this many lines at once are dropped (one warning), so a forgotten long duration cannot grow
    // without end.
    static constexpr size_t kMaxLines = 1 << 16;

    DebugLines();

    static void Draw(const Vector3& from, const Vector3& to, const Color& color = Color::White(), float duration = 0,
                     bool depthTest = true);
    static void DrawRay(const Vector3& start, const Vector3& direction, const Color& color = Color::White(),
                        float duration = 0, bool depthTest = true);
    static void DrawBox(const Bounds& box, const Color& color = Color::White(), float duration = 0);

    void Add(const Vector3& from, const Vector3& to, const Color& color, float duration, bool depthTest);
    const std::vector<Line>& lines() const { return lines_; }
    // After a frame is drawn: lines whose time is up go.
    void Expire(double now);
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    bool warned_ = false;
};

}  // namespace engine
