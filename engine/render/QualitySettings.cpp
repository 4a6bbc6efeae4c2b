#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

constexpr QualitySettings::Preset kPresets[QualitySettings::levelCount] = {
    {0, 400.0f, 120.0f, 0.5f},
    {2, 650.0f, 250.0f, 0.75f},
    // The best level keeps every camera's own far plane, draws every small thing and draws at full size.
    {4, std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), 1.0f},
};

}  // namespace

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    level_ = std::clamp(level, 0, levelCount - 1);
    if (applyExpensiveChanges || appliedMsaa_ < 0) appliedMsaa_ = kPresets[level_].msaaSamples;
}

const QualitySettings::Preset& QualitySettings::PresetFor(int level) {
    return kPresets[std::clamp(level, 0, levelCount - 1)];
}

}  // namespace engine
