/*
 * Keeps the enabled listeners in the order they were enabled, so the last live entry is the one
 * heard, and when it is disabled the one enabled before it takes over again.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

std::vector<Ref<AudioListener>>& AudioListener::Enabled() {
    static std::vector<Ref<AudioListener>> enabled;
    return enabled;
}

AudioListener* AudioListener::active() {
    auto& enabled = Enabled();
    for (auto it = enabled.rbegin(); it != enabled.rend(); ++it)
        if (AudioListener* l = it->get()) return l;
    return nullptr;
}

void AudioListener::OnEnable() {
    auto& enabled = Enabled();
    // Removing this listener before adding it keeps it in the list once and moves it to the newest
    // end.
    std::erase_if(enabled, [this](const Ref<AudioListener>& r) { return !r || r.get() == this; });
    enabled.push_back(Ref<AudioListener>(this));
    if (enabled.size() > 1)
        Log::Warning("Audio: " + std::to_string(enabled.size()) + " audio listeners are enabled; the one on \"" +
                     name() + "\", enabled last, is used");
}

void AudioListener::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<AudioListener>& r) { return !r || r.get() == this; });
}

}  // namespace engine
