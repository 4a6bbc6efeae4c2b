/*
 * Keeps the racers' floating labels from covering one another on the screen. Once the race is
 * first seen running, the labels are collected and each gets a fixed offset that clears its
 * racer's roof. After that, every late update measures each visible label as a rectangle in
 * pixels, sorts the rectangles by depth and raises each one past those nearer than it. The raise
 * is turned back into metres and eased into the label's lift. Labels, lifts and roof offsets share
 * one index, which each rectangle carries through the sort as its slot.
 */
#include "game/presentation/RacerLabelStack.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/presentation/RacerName.h"
#include "game/race/RaceManager.h"

namespace Trelvik {

namespace {

// The part of a label that moves: the one child that holds its lines.
engine::Transform* LinesOf(const RacerName& label) {
    const engine::Transform& own = label.transform();
    return own.childCount() > 0 ? own.GetChild(0) : nullptr;
}

void SetLift(engine::Transform& lines, float metres) {
    const engine::Vector3 at(0.0f, metres, 0.0f);
    if (lines.localPosition() != at) lines.SetLocalPosition(at);
}

}  // namespace

void RacerLabelStack::RemapRefs(engine::RefRemap& remap) {
    remap(view);
    for (engine::Ref<RacerName>& label : labels_) remap(label);
}

void RacerLabelStack::CollectLabels() {
    labels_.clear();
    for (RacerName* label : engine::FindObjectsOfType<RacerName>(true)) {
        // The lifts, roof offsets and rectangles sit in fixed arrays indexed like labels_, so
        // labels beyond kMaxLabels are left out and stay where they are.
        if (labels_.size() == kMaxLabels) break;
        labels_.emplace_back(*label);
    }
    lift_.fill(0.0f);
    overRoof_.fill(0.0f);
    for (size_t i = 0; i < labels_.size(); ++i) overRoof_[i] = OverRoof(*labels_[i]);
    collected_ = true;
}

float RacerLabelStack::OverRoof(const RacerName& label) const {
    const engine::Transform* racer = label.target.get();
    if (!racer) return 0.0f;
    // The top of the racer's body, seen upright as it stands on the grid.
    float roof = -1e9f;
    for (const engine::MeshRenderer* body : racer->gameObject().GetComponentsInChildren<engine::MeshRenderer>())
        roof = std::max(roof, body->bounds().max().y);
    // Measured from the label's own point: a roof at 1.8 with 0.2 clearance over a label at 1.5
    // gives 0.5. A label already high enough gives 0, as does a racer with no renderers, whose
    // roof stays at -1e9.
    const float above = roof + roofClearance - label.transform().position().y;
    return above > 0.0f ? above : 0.0f;
}

float RacerLabelStack::LiftOf(const RacerName& label) const {
    for (size_t i = 0; i < labels_.size(); ++i)
        if (labels_[i].get() == &label) return lift_[i];
    return 0.0f;
}

bool RacerLabelStack::Measure(const engine::Camera& camera, const RacerName& label, float overRoof, Block& block) {
    const engine::Vector3 at = camera.WorldToScreenPoint(label.transform().position());
    // A point at or behind the near plane has no usable screen position, and a depth of zero would
    // break the division below.
    if (at.z <= camera.nearClipPlane) return false;
    const float viewHeight = camera.orthographic
                                 ? 2.0f * camera.orthographicSize
                                 : 2.0f * at.z * std::tan(camera.renderedFieldOfView() * 0.5f * engine::Mathf::Deg2Rad);
    // At depth 10 with a 90 degree view the visible height is 20 metres, so a screen 1000 pixels
    // high gives 50 pixels per metre.
    block.pixelsPerMetre = static_cast<float>(camera.pixelHeight()) / viewHeight;
    // The block of lines, each standing on its own baseline above the label's point.
    float halfWidth = 0.0f, bottom = 0.0f, top = 0.0f;
    bool any = false;
    for (const engine::Ref<engine::TextMesh>* ref : {&label.racerPosition, &label.racerName, &label.racerDistance}) {
        engine::TextMesh* text = ref->get();
        if (!text || text->text().empty()) continue;
        const engine::Vector2 size = text->textSize() * text->transform().lossyScale().y;
        // The current lift is left out on purpose: the rectangle is where the label would rest, so
        // last frame's raise does not feed into this one.
        const float base = overRoof + text->transform().localPosition().y;
        halfWidth = std::max(halfWidth, size.x * 0.5f);
        bottom = any ? std::min(bottom, base) : base;
        top = any ? std::max(top, base + size.y) : base + size.y;
        any = true;
    }
    if (!any) return false;
    block.left = at.x - halfWidth * block.pixelsPerMetre;
    block.right = at.x + halfWidth * block.pixelsPerMetre;
    block.bottom = at.y + bottom * block.pixelsPerMetre;
    block.top = at.y + top * block.pixelsPerMetre;
    block.depth = at.z;
    return true;
}

// Returns the pixels block must rise to clear the first count rectangles of under. Passes repeat
// because one raise can run into another rectangle. With a gap of 4, a block at 100 to 120 over
// one at 90 to 110 rises 14; its top, now 134, meets one at 130 to 150, so the raise becomes 54.
// The raise only grows, and each rectangle can set it just once, so the loop ends.
float RacerLabelStack::RaiseToClear(const Block& block, const Block* under, int count, float gap) {
    float raise = 0.0f;
    for (bool moved = true; moved;) {
        moved = false;
        for (int j = 0; j < count; ++j) {
            const Block& other = under[j];
            const bool across = block.left < other.right + gap && block.right > other.left - gap;
            const bool upDown = block.bottom + raise < other.top + gap && block.top + raise > other.bottom - gap;
            const float over = other.top + gap - block.bottom;
            if (across && upDown && over > raise) {
                raise = over;
                moved = true;
            }
        }
    }
    return raise;
}

void RacerLabelStack::LateUpdate() {
    // The labels are not shown, so they need no room: the base hook takes this out of the pass.
    if (engine::Engine::ShowsNothing()) return engine::Component::LateUpdate();
    if (!collected_) {
        const RaceManager* race = RaceManager::instance.get();
        if (!race || race->_raceState != RaceManager::RaceState::Racing) return;
        CollectLabels();
    }
    const engine::Camera* camera = view ? view.get() : engine::Camera::main();

    std::array<Block, kMaxLabels> blocks;
    int count = 0;
    for (size_t i = 0; i < labels_.size(); ++i) {
        const RacerName* label = labels_[i].get();
        engine::Transform* lines = label ? LinesOf(*label) : nullptr;
        if (!lines) continue;
        // Count advances only when the measuring succeeds, so a hidden label's entry is reused by
        // the next one.
        Block& block = blocks[static_cast<size_t>(count)];
        block.slot = static_cast<int>(i);
        const bool shown = camera && label->gameObject().activeInHierarchy() && lines->gameObject().activeSelf();
        if (shown && Measure(*camera, *label, overRoof_[i], block)) {
            ++count;
        } else {
            // Off screen: back in place, ready to show where it belongs.
            lift_[i] = 0.0f;
            SetLift(*lines, overRoof_[i]);
        }
    }
    // Nearest first: the nearer label keeps its place and the farther one goes over it. A label already lifted
    // counts as a little farther, so two cars running side by side do not swap their labels back and forth.
    for (int i = 0; i < count; ++i) {
        Block& block = blocks[static_cast<size_t>(i)];
        block.order = block.depth + (lift_[static_cast<size_t>(block.slot)] > 0.0f ? stickiness : 0.0f);
    }
    std::sort(blocks.begin(), blocks.begin() + count, [](const Block& a, const Block& b) { return a.order < b.order; });

    // Capped at 1 so that a long frame lands on the target instead of overshooting it.
    const float ease = std::min(1.0f, engine::Time::deltaTime() * easeSpeed);
    for (int i = 0; i < count; ++i) {
        Block& block = blocks[static_cast<size_t>(i)];
        const float raise = RaiseToClear(block, blocks.data(), i, gap);
        // The rectangle takes the full raise at once, though the label eases towards it, so
        // farther labels stack against its final place.
        block.bottom += raise;
        block.top += raise;
        const size_t slot = static_cast<size_t>(block.slot);
        float& lift = lift_[slot];
        lift += (raise / block.pixelsPerMetre - lift) * ease;
        if (engine::Transform* lines = LinesOf(*labels_[slot])) SetLift(*lines, overRoof_[slot] + lift);
    }
}

}  // namespace Trelvik
