#include "engine/ui/UiEvent.h"

#include "engine/core/Log.h"

namespace engine::detail {
namespace {
UiListenerId g_next = 1;
}

UiListenerId NextUiListenerId() {
    return g_next++;
}

void CallUiMethod(const Ref<Component>& target, const std::string& method) {
    // A target destroyed since the binding is skipped quietly: its screen is gone.
    if (Component* c = target.get()) c->CallByName(method);
}

}  // namespace engine::detail
