#pragma once
// AudioListener: the ears of the scene, usually on the camera. Sounds are heard from its position and facing.
// Only one listens: the one enabled most recently (a warning is logged when several are enabled). Without
// any, sounds are heard from the world's origin looking along +z.
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Behaviour {
    BR_COMPONENT(AudioListener)
public:
    // Overall volume of everything heard, 0 .. 1 (values outside are clamped when applied).
    static inline float volume = 1.0f;

    // The listener in use, or null.
    static AudioListener* active();

    void OnEnable() override;
    void OnDisable() override;

private:
    static std::vector<Ref<AudioListener>>& Enabled();
};

}  // namespace engine
