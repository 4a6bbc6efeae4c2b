#pragma once
// LoadingPage: the loading screen's hint. Each time the panel comes up it shows one of its hints, picked at
// random.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class LoadingPage : public engine::Behaviour {
    BR_COMPONENT(LoadingPage)
public:
    engine::Ref<engine::Text> Hint_txt;
    std::vector<std::string> HelpText;

    void OnEnable() override;
    void RemapRefs(engine::RefRemap& remap) override { remap(Hint_txt); }
};
