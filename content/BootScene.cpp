/*
 * Builds the first scene: the ads object, then a canvas with a gradient, a stripe and three lines
 * of text. Register hands Build to the scene manager under kName, wrapped in StopOnBadData because
 * Build reads a data file through GameAds. The title card has no buttons and no link to the
 * loading of the menu; the ads object, told that it boots the menu, sees to that.
 */
#include "content/BootScene.h"

#include <exception>

#include "content/GameAds.h"
#include "content/StopOnBadData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiStyle.h"
#include "game/presentation/ScreenFit.h"

namespace content {

namespace {

using engine::Anchor;
using engine::Color;
using engine::TextAnchor;
using engine::UiFactory;

void BuildTitleCard(engine::Scene& scene) {
    const engine::UiStyle& s = engine::UiStyle::Default();
    engine::Canvas& canvas = UiFactory::CreateCanvas(scene, "BootCanvas");
    canvas.gameObject().AddComponent<Trelvik::ScreenFit>();
    engine::Transform& c = canvas.transform();
    auto sky = engine::Texture::Gradient(4, 128, Color::FromHex(0x10141C), Color::FromHex(0x2B3A5E));
    // Clamping keeps the top and bottom colours of the gradient from blending into each other at
    // the edges of the stretched image.
    sky->wrapMode = engine::TextureWrapMode::Clamp;
    engine::RawImage& back = UiFactory::CreateRawImage("Background", c, sky);
    back.rectTransform()->Stretch();
    back.raycastTarget = false;
    engine::Image& stripe = UiFactory::CreatePanel("Stripe", c, s.accent, 0);
    stripe.rectTransform()->Place(Anchor::Center, {0, -22}, {620, 6});
    engine::Text& title = UiFactory::CreateText("Title", c, "BRONTAL RACE", 96, s.text, TextAnchor::MiddleCenter, true);
    title.rectTransform()->Place(Anchor::Center, {0, 60}, {1100, 130});
    // The title may run past its 1100 unit box instead of breaking into a second line.
    title.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    title.shadowColor = Color(0, 0, 0, 0.5f);
    title.shadowOffset = {5, -5};
    engine::Text& line = UiFactory::CreateText("Tagline", c, "Cars, trucks and twenty levels to win", 30, s.mutedText,
                                               TextAnchor::MiddleCenter);
    line.rectTransform()->Place(Anchor::Center, {0, -64}, {1000, 44});
    line.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    engine::Text& wait =
        UiFactory::CreateText("Starting", c, "Starting\u2026", 24, s.mutedText, TextAnchor::MiddleCenter);
    wait.rectTransform()->Place(Anchor::Bottom, {0, 60}, {600, 40});
}

}  // namespace

void BootScene::Register(engine::SceneManager& scenes) {
    scenes.Register(kName, StopOnBadData(&Build));
}

void BootScene::Build(engine::Scene& scene) {
    // The ads come first: GameAds reads game.json, and a ContentError from it leaves before any of
    // the title card is made. The true makes this scene's ads object load the menu.
    GameAds::Build(scene, true);
    BuildTitleCard(scene);
}

}  // namespace content
