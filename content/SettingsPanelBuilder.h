#pragma once
// SettingsPanelBuilder: the widgets of the menu's settings page (volume and the sound button, graphics quality,
// the player's name, the steering method, automatic acceleration and the way to the controls panel), laid out in the
// page's content area and handed to the menu manager, which loads the stored values into them and stores every change.
#include "engine/core/Transform.h"
#include "game/menu/MenuManager.h"

namespace content {

class SettingsPanelBuilder {
public:
    static void Build(engine::Transform& content, Trelvik::MenuManager& menu);
};

}  // namespace content
