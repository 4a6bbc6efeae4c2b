#pragma once
// ControlsPanelBuilder: the settings page's controls panel: a row per race action with its key and its gamepad
// button (each a button that waits for the new one), the message line, DEFAULTS and DONE. The panel starts
// closed; the menu manager opens it from the settings page.
#include "engine/core/Transform.h"
#include "game/menu/MenuManager.h"

namespace content {

class ControlsPanelBuilder {
public:
    // Under `parent` (the settings page), drawn over it.
    static Trelvik::ControlsPage& Build(engine::Transform& parent, Trelvik::MenuManager& menu);
};

}  // namespace content
