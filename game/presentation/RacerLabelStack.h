#pragma once
// RacerLabelStack: keeps the opponents' floating name labels from covering each other. After every frame it takes
// the labels on show, nearest first, and lifts the lines of any label whose block would overlap on screen one that
// is already placed, just above it; a label with room of its own sinks back to its place. Lifts ease in and out so
// the labels glide rather than jump. The labels themselves stay where they hang: only their first child (the
// lines) moves, so the distance each label measures to the player is unchanged.
//
// A label hangs at the same height over every racer; over a vehicle taller than that (a truck) its lines start just
// above the roof instead, so the body never hides them.
//
// The labels are collected once, when the race is first seen running; a frame only reads and moves them.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace Trelvik {

class RacerName;

class RacerLabelStack : public engine::Behaviour {
    BR_COMPONENT(RacerLabelStack)
public:
    static constexpr int kMaxLabels = 32;

    // The camera the labels are seen through; the main camera when unset.
    engine::Ref<engine::Camera> view;
    // Space left between a vehicle's roof and the label's lowest line, in metres.
    float roofClearance = 0.25f;
    // Screen gap left between a lifted label and the one under it, in pixels.
    float gap = 2.0f;
    // How quickly a lift eases to where it should be (share of the way per second).
    float easeSpeed = 10.0f;
    // How much nearer (metres) a label under a lifted one must come before the two change places.
    float stickiness = 1.5f;

    void LateUpdate() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // Collects the scene's labels (the race does it itself when it starts running).
    void CollectLabels();
    // How far a label's lines are lifted now to clear other labels, in metres; 0 for a label not collected.
    float LiftOf(const RacerName& label) const;

    // A label's lines on the screen.
    struct Block {
        float left = 0, right = 0, bottom = 0, top = 0;  // pixels
        float depth = 0;                                 // metres in front of the camera
        float order = 0;                                 // the depth it is stacked by
        float pixelsPerMetre = 0;
        int slot = 0;
    };
    // How far (pixels) block must rise to clear every block of under, gap pixels apart: it goes over each one it
    // would touch, and again over any it meets on the way up. Each rise is higher than the last, so this ends
    // even where a label close to the lens measures thousands of pixels and float rounding leaves a lifted block
    // a hair short of the top it was lifted to.
    static float RaiseToClear(const Block& block, const Block* under, int count, float gap);

private:
    bool Measure(const engine::Camera& camera, const RacerName& label, float overRoof, Block& block);
    float OverRoof(const RacerName& label) const;

    std::vector<engine::Ref<RacerName>> labels_;
    std::array<float, kMaxLabels> lift_{};
    std::array<float, kMaxLabels> overRoof_{};  // metres the lines start above the label, to clear the roof
    bool collected_ = false;
};

}  // namespace Trelvik
