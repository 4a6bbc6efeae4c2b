#include "game/presentation/RacerLabelScale.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Mathf.h"
#include "game/presentation/RacerName.h"
#include "game/race/RaceManager.h"

namespace Trelvik {

void RacerLabelScale::RemapRefs(engine::RefRemap& remap) {
    remap(view);
    for (Line& line : lines_) remap(line.text);
}

float RacerLabelScale::ScaleFor(const engine::Camera& camera) const {
    if (camera.orthographic) return 1.0f;
    const float width = static_cast<float>(camera.pixelWidth()), height = static_cast<float>(camera.pixelHeight());
    if (width <= 0.0f || height <= width) return 1.0f;
    // A metre's height on the screen against the screen's shorter side, here and on the same screen turned wide
    // (where the camera draws at its own angle).
    const auto halfTan = [](float degrees) { return std::tan(degrees * 0.5f * engine::Mathf::Deg2Rad); };
    const float shrink = (width / height) * halfTan(camera.renderedFieldOfView()) / halfTan(camera.fieldOfView);
    return std::clamp(shrink, 1.0f, maxScale);
}

void RacerLabelScale::Collect() {
    lines_.clear();
    for (const RacerName* label : engine::FindObjectsOfType<RacerName>(true))
        for (const engine::Ref<engine::TextMesh>* ref :
             {&label->racerPosition, &label->racerName, &label->racerDistance})
            if (engine::TextMesh* text = ref->get())
                lines_.push_back({*text, text->size, text->transform().localPosition().y});
    collected_ = true;
    applied_ = 1.0f;
}

void RacerLabelScale::Apply(float scale) {
    for (const Line& line : lines_) {
        engine::TextMesh* text = line.text.get();
        if (!text) continue;
        text->size = line.size * scale;
        engine::Vector3 at = text->transform().localPosition();
        at.y = line.y * scale;
        text->transform().SetLocalPosition(at);
    }
    applied_ = scale;
}

void RacerLabelScale::LateUpdate() {
    // The labels are only there to be read: where nothing is shown, the base hook takes this out of the pass.
    if (engine::Engine::ShowsNothing()) return engine::Component::LateUpdate();
    if (!collected_) {
        const RaceManager* race = RaceManager::instance.get();
        if (!race || race->_raceState != RaceManager::RaceState::Racing) return;
        Collect();
    }
    const engine::Camera* camera = view ? view.get() : engine::Camera::main();
    if (!camera) return;
    const float scale = ScaleFor(*camera);
    if (std::fabs(scale - applied_) > 0.01f) Apply(scale);
}

}  // namespace Trelvik
