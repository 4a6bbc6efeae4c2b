/*
 * Each frame Update measures how far the label is from the player, lets Visible judge whether it
 * should show, rewrites the texts if so, and switches the label's child objects on or off.
 * Initialize has to run once the target is set: it hangs the label on the racer and finds the
 * Statistics and the player that the later steps read. Without a player or a target, Update leaves
 * the parts as they are.
 */
#include "game/presentation/RacerName.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Quat.h"
#include "engine/core/Utf8.h"
#include "engine/core/Vec.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"

namespace Trelvik {

void RacerName::RemapRefs(engine::RefRemap& remap) {
    remap(target);
    remap(target_stats);
    remap(racerPosition);
    remap(racerName);
    remap(racerDistance);
    remap(player);
}

void RacerName::Initialize() {
    engine::Transform* racer = target.get();
    if (!racer) return;
    engine::Transform& label = transform();
    label.SetPosition(racer->localPosition() + positionOffset);
    const engine::Vector3 own = label.eulerAngles();
    // Takes only the racer's heading; the label keeps its own pitch and roll.
    label.SetEulerAngles(engine::Vector3(own.x, racer->eulerAngles().y, own.z));
    label.SetParent(racer);
    target_stats = racer->gameObject().GetComponent<Statistics>();
    player = engine::FindWithTag("Player");
}

void RacerName::Update() {
    // A label is only there to be read: where nothing is shown, the base hook takes it out of the frame's pass.
    if (engine::Engine::ShowsNothing()) return engine::Component::Update();
    const engine::SceneObject* me = player.get();
    if (!me || !target) return;
    const float distance = engine::Vec::Distance(transform().position(), me->transform().position());
    const bool visible = Visible(distance);
    if (visible) RefreshTexts(distance);
    const RaceManager* race = RaceManager::instance.get();
    // The state is tested apart from visibility, so outside the Racing state, or without a race
    // manager, the parts are hidden even when the racer is in range.
    SetPartsActive(visible && race && race->_raceState == RaceManager::RaceState::Racing);
}

// Reads player and target unchecked, so call it only after Update's null test.
bool RacerName::Visible(float distance) const {
    const engine::Transform& me = player->transform();
    // The racer lies behind the player: the player is ahead of it and needs no label.
    const bool playerAhead = me.InverseTransformPoint(target->position()).z < 0.0f;
    if (distance > visibleDistance || playerAhead) return false;
    if (displayMode == DisplayMode::AlwaysDisplay) return true;
    const Statistics* racer = target_stats.get();
    const Statistics* mine = player->GetComponent<Statistics>();
    // A player ranked 3 sees only the label of the racer ranked 2; if either Statistics is
    // missing, none shows.
    return racer && mine && racer->rank == mine->rank - 1;
}

void RacerName::RefreshTexts(float distance) {
    const Statistics* racer = target_stats.get();
    if (engine::TextMesh* position = racerPosition.get(); position && racer) {
        char digits[12];
        const auto end = std::to_chars(digits, digits + sizeof digits, racer->rank).ptr;
        // to_chars writes no terminator, so the length comes from its end pointer.
        position->SetText(std::string_view(digits, static_cast<size_t>(end - digits)));
    }
    if (engine::TextMesh* name = racerName.get(); name && racer) {
        // The clipped name is made again only when the racer's name changes.
        if (sourceName_ != racer->racerDetails.racerName) {
            // Keeps the unclipped name, since a long name would differ from its clipped text every
            // frame.
            sourceName_ = racer->racerDetails.racerName;
            name->SetText(ClippedName(sourceName_));
        }
    }
    if (engine::TextMesh* text = racerDistance.get()) {
        FormatDistance(distance, scratch_);
        text->SetText(scratch_);
    }
}

// Switches the children, not the label's own object, so Update keeps running and can show them
// again.
void RacerName::SetPartsActive(bool active) {
    for (engine::Transform* part : transform().children())
        if (part->gameObject().activeSelf() != active) part->gameObject().SetActive(active);
}

void RacerName::FormatDistance(float metres, std::string& out) {
    char digits[16];
    // 12.9 gives "12M"; zero, negative and NaN distances all give "0M".
    const long whole = metres > 0.0f ? static_cast<long>(metres) : 0;
    const auto end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
    out.assign(digits, static_cast<size_t>(end - digits));
    out += 'M';
}

std::string RacerName::ClippedName(const std::string& name) {
    const std::string valid = engine::Utf8::MakeValid(name);
    if (engine::Utf8::Length(valid) <= kMaxNameLength) return valid;
    // One place is kept for the ellipsis: a 20-character name becomes 15 characters plus the
    // ellipsis, while one of exactly 16 stays whole.
    std::string clipped(engine::Utf8::Prefix(valid, kMaxNameLength - 1));
    clipped += "\u2026";
    return clipped;
}

}  // namespace Trelvik
