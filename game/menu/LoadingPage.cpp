/*
 * Shows a randomly picked help text whenever the page is enabled, unless the label or the texts
 * are missing.
 */
#include "game/menu/LoadingPage.h"

#include "engine/core/Random.h"

void LoadingPage::OnEnable() {
    engine::Text* hint = Hint_txt.get();
    if (!hint || HelpText.empty()) return;
    hint->SetText(HelpText[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(HelpText.size())))]);
}
