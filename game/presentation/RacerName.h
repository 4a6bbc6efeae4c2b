#pragma once
// RacerName: the floating name label over an opponent, showing its position, name and distance to the player.
// The label's parts are shown only while the race runs, the player is near and the racer is not behind the
// player; in OnlyRankAhead mode only the racer one place ahead of the player is labelled.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"

namespace Trelvik {

class Statistics;

class RacerName : public engine::Behaviour {
    BR_COMPONENT(RacerName)
public:
    enum class DisplayMode { OnlyRankAhead = 0, AlwaysDisplay = 1 };

    // Names longer than this are cut and end in an ellipsis, so a label never spreads far over the road.
    static constexpr std::size_t kMaxNameLength = 16;

    DisplayMode displayMode = DisplayMode::OnlyRankAhead;
    engine::Ref<engine::Transform> target;
    engine::Ref<Statistics> target_stats;
    engine::Ref<engine::TextMesh> racerPosition;
    engine::Ref<engine::TextMesh> racerName;
    engine::Ref<engine::TextMesh> racerDistance;
    engine::Vector3 positionOffset{0.0f, 1.5f, 0.5f};
    float visibleDistance = 30.0f;
    engine::Ref<engine::SceneObject> player;

    void Update() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // Hangs the label over its target: called once the race manager has set the target.
    void Initialize();

    // The distance text: whole metres, cut (not rounded), followed by "M".
    static void FormatDistance(float metres, std::string& out);
    // A racer's name as the label shows it.
    static std::string ClippedName(const std::string& name);

private:
    bool Visible(float distance) const;
    void RefreshTexts(float distance);
    void SetPartsActive(bool active);

    std::string scratch_;
    std::string sourceName_;
};

}  // namespace Trelvik
