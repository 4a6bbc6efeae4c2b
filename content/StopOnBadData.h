#pragma once
// StopOnBadData: a scene builder whose data file the game cannot use logs its one error line (naming the file,
// the field and what was expected) and asks the engine to quit with status 1, instead of crashing the run.
#include <functional>

#include "engine/core/SceneManager.h"

namespace content {

engine::SceneManager::Stage StopOnBadData(std::function<void(engine::Scene&)> build);

}  // namespace content
