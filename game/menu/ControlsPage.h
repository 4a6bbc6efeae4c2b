#pragma once
// ControlsPage: the settings page's panel for the race controls. One row per action with its keyboard key and its
// gamepad button; tapping either waits for the next key (or pad button) and binds it, unless another action has
// it (then the message line says which). Escape stops waiting. Every binding is stored at once and laid over the
// input mapping (ControlBindings); DEFAULTS goes back to the game's own controls.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigator.h"
#include "game/control/ControlBindings.h"

namespace Trelvik {

class ControlsPage : public engine::Behaviour {
    BR_COMPONENT(ControlsPage)
public:
    // The labels of each action's key and pad button, in the order of ControlBindings::allActions.
    std::vector<engine::Ref<engine::Text>> keyLabels, padLabels;
    // The hint and refusal line.
    engine::Ref<engine::Text> message;
    // The canvas's keyboard navigation, held off while a key is awaited.
    engine::Ref<engine::UiNavigator> navigator;

    ControlsPage();
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // Waits for a key (or pad button) for the action at this row.
    void AwaitKey(int row);
    void AwaitPad(int row);
    void RestoreDefaults();
    void Close();
    // The page's panel is up.
    bool IsOpen() const;
    bool awaiting() const { return awaiting_.has_value(); }

    static constexpr const char* kHint = "Tap a key or a button to change it.";

private:
    struct Awaited {
        int row;
        bool pad;
        std::uint64_t since;
    };
    void Await(int row, bool pad);
    void Finish(const std::string& outcome);
    void Show();
    void Say(const std::string& text);

    ControlBindings bindings_;
    std::optional<Awaited> awaiting_;
    std::uint64_t navigatorBackAt_ = 0;
};

}  // namespace Trelvik
