#pragma once
// MenuManager: the menu scene's state machine. The state decides which panel is up: the main menu, the garage
// (vehicle selection), the level pages, the customise screen, the settings page and the loading screen. It owns
// the vehicle and level tables, the vehicle arrows, the confirmation prompt of every purchase, the customise
// cart, the fade through black between panels and the asynchronous load of the race with its progress bar.
//
// Its statics carry the chosen level and vehicle into the race scene and back; they live in memory for the whole
// run and are not stored.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/menu/BodyColor.h"
#include "game/menu/ControlsPage.h"
#include "game/menu/MenuCamera.h"
#include "game/menu/MenuTrack.h"
#include "game/menu/MenuVehicle.h"

namespace engine {
struct AsyncOperation;
}

namespace Trelvik {

class MenuManager : public engine::Behaviour {
    BR_COMPONENT(MenuManager)
public:
    enum class State { Main = 0, Settings = 1, TrackSelect = 2, VehicleSelect = 3, Loading = 4, Customize = 5 };

    // The chosen career level (1-based) and its reward.
    static inline std::int32_t CurrentLevel = 1;
    static inline std::int32_t CurrentLevelReward = 1;
    // Index of the vehicle on show in the garage.
    static inline std::int32_t vehicleIndex = 0;
    // Set by the race screens that send the player back to the garage.
    static inline bool ComingForUpgrade = false;
    // Set by the results screen's NEXT: the menu starts the level after Levelmanager::RetryLevelNum at once.
    static inline bool NextLevelOnStart = false;
    // The live menu manager.
    static inline engine::Ref<MenuManager> mee;

    State state = State::Main;
    State previousState = State::Main;

    std::vector<MenuVehicle> menuVehicles;
    // The career, in order: level n is entry n - 1.
    std::vector<MenuTrack> menuTracks;
    // One stats display per vehicle, in the order of menuVehicles.
    std::vector<engine::Ref<engine::SceneObject>> vehiclesStats;

    engine::Ref<engine::SceneObject> mainPanel, vehicleSelectPanel, trackSelectPanel, customizePanel, settingsPanel,
        loadingPanel;
    // The stat bars, up in the garage and the customise screen.
    engine::Ref<engine::SceneObject> vehicleStats;
    engine::Ref<engine::Text> playerCurrency, LS_Currency, Settings_Currency, Store_Currency;
    // Title of the current screen.
    engine::Ref<engine::Text> menuState;
    engine::Ref<engine::Text> vehicleName, DummyVehicleNameText;
    std::vector<std::string> DummyVehicleNames;
    // Level details.
    engine::Ref<engine::Text> trackName, raceType, lapCount, aiCount, Levelrewardtxt, bestTime, trackLength;
    // The opponents' difficulty of the level shown, by name.
    engine::Ref<engine::Text> aiDifficulty;
    engine::Ref<engine::Image> trackImage, locked, cart, loadingBar;
    engine::Ref<engine::Text> itemPrice;
    engine::Ref<engine::Button> selectVehicleButton, buyVehicleButton, customizeButton, raceButton, buyTrackButton,
        nextArrow, prevArrow;

    // The level the details panel shows (0-based).
    int trackIndex = 0;
    int prevVehicleIndex = 0;
    int PresentVehicleIndex = 0;
    // The level pages, four levels each; exactly one is up.
    std::vector<engine::Ref<engine::SceneObject>> levelSets;
    int levelSetIndx = 0;
    // The level whose values the adjusters' positions were last taken from.
    int adjusterTrack = -1;

    engine::Ref<engine::SceneObject> MainMenuCamera, SecondCamera;
    engine::Ref<engine::Image> screenFade;
    float fadeSpeed = 0.5f;  // opacity per second
    bool fadeOnStart = true;
    bool fadeOnExit = true;
    // Vehicle-arrow debounce: false for 0.8 s after an arrow tap.
    bool ObjClik = true;
    std::shared_ptr<engine::AsyncOperation> async;

    // ---- garage ----
    engine::Ref<engine::SceneObject> promptPanel;
    engine::Ref<engine::Text> promptTitle, promptText;
    engine::Ref<engine::Button> accept, cancel;
    engine::Ref<engine::SceneObject> colorsPanel;
    engine::Ref<engine::Button> apply, buy;
    int incartCr = 0;
    int bodyColPrice = 0, rimPrice = 0, upgradePrice = 0;
    int selectedColorID = -1, selectedRimID = -1, selectedUpgradeID = -1;
    // The body paint of the vehicle on show before the current choice, for undo (bodies are painted by colour).
    std::optional<engine::Color> lastColTex;
    std::optional<engine::Color> lastRimTex;
    // The paints of the customise screen; entry 0 is each vehicle's own factory paint.
    std::vector<BodyColor> bodyColors;
    // The labels under the colour choices, in the order of bodyColors (price or "OWNED"/"FREE").
    std::vector<engine::Ref<engine::Text>> bodyColorPriceTexts;

    // Asked before the game closes (Escape on the main menu).
    engine::Ref<engine::SceneObject> quitPanel;
    // The makers' store page behind "More games".
    std::string moreGamesUrl;
    // The sound manager's name for the click every button makes.
    static constexpr const char* kButtonSound = "Button";

    // ---- showroom turntable and stat bars ----
    // The vehicle on show turns by itself; after a drag it does again when _autoRotate (taken on the first frame).
    bool autoRotateVehicles = true;
    bool _autoRotate = true;
    // The player may grab the vehicle and turn it.
    bool rotateVehicleByDrag = true;
    float rotateSpeed = 5.0f;  // degrees per second
    float rotateDir = 1.0f;    // 1 or -1
    // A drag of the vehicle is in progress.
    bool raycastTarget = false;
    // The four stat bars (filled images) ease towards the values of the vehicle on show.
    engine::Ref<engine::Image> speed, accel, handling, braking;
    // The menu's orbiting camera; it stays still while the vehicle is being dragged.
    engine::Ref<MenuCamera> menuCamera;

    // ---- race-setting adjusters (the level details) ----
    // Upper bound of the opponent adjuster.
    std::int32_t maxOpponents = 5;
    // Race types the race-type adjuster steps through, and its position (1 .. raceTypes).
    std::int32_t raceTypes = 7;
    std::int32_t raceTypeIndex = 1;
    // Difficulty adjuster position: 1 Custom (the level's own tuning), 2 Easy, 3 Medium, 4 Hard.
    std::int32_t aiDiffIndex = 1;
    static constexpr std::int32_t aiDiffPositions = 4;

    // ---- settings page ----
    engine::Ref<engine::InputField> playerName;
    engine::Ref<engine::Slider> masterVolume;
    engine::Ref<engine::Dropdown> graphicLevel;
    // The three steering methods (exactly one on once chosen) and automatic acceleration.
    engine::Ref<engine::Toggle> mobileTouchSteer, mobileTiltSteer, mobileSteeringWheel, mobileAutoAcceleration;
    // Whether costly changes (antialiasing) are applied at once when the quality level changes.
    bool applyExpensiveGraphicChanges = false;
    // The sound on/off button and its two pictures.
    engine::Ref<engine::Image> soundBtn;
    // The race controls panel, over the settings page.
    engine::Ref<ControlsPage> controlsPage;
    std::shared_ptr<engine::Sprite> soundOn, SoundOff;

    MenuManager();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // ---- buttons ----
    void TrackSelect();
    void VehicleSelect();
    void Customize();
    void Settings();
    void Back();
    void ChooseVehicle();
    void NextArrow();
    void PreviousArrow();
    void CycleTracks();
    void Play();
    void Buy();
    void MoreGames();
    void AcceptPrompt();
    void ClosePromptPanel();
    // The customise screen's apply button: keeps a free choice and goes back to the garage.
    void ApplyCustomization();
    // A colour choice of the customise screen (0-based into bodyColors).
    void SelectBodyColor(int id);
    // Escape on the main menu: the quit question; its two answers.
    void AskQuit();
    void QuitGame();
    void CancelQuit();
    // Back for the keyboard and the gamepad: a prompt closes first, the main menu asks before quitting.
    void BackOrQuit();
    // The race-setting adjusters of the level details, each a step of +1 or -1 on the level shown (in memory
    // only: the race button writes them); each ends with a refresh.
    void AdjustRaceType(int val);
    void AdjustLaps(int val);
    void AdjustAiCount(int val);
    void AdjustAiDifficulty(int val);

    // Every frame, in this order: the turntable, then the stat bars.
    void RotateVehicle();
    void LerpStats();

    // ---- the rest of the menu ----
    void UpdateUI();
    void CycleVehicles();
    void CycleVehicles_PreviousArrow();
    void HideAllVehicles();
    void BrontalEnable();
    void BrontalsDisable();
    void SecondCameraActive();
    void EnableMainMenuCamera();
    void resetClick();
    void ButtonSFX();
    // Called by the level buttons: hands the chosen vehicle over and loads the level set in CurrentLevel.
    void GoToGarage();
    // Writes the game type of the level at trackIndex.
    void CheckGameType();
    // Stored values read at creation (the settings page adds its own); ends with the ownership pass.
    void LoadValues();
    // ---- settings page ----
    void SetMasterVolFromSlider();
    // The sound button: a mute switch (any volume -> 0, 0 -> 1).
    void CheckVolume();
    void GetGrahicLevelFromDropdown();
    void SetGraphicsQuality(int level);
    void SetPlayerNameFromInputField();
    // The steering-method toggles: the tapped one on, the other two off (the argument is ignored, so tapping
    // the one that is on keeps it on).
    void ToggleTouchControl(bool on);
    void ToggleTiltControl(bool on);
    void ToggleSteeringControl(bool on);
    void ToggleAutoAccel();
    // The settings page's CONTROLS button: the key and pad bindings panel.
    void OpenControls();
    // The quality level a device with this much graphics memory (MB) runs at: 601+ -> 2, 257..600 -> 1, else 0.
    static int GraphicLevelForMemory(int megabytes);
    // Ownership and unlock pass: owned vehicles, open levels (the career count, and levels bought).
    void CheckForUnlockedVehiclesAndTracks();
    void CreatePromptPanel(const std::string& title, const std::string& prompt);
    void RevertCustomizationChanges();
    // Credits currency from the race screens.
    static void UpdateCoins(int amount);

    // A space, then the amount with thousands separators: " 12,500".
    static std::string CurrencyText(int amount);
    // The level page that holds the furthest open level of `unlockedLevels`.
    static int LevelPageFor(int unlockedLevels);
    // The stored paint choice of a vehicle (0 = its factory paint).
    static int StoredBodyColor(const std::string& resourceName);

    // Whether the vehicle at index is owned (false beyond the table).
    bool VehicleOwned(int index) const;
    // The level record at trackIndex, or null.
    const MenuTrack* ShownTrack() const;

private:
    void FadeToRefresh();
    void StepArrow(int step);
    void StartNextLevel();
    engine::Routine ScreenFadeIn(float speed, std::string method);
    engine::Routine ScreenFadeOut(float speed);
    engine::Routine LoadSceneRoutine(std::string sceneName);
    void StartLoading(const std::string& sceneName);
    void WriteChosenVehicle();
    void ShowLevelDetails();
    MenuTrack* AdjustedTrack();
    void ShowVehicleDetails();
    void ShowCart();
    void ShowLevelPage();
    void WirePrompt(const std::string& acceptMethod, bool refusal);
    void SetModelActive(int index, bool on);
    void ApplyPaint(int vehicle, const engine::Color& color);
    void CommitBodyColor();
    void RefreshColorPrices();
    engine::Color PaintOf(int vehicle, int colorID) const;
    void SetCurrencyLabels();
    void AttachSettingsHandlers();
    void ShowSteering(const engine::Ref<engine::Toggle>& chosen);
    void ShowSoundButton();
};

}  // namespace Trelvik
