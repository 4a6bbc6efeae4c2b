#pragma once
// LevelSelectionContentPos: the scrolling content of the level pages. Shortly after the menu comes up it scrolls
// so that the furthest open level is in view.
#include "engine/core/Component.h"

class LevelSelectionContentPos : public engine::Behaviour {
    BR_COMPONENT(LevelSelectionContentPos)
public:
    // One level button's width on the pages.
    static constexpr int kLevelStep = 430;

    LevelSelectionContentPos();

    void Start() override;
    // Scrolls the pages to the furthest open level.
    void SetPose();
};
