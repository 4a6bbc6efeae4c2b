/*
 * Wraps a scene builder in a lambda that owns it and turns a std::exception into a log line and a
 * quit request; other thrown types pass through.
 */
#include "content/StopOnBadData.h"

#include <exception>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace content {

engine::SceneManager::Stage StopOnBadData(std::function<void(engine::Scene&)> build) {
    return [build = std::move(build)](engine::Scene& scene) {
        try {
            build(scene);
        } catch (const std::exception& error) {
            engine::Log::Error(error.what());
            engine::Engine::Current().RequestQuit(1);
        }
    };
}

}  // namespace content
