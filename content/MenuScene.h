#pragma once
// MenuScene: the menu scene "BrontalRace_Menu" — a showroom with every vehicle of the garage on a turning
// platform under the main-menu camera (slowly circling) and the garage camera, and the menu canvas:
//   MainPanel            title, PLAY (level pages), GARAGE, SETTINGS, MORE GAMES, QUIT
//   VehicleSelectPanel   the vehicle's name, price and padlock, BACK, BUY, SELECT, CUSTOMIZE, RACE
//   TrackSelectPanel     five level pages of four level buttons, the level details (picture, name, number,
//                        race type, laps, opponents, reward, best time, padlock), BACK, BUY, RACE
//   CustomizePanel       the paints with their prices, the cart, BACK, APPLY, BUY
//   SettingsPanel        its title and BACK (the settings themselves fill its Content)
//   LoadingPanel         a hint and the loading bar
//   PromptPanel, QuitPanel   the purchase prompt and the quit question, over everything
// plus the screen's title and the currency (top), the two arrows and the stat bars (garage and customise),
// the fade overlay on top, and the keyboard and gamepad navigator. Buttons are bound to the menu manager's
// registered methods by name, as a scene binds them; their object names are what scripted play taps.
#include <string>

namespace engine {
class Scene;
class SceneManager;
}  // namespace engine

namespace content {

class MenuScene {
public:
    static constexpr const char* kName = "BrontalRace_Menu";
    static constexpr const char* kCanvasName = "MenuCanvas";
    // Levels per level page.
    static constexpr int kLevelsPerPage = 4;

    static void Register(engine::SceneManager& scenes);
    // Builds the scene into `scene` (while it is being built). A data file that cannot be used throws its one
    // error line (std::runtime_error).
    static void Build(engine::Scene& scene);
};

}  // namespace content
