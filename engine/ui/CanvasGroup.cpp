/*
 * Tells the rectangle when a group comes or goes, and works out the combined effect for one object
 * by walking up its parents. For reads the components directly, so it needs no layout pass first.
 */
#include "engine/ui/CanvasGroup.h"

#include <typeinfo>

#include "engine/core/Mathf.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
void CanvasGroup::OnEnable() {
    RectTransform::PartsChangedOn(*this);
}
void CanvasGroup::OnDisable() {
    RectTransform::PartsChangedOn(*this);
}
void CanvasGroup::OnDestroy() {
    RectTransform::PartsChangedOn(*this);
}

CanvasGroup::Effect CanvasGroup::For(const SceneObject& object) {
    Effect e;
    for (const SceneObject* o = &object; o; o = o->parentObject()) {
        bool stop = false;
        for (const auto& c : o->components()) {
            // The class is final: the exact type is enough, and far cheaper than a cast (widgets ask every frame).
            if (!c || typeid(*c) != typeid(CanvasGroup)) continue;
            const auto* g = static_cast<const CanvasGroup*>(c.get());
            if (!g->enabled()) continue;
            // Multiplying makes nesting order irrelevant: 0.5 inside 0.4 gives 0.2.
            e.alpha *= Mathf::Clamp01(g->alpha);
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Checked only after the whole object, so its other groups still count.
        if (stop) break;
    }
    return e;
}

}  // namespace engine
