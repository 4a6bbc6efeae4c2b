#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace engine {

namespace {

constexpr QualitySettings::Preset kPresets[QualitySettings::levelCount] = {
    {0, 400.0f},
    {2, 650.0f},
    {4, 1000.0f},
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
