#pragma once
// CanvasGroup: settings for a whole branch of the UI at once — fade it (alpha multiplies every graphic below),
// make its widgets ignore the player (interactable), or let pointers pass through it (blocksRaycasts). Groups
// nest: alphas multiply and either switch off wins, unless a group ignores the groups above it.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup final : public Behaviour {
    BR_COMPONENT(CanvasGroup)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups on and above `object` allow, combined.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect For(const SceneObject& object);

    // Tell the object's rectangle that its groups changed.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine
