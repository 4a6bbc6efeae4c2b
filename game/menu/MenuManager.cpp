/*
 * Runs the main menu around one state value that names the page on show. Navigation changes the
 * state and asks for a refresh, at once or behind a screen fade, and UpdateUI derives page panels,
 * arrows, titles and ads from it. Awake reads stored settings and ownership, Start hooks up the
 * widgets and picks the first page, and Update turns the showroom vehicle and eases its stat bars.
 * A purchase goes from Buy through a prompt to AcceptPrompt, which spends the currency; paint
 * merely tried on is rolled back. Play and GoToGarage store the chosen vehicle before loading the
 * race scene.
 */
#include "game/menu/MenuManager.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TextFormat.h"
#include "game/ads/AdsIAPBridge.h"
#include "game/career/Levelmanager.h"
#include "game/career/LoadCurrentLevel.h"
#include "game/control/MobileControlManager.h"
#include "game/presentation/SoundManager.h"
#include "game/state/GameData.h"
#include "game/state/PlayerData.h"
#include "game/state/PlayerName.h"

namespace Trelvik {

using engine::KeyValueStore;

namespace {

// Delays of the menu's deferred calls, seconds.
constexpr float kRefreshDelay = 0.01f;
// Real seconds the overlay stays opaque. It must outlast kRefreshDelay, so that the page changes
// while it is still covered.
constexpr float kFadeHold = 0.3f;
// CycleVehicles shows the new model at once; after this delay BrontalEnable switches it on again.
constexpr float kModelReEnable = 0.1f;
// After an arrow step the vehicle left behind is switched off once more at this delay.
constexpr float kModelDisable = 0.35f;
// The camera swaps are timed to fall inside a fade but do not follow fadeSpeed. With a speed of 2
// the overlay is opaque from about 0.5 s to 0.8 s, which covers 0.67 s; a much different speed
// would let the swap be seen.
constexpr float kSecondCameraDelay = 0.67f;
constexpr float kMainCameraDelay = 0.675f;
// Time after an arrow press before the garage accepts the next one.
constexpr float kArrowDebounce = 0.8f;
// "levelss0" gets this when the level flags are first written.
constexpr int kFirstLevelFlag = 30;
// Turns a level index into its page by division: index 5 lies on page 1. LevelPageFor has the same
// four per page written into its thresholds, so the two must change together.
constexpr int kLevelsPerPage = 4;

// An unset reference is skipped, so a scene may leave out any of the optional panels.
void Show(const engine::Ref<engine::SceneObject>& object, bool on) {
    if (engine::SceneObject* o = object.get()) o->SetActive(on);
}

// Hides the button's whole object rather than just disabling its clicks.
void Show(const engine::Ref<engine::Button>& button, bool on) {
    if (engine::Button* b = button.get()) b->gameObject().SetActive(on);
}

void Write(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->SetText(text);
}

// This is a count, not an index: the highest open level has index count - 1.
int StoredUnlockedLevels() {
    return GameData::UnlockedLevels();
}

// Wraps in both directions. The extra + count is needed because % keeps the sign: for -1 of 5 it
// gives -1, then 4; for 5 of 5 it gives 0. An empty list gives 0, which callers must still check
// against the list's size.
int Wrapped(int index, int count) {
    return count <= 0 ? 0 : ((index % count) + count) % count;
}

}  // namespace

// Invoke and the prompt buttons find methods by these strings, so a renamed method needs its
// string changed here and at each use. The entries with a number in the name bind that number as
// the argument, which lets a plain button call pass a step of 1 or -1.
MenuManager::MenuManager() {
    RegisterInvokable("TrackSelect", &MenuManager::TrackSelect);
    RegisterInvokable("VehicleSelect", &MenuManager::VehicleSelect);
    RegisterInvokable("Customize", &MenuManager::Customize);
    RegisterInvokable("Settings", &MenuManager::Settings);
    RegisterInvokable("Back", &MenuManager::Back);
    RegisterInvokable("ChooseVehicle", &MenuManager::ChooseVehicle);
    RegisterInvokable("NextArrow", &MenuManager::NextArrow);
    RegisterInvokable("PreviousArrow", &MenuManager::PreviousArrow);
    RegisterInvokable("CycleTracks", &MenuManager::CycleTracks);
    RegisterInvokable("Play", &MenuManager::Play);
    RegisterInvokable("Buy", &MenuManager::Buy);
    RegisterInvokable("MoreGames", &MenuManager::MoreGames);
    RegisterInvokable("AcceptPrompt", &MenuManager::AcceptPrompt);
    RegisterInvokable("ClosePromptPanel", &MenuManager::ClosePromptPanel);
    RegisterInvokable("ApplyCustomization", &MenuManager::ApplyCustomization);
    RegisterInvokable("AskQuit", &MenuManager::AskQuit);
    RegisterInvokable("QuitGame", &MenuManager::QuitGame);
    RegisterInvokable("CancelQuit", &MenuManager::CancelQuit);
    RegisterInvokable("BackOrQuit", &MenuManager::BackOrQuit);
    RegisterInvokable("UpdateUI", &MenuManager::UpdateUI);
    RegisterInvokable("BrontalEnable", &MenuManager::BrontalEnable);
    RegisterInvokable("BrontalsDisable", &MenuManager::BrontalsDisable);
    RegisterInvokable("SecondCameraActive", &MenuManager::SecondCameraActive);
    RegisterInvokable("EnableMainMenuCamera", &MenuManager::EnableMainMenuCamera);
    RegisterInvokable("resetClick", &MenuManager::resetClick);
    RegisterInvokable("GoToGarage", &MenuManager::GoToGarage);
    RegisterInvokable("CheckVolume", &MenuManager::CheckVolume);
    RegisterInvokable("OpenControls", &MenuManager::OpenControls);
    RegisterInvokable("AdjustRaceType(1)", &MenuManager::AdjustRaceType, 1);
    RegisterInvokable("AdjustRaceType(-1)", &MenuManager::AdjustRaceType, -1);
    RegisterInvokable("AdjustLaps(1)", &MenuManager::AdjustLaps, 1);
    RegisterInvokable("AdjustLaps(-1)", &MenuManager::AdjustLaps, -1);
    RegisterInvokable("AdjustAiCount(1)", &MenuManager::AdjustAiCount, 1);
    RegisterInvokable("AdjustAiCount(-1)", &MenuManager::AdjustAiCount, -1);
    RegisterInvokable("AdjustAiDifficulty(1)", &MenuManager::AdjustAiDifficulty, 1);
    RegisterInvokable("AdjustAiDifficulty(-1)", &MenuManager::AdjustAiDifficulty, -1);
}

// Hands each listed reference to the remapper. A reference member added to the class has to be
// added here as well.
void MenuManager::RemapRefs(engine::RefRemap& remap) {
    for (MenuVehicle& v : menuVehicles) {
        remap(v.vehicle);
        remap(v.stats);
    }
    for (auto& r : vehiclesStats) remap(r);
    for (auto& r : levelSets) remap(r);
    for (auto& r : bodyColorPriceTexts) remap(r);
    // References are grouped by type because a braced list of pointers must have a single element
    // type.
    for (auto* r : {&mainPanel, &vehicleSelectPanel, &trackSelectPanel, &customizePanel, &settingsPanel, &loadingPanel,
                    &vehicleStats, &MainMenuCamera, &SecondCamera, &promptPanel, &colorsPanel, &quitPanel})
        remap(*r);
    for (auto* r : {&playerCurrency, &LS_Currency, &Settings_Currency, &Store_Currency, &menuState, &vehicleName,
                    &DummyVehicleNameText, &trackName, &raceType, &lapCount, &aiCount, &Levelrewardtxt, &bestTime,
                    &trackLength, &itemPrice, &promptTitle, &promptText, &aiDifficulty})
        remap(*r);
    remap(playerName);
    remap(masterVolume);
    remap(graphicLevel);
    for (auto* r : {&mobileTouchSteer, &mobileTiltSteer, &mobileSteeringWheel, &mobileAutoAcceleration}) remap(*r);

    for (auto* r :
         {&trackImage, &locked, &cart, &loadingBar, &screenFade, &soundBtn, &speed, &accel, &handling, &braking})
        remap(*r);
    remap(menuCamera);
    remap(controlsPage);
    for (auto* r : {&selectVehicleButton, &buyVehicleButton, &customizeButton, &raceButton, &buyTrackButton, &nextArrow,
                    &prevArrow, &accept, &cancel, &apply, &buy})
        remap(*r);
}

// ---- life cycle -----------------------------------------------------------------------------------------------

void MenuManager::Awake() {
    // Set here and again in Start, so that mee refers to the menu that came up last.
    mee = this;
    engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep);
    // The currency labels are written from PlayerData::currency, so it is loaded before Start
    // refreshes the page.
    PlayerData::LoadCurrency();
    LoadValues();
}

void MenuManager::OnDestroy() {
    // If another menu has already taken over mee, this one leaves both the reference and the
    // banner alone.
    if (mee.get() != this) return;
    mee.reset();
    AdsIAPBridge::HideBanner();  // the banner is the menu's: none over a race
}

// Expects Awake to have run, since the unlocked flags come from LoadValues. The order matters:
// first the page, then the vehicle on show, then the level flags and level page, and the jump to
// the next level at the end.
void MenuManager::Start() {
    mee = this;
    // Keeps the configured setting, because dragging the vehicle clears autoRotateVehicles and the
    // release has to know whether to turn it back on.
    _autoRotate = autoRotateVehicles;
    AttachSettingsHandlers();
    // A race may have left the game frozen.
    engine::Time::SetTimeScale(1.0f);
    // The inner max keeps the upper bound at 0 for an empty table; std::clamp must not be given an
    // upper bound below the lower one.
    vehicleIndex = std::clamp(vehicleIndex, 0, std::max(0, static_cast<int>(menuVehicles.size()) - 1));
    // Arriving for an upgrade opens the garage directly. The cameras are swapped at once here,
    // instead of waiting for the delayed swap that VehicleSelect asks for.
    if (ComingForUpgrade) {
        Show(MainMenuCamera, false);
        Show(SecondCamera, true);
        state = State::VehicleSelect;
        VehicleSelect();
        ComingForUpgrade = false;
        UpdateUI();
        // CurrentLevel counts from 1 and GoToGarage subtracts one: a RetryLevelNum of 3 sends the
        // player back to menuTracks[2].
        CurrentLevel = Levelmanager::RetryLevelNum;
    } else {
        state = State::Main;
    }
    if (fadeOnStart) StartRoutine(ScreenFadeOut(fadeSpeed));
    // The stored choice replaces the clamped index, and a value outside the table falls back to
    // the first vehicle. Ownership is not looked at here; WriteChosenVehicle does that before a
    // race.
    vehicleIndex = KeyValueStore::GetInt(GameData::selectedVehicleKey, 0);
    if (vehicleIndex < 0 || vehicleIndex >= static_cast<int>(menuVehicles.size())) vehicleIndex = 0;
    CycleVehicles();
    // Empties the cart and sets the selections to -1, so the customize page starts with nothing
    // chosen.
    RevertCustomizationChanges();

    // The level flags: first written on a fresh install, then one for every level the career has opened.
    if (!KeyValueStore::HasKey(GameData::LevelOpenKey(0))) {
        // Level 0 gets a value other than 1, which is why the later tests for a flag equal to 1
        // start at index 1.
        KeyValueStore::SetInt(GameData::LevelOpenKey(0), kFirstLevelFlag);
        for (int n = 1; n < GameData::levelOpenKeyCount; ++n) KeyValueStore::SetInt(GameData::LevelOpenKey(n), 0);
    }
    const int unlocked = StoredUnlockedLevels();
    // With five levels open, flags 1 to 4 are set. Flags above the count are left as they are, so
    // a level bought ahead of the career stays bought.
    for (int n = 1; n < std::min(unlocked, GameData::levelOpenKeyCount); ++n)
        KeyValueStore::SetInt(GameData::LevelOpenKey(n), 1);

    // Opens on the page of the furthest unlocked level; ShowLevelPage brings the number down if
    // there are fewer pages.
    levelSetIndx = LevelPageFor(unlocked);
    ShowLevelPage();
    UpdateUI();
    // Comes last because it replaces the state chosen above and may begin loading a race straight
    // away.
    if (NextLevelOnStart) StartNextLevel();
}

void MenuManager::Update() {
    RotateVehicle();
    LerpStats();
}

// ---- showroom -------------------------------------------------------------------------------------------------

namespace {

// The primary pointer this frame: the left button, else the first finger.
struct Pointer {
    // Both flags mark the single frame of the change. A pointer that is merely held down sets
    // neither.
    bool pressed = false, released = false;
    engine::Vector2 position{0, 0};
};

Pointer ReadPointer() {
    using engine::Input;
    Pointer p;
    const bool finger = Input::touchCount() > 0;
    const engine::Touch first = finger ? Input::GetTouch(0) : engine::Touch{};
    // The mouse branch also serves when no finger is down, so a position is filled in either way.
    // A finger is read only on frames without a left-button change.
    if (Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0) || !finger) {
        p.pressed = Input::GetMouseButtonDown(0);
        p.released = Input::GetMouseButtonUp(0);
        p.position = Input::mousePosition();
    } else {
        p.pressed = first.phase == engine::TouchPhase::Began;
        // A touch cancelled by the system counts as a release; otherwise the drag would stay on
        // with no finger down.
        p.released = first.phase == engine::TouchPhase::Ended || first.phase == engine::TouchPhase::Canceled;
        p.position = first.position;
    }
    return p;
}

// Whether the collider belongs to the model or one of its parts.
bool PartOf(const engine::Collider* collider, const engine::Transform& model) {
    // Climbs from the collider towards the root, comparing addresses, so a hit on a wheel deep in
    // the model still counts. A null collider skips the loop and gives false.
    for (const engine::Transform* t = collider ? &collider->transform() : nullptr; t; t = t->parent())
        if (t == &model) return true;
    return false;
}

}  // namespace

// Spins the shown vehicle and lets the player take hold of it. A press on the model starts a drag
// and stops the spin, a moving finger turns it, and the release restarts the spin in a direction
// taken from where the pointer was let go. raycastTarget is true for the length of the drag.
void MenuManager::RotateVehicle() {
    engine::Transform* model = nullptr;
    if (vehicleIndex >= 0 && static_cast<size_t>(vehicleIndex) < menuVehicles.size())
        model = menuVehicles[static_cast<size_t>(vehicleIndex)].vehicle.get();
    // With no valid or visible model the input is not read at all, so a drag in progress keeps its
    // state until a model is shown again.
    if (!model || !model->gameObject().activeInHierarchy()) return;
    // Scaled by the frame time, so the spin speed does not depend on the frame rate; rotateDir
    // carries the sign.
    if (autoRotateVehicles) model->Rotate({0.0f, rotateSpeed * engine::Time::deltaTime() * rotateDir, 0.0f});
    // The automatic spin above works even where dragging is switched off.
    if (!rotateVehicleByDrag) return;

    // Remembered so that the camera is told only when a drag begins or ends, not on every frame.
    const bool wasDragging = raycastTarget;
    const Pointer pointer = ReadPointer();
    if (pointer.pressed) {
        const engine::Camera* camera = engine::Camera::main();
        engine::EventSystem* ui = engine::EventSystem::current();
        // A press on a button or a card is the interface's, not the vehicle's.
        const bool overUi = ui && ui->RaycastTop(pointer.position);
        engine::RaycastHit hit;
        // A press over the interface, or one whose ray hits nothing, leaves both the drag flag and
        // the spin as they were.
        if (camera && !overUi) {
            const engine::Ray ray = camera->ScreenPointToRay(pointer.position);
            if (engine::Physics::Raycast(ray.origin, ray.direction, hit)) {
                if (PartOf(hit.collider.get(), *model)) {
                    autoRotateVehicles = false;
                    raycastTarget = true;
                } else {
                    // Pressing some other object drops the drag and restores the configured spin.
                    raycastTarget = false;
                    autoRotateVehicles = _autoRotate;
                }
            }
        }
    } else if (pointer.released) {
        if (raycastTarget) {
            // A width of at least 1 keeps the division below valid when the screen reports 0.
            const float width = static_cast<float>(std::max(1, engine::Screen::width()));
            // Letting go in the left half gives 1, in the right half -1: x = 300 on a width of
            // 1000 is 0.3 and gives 1. It applies only to a drag that began on the vehicle.
            rotateDir = pointer.position.x / width < 0.5f ? 1.0f : -1.0f;
        }
        // Restarts the spin only where it was configured, so a menu set up with a still vehicle
        // keeps it still.
        if (_autoRotate) autoRotateVehicles = true;
        raycastTarget = false;
    } else if (raycastTarget && engine::Input::touchCount() > 0) {
        const engine::Touch first = engine::Input::GetTouch(0);
        // The finger's movement is already a distance per frame, so it is not multiplied by the
        // frame time. The minus sign turns a move to the right into a negative yaw.
        if (first.phase == engine::TouchPhase::Moved) model->Rotate({0.0f, -first.deltaPosition.x, 0.0f});
    }
    // The camera holds still while the vehicle is being turned by hand (on a touch screen the same finger would
    // orbit it).
    if (raycastTarget != wasDragging)
        if (MenuCamera* camera = menuCamera.get()) camera->MouseOverRectTransform(!raycastTarget);
}

// Moves each bar a fraction of the remaining way per frame, so a newly shown vehicle's figures
// slide in from those of the last one.
void MenuManager::LerpStats() {
    if (vehicleIndex < 0 || static_cast<size_t>(vehicleIndex) >= menuVehicles.size()) return;
    const MenuVehicle& v = menuVehicles[static_cast<size_t>(vehicleIndex)];
    // A frame of 0.02 s closes 6% of the gap: a bar at 0.5 with a goal of 1.0 goes to 0.53.
    // Without the upper limit a frame longer than a third of a second would overshoot the goal.
    const float k = std::clamp(engine::Time::deltaTime() * 3.0f, 0.0f, 1.0f);
    // Pairs the address of each bar's reference with its goal; a bar missing from the scene is
    // skipped in the loop.
    const std::pair<const engine::Ref<engine::Image>*, float> bars[] = {
        {&speed, v.speed}, {&accel, v.acceleration}, {&handling, v.handling}, {&braking, v.braking}};
    for (const auto& [bar, goal] : bars)
        if (engine::Image* fill = bar->get()) fill->fillAmount += (goal - fill->fillAmount) * k;
}

void MenuManager::StartNextLevel() {
    // Cleared before the empty-table check, so the request is used up even when there is no level
    // to start.
    NextLevelOnStart = false;
    // Also protects the clamp below, whose upper bound would be -1 for an empty table.
    if (menuTracks.empty()) return;
    // The level after the one just raced; after the last one, the last one again.
    trackIndex = std::clamp(Levelmanager::RetryLevelNum, 0, static_cast<int>(menuTracks.size()) - 1);
    // Keeps the page in step with the level: index 4 is the first level on page 1.
    levelSetIndx = trackIndex / kLevelsPerPage;
    ShowLevelPage();
    state = State::TrackSelect;
    // Has to run before Play, which returns without touching the page when the level is locked.
    UpdateUI();
    // A level that is not open yet stays on show, with its padlock and its buy button.
    Play();
}

// Fills the widgets from the store. The setters without notification matter: a normal change would
// run handlers that write the settings back.
void MenuManager::LoadValues() {
    if (KeyValueStore::HasKey(GameData::selectedVehicleKey))
        vehicleIndex = KeyValueStore::GetInt(GameData::selectedVehicleKey, 0);
    if (engine::Slider* slider = masterVolume.get())
        slider->SetValueWithoutNotify(GameData::ReadFloat(GameData::masterVolumeKey, 1.0f, 0.0f, 1.0f));
    // This also stores the level again, so a saved choice above what the device can carry is
    // lowered in the store as well.
    SetGraphicsQuality(StoredGraphicLevel());
    if (engine::InputField* field = playerName.get()) {
        // With no stored name the field keeps the text it has in the scene.
        if (KeyValueStore::HasKey(GameData::playerNameKey))
            field->SetTextWithoutNotify(PlayerName::Clean(KeyValueStore::GetString(GameData::playerNameKey)));
    }
    if (engine::Toggle* t = mobileAutoAcceleration.get())
        t->SetIsOnWithoutNotify(KeyValueStore::GetString(GameData::autoAccelerationKey) == GameData::trueText);
    // A fresh save has no method stored yet, and its races steer with the touch buttons: that one is ticked.
    const std::string method = MobileControlManager::StoredMethod();
    if (engine::Toggle* t = mobileTouchSteer.get()) t->SetIsOnWithoutNotify(method == MobileControlManager::kTouch);
    if (engine::Toggle* t = mobileTiltSteer.get()) t->SetIsOnWithoutNotify(method == MobileControlManager::kTilt);
    if (engine::Toggle* t = mobileSteeringWheel.get()) t->SetIsOnWithoutNotify(method == MobileControlManager::kSteer);
    ShowSoundButton();
    // The player's key and pad choices, over the shipped input mapping, for the whole run.
    ControlBindings::ApplyStored();
    CheckForUnlockedVehiclesAndTracks();
}

// ---- settings page ----------------------------------------------------------------------------------------------

int MenuManager::GraphicLevelForMemory(int megabytes) {
    // The limits are inclusive: 601 MB gives level 2, 600 MB gives 1 and 256 MB gives 0.
    if (megabytes >= 601) return 2;
    if (megabytes >= 257) return 1;
    return 0;
}

int MenuManager::StoredGraphicLevel() {
    // The device's graphics memory caps the level: a stored choice above what it can carry comes down to it, and
    // a first start runs at the level it can carry.
    const int deviceLevel = GraphicLevelForMemory(engine::QualitySettings::GraphicsMemoryOrAssumed());
    if (!KeyValueStore::HasKey(GameData::graphicLevelKey)) return deviceLevel;
    // A stored 2 on a device with 400 MB of graphics memory becomes 1; a stored 0 stays 0, since
    // the device sets only the ceiling.
    return std::min(deviceLevel, GameData::ReadInt(GameData::graphicLevelKey, deviceLevel, 0, 2));
}

// Adds listeners and removes none, so it belongs in Start, where it runs once; a second call would
// attach a second set.
void MenuManager::AttachSettingsHandlers() {
    const engine::Ref<MenuManager> self(this);
    // Each handler goes through the reference: a widget outliving the menu calls nothing.
    const auto call = [self](void (MenuManager::*method)()) {
        // Accepts whatever arguments the event passes and drops them; the handlers read the
        // current value from the widget themselves.
        return [self, method](auto&&...) {
            if (MenuManager* m = self.get()) (m->*method)();
        };
    };
    if (engine::Slider* s = masterVolume.get())
        s->onValueChanged.AddListener(call(&MenuManager::SetMasterVolFromSlider));
    if (engine::InputField* f = playerName.get())
        f->onEndEdit.AddListener(call(&MenuManager::SetPlayerNameFromInputField));
    if (engine::Dropdown* d = graphicLevel.get()) {
        d->onValueChanged.AddListener(call(&MenuManager::GetGrahicLevelFromDropdown));
        // Shows the level actually in force, without notifying the listener added just above.
        d->SetValueWithoutNotify(engine::QualitySettings::GetQualityLevel());
    }
    if (engine::Toggle* t = mobileAutoAcceleration.get())
        t->onValueChanged.AddListener(call(&MenuManager::ToggleAutoAccel));
    // As above, but for the steering toggles, whose handlers have a bool parameter.
    const auto steer = [self](void (MenuManager::*method)(bool)) {
        return [self, method](bool on) {
            if (MenuManager* m = self.get()) (m->*method)(on);
        };
    };
    if (engine::Toggle* t = mobileTouchSteer.get())
        t->onValueChanged.AddListener(steer(&MenuManager::ToggleTouchControl));
    if (engine::Toggle* t = mobileTiltSteer.get())
        t->onValueChanged.AddListener(steer(&MenuManager::ToggleTiltControl));
    if (engine::Toggle* t = mobileSteeringWheel.get())
        t->onValueChanged.AddListener(steer(&MenuManager::ToggleSteeringControl));
}

namespace {

// The listener follows the stored volume: through the sound manager when the scene has one.
void ApplyStoredVolume() {
    if (SoundManager* sound = SoundManager::instance.get())
        sound->SetVolume();
    else
        engine::AudioListener::volume = GameData::ReadFloat(GameData::masterVolumeKey, 1.0f, 0.0f, 1.0f);
}

}  // namespace

// The slider's value is stored first, because both calls after it read the volume from the store
// and not from the slider.
void MenuManager::SetMasterVolFromSlider() {
    if (const engine::Slider* slider = masterVolume.get())
        KeyValueStore::SetFloat(GameData::masterVolumeKey, slider->value());
    ApplyStoredVolume();
    ShowSoundButton();
}

// Switches between silence and full volume. The level before muting is not kept: from 0.4 the
// first press gives 0 and the second gives 1.
void MenuManager::CheckVolume() {
    const bool muted = KeyValueStore::GetFloat(GameData::masterVolumeKey, 1.0f) == 0.0f;
    KeyValueStore::SetFloat(GameData::masterVolumeKey, muted ? 1.0f : 0.0f);
    // Moved without notification, since the store already holds the new value and the slider's
    // handler would only write it again.
    if (engine::Slider* slider = masterVolume.get()) slider->SetValueWithoutNotify(muted ? 1.0f : 0.0f);
    ShowSoundButton();
    ApplyStoredVolume();
}

void MenuManager::ShowSoundButton() {
    engine::Image* button = soundBtn.get();
    if (!button) return;
    // Any volume other than exactly 0 counts as on, however quiet.
    const bool on = KeyValueStore::GetFloat(GameData::masterVolumeKey, 1.0f) != 0.0f;
    // A picture that is not set leaves the button with the one it has.
    if (const auto& picture = on ? soundOn : SoundOff) button->sprite = picture;
}

void MenuManager::GetGrahicLevelFromDropdown() {
    if (const engine::Dropdown* d = graphicLevel.get()) SetGraphicsQuality(d->value());
}

// Shared by loading and by the dropdown. It keeps the engine, the store and the dropdown on the
// same level; the limit set by the device's memory is applied in StoredGraphicLevel, not here.
void MenuManager::SetGraphicsQuality(int level) {
    level = std::clamp(level, 0, engine::QualitySettings::levelCount - 1);
    engine::QualitySettings::SetQualityLevel(level, applyExpensiveGraphicChanges);
    KeyValueStore::SetInt(GameData::graphicLevelKey, level);
    // A notifying setter would call GetGrahicLevelFromDropdown, which leads straight back here.
    if (engine::Dropdown* d = graphicLevel.get()) d->SetValueWithoutNotify(level);
}

void MenuManager::SetPlayerNameFromInputField() {
    engine::InputField* field = playerName.get();
    if (!field) return;
    const std::string name = PlayerName::Clean(field->text());
    // An emptied field stores no name: the race gives the player its default one.
    KeyValueStore::SetString(GameData::playerNameKey, name);
    // The cleaned name goes back into the field, so the player sees exactly what was stored.
    field->SetTextWithoutNotify(name);
}

// Makes the three toggles act as one choice. They are set without notification, because otherwise
// switching one off would run its handler and choose that method instead.
void MenuManager::ShowSteering(const engine::Ref<engine::Toggle>& chosen) {
    for (const auto* t : {&mobileTouchSteer, &mobileTiltSteer, &mobileSteeringWheel})
        if (engine::Toggle* toggle = t->get()) toggle->SetIsOnWithoutNotify(t->get() == chosen.get());
}

// The new value of the toggle is ignored on purpose: clicking the method already ticked ticks it
// again, so the player cannot end up with none.
void MenuManager::ToggleTouchControl(bool) {
    ShowSteering(mobileTouchSteer);
    KeyValueStore::SetString(GameData::mobileControlTypeKey, "Touch");
}

void MenuManager::ToggleTiltControl(bool) {
    ShowSteering(mobileTiltSteer);
    KeyValueStore::SetString(GameData::mobileControlTypeKey, "Tilt");
}

void MenuManager::ToggleSteeringControl(bool) {
    ShowSteering(mobileSteeringWheel);
    KeyValueStore::SetString(GameData::mobileControlTypeKey, "Steer");
}

void MenuManager::ToggleAutoAccel() {
    const engine::Toggle* t = mobileAutoAcceleration.get();
    // A missing toggle is stored as off. LoadValues compares with the same trueText, so any other
    // text reads as off too.
    KeyValueStore::SetString(GameData::autoAccelerationKey, t && t->isOn() ? GameData::trueText : GameData::falseText);
}

// The controls page opens over the settings without a state of its own; UpdateUI closes it as soon
// as the state is no longer Settings.
void MenuManager::OpenControls() {
    ButtonSFX();
    if (ControlsPage* page = controlsPage.get()) page->gameObject().SetActive(true);
}

// Brings the unlocked flags of vehicles and levels into line with the store. LoadValues calls it,
// so the flags are ready before Start shows a page.
void MenuManager::CheckForUnlockedVehiclesAndTracks() {
    // A fresh save begins with one open level, the one at index 0.
    if (!KeyValueStore::HasKey(GameData::unlockedLevelsKey)) KeyValueStore::SetInt(GameData::unlockedLevelsKey, 1);
    for (MenuVehicle& v : menuVehicles) {
        // A vehicle that is unlocked in the scene is first recorded as owned, then every vehicle
        // takes its flag from the store. The resource name is the key itself, so renaming a
        // vehicle loses its recorded ownership.
        if (v.unlocked) KeyValueStore::SetInt(v.resourceName, 1);
        v.unlocked = KeyValueStore::GetInt(v.resourceName) == 1;
    }
    // A level bought in the garage stays open: its flag is read back, so a purchase is never lost at a restart.
    const int unlocked = StoredUnlockedLevels();
    for (size_t i = 0; i < menuTracks.size(); ++i) {
        const int index = static_cast<int>(i);
        // Index 0 is left out because its flag holds a value other than 1; that level opens
        // through the count. With a count of 3, levels 0 to 2 are open, and level 7 only if its
        // own flag is 1.
        const bool bought = index > 0 && index < GameData::levelOpenKeyCount &&
                            KeyValueStore::GetInt(GameData::LevelOpenKey(index)) == 1;
        menuTracks[i].unlocked = index < unlocked || bought;
    }
}

// Takes the number of open levels, not an index: 4 gives page 0, 5 gives page 1, and 17 or more
// gives page 4.
int MenuManager::LevelPageFor(int u) {
    int page = 0;
    if (u > 4) page = 1;
    if (u > 8) page = 2;
    if (u > 12) page = 3;
    if (u > 16) page = 4;
    return page;
}

void MenuManager::ShowLevelPage() {
    if (levelSets.empty()) return;
    // Corrects the member itself, not a copy, so the next arrow step starts from a page that
    // exists.
    levelSetIndx = std::clamp(levelSetIndx, 0, static_cast<int>(levelSets.size()) - 1);
    for (const auto& page : levelSets) Show(page, false);
    Show(levelSets[static_cast<size_t>(levelSetIndx)], true);
}

// ---- refresh ----------------------------------------------------------------------------------------------------

std::string MenuManager::CurrencyText(int amount) {
    std::string out = " ";
    engine::TextFormat::AppendN0(out, amount);
    return out;
}

// The amount is read once for all four labels. They do not follow the currency by themselves, so
// any change to it needs this refresh.
void MenuManager::SetCurrencyLabels() {
    const std::string text = CurrencyText(PlayerData::currency);
    for (const auto* label : {&playerCurrency, &LS_Currency, &Settings_Currency, &Store_Currency}) Write(*label, text);
}

// Rebuilds the page from the current state, so the state has to be set before the call. The prompt
// and the quit panel are not touched here and must be closed by their own methods. It also drives
// the ads, so a call is more than a redraw.
void MenuManager::UpdateUI() {
    SetCurrencyLabels();
    if (engine::Image* c = cart.get()) c->SetEnabled(state == State::Customize);
    const bool arrows = state == State::TrackSelect || state == State::VehicleSelect;
    Show(nextArrow, arrows);
    Show(prevArrow, arrows);
    Show(vehicleStats, state == State::VehicleSelect || state == State::Customize);

    Show(mainPanel, state == State::Main);
    Show(settingsPanel, state == State::Settings);
    if (state != State::Settings)
        if (ControlsPage* page = controlsPage.get()) page->Close();
    Show(trackSelectPanel, state == State::TrackSelect);
    Show(vehicleSelectPanel, state == State::VehicleSelect);
    Show(loadingPanel, state == State::Loading);
    Show(customizePanel, state == State::Customize);
    switch (state) {
        case State::Main:
            // The main menu has its own title.
            Write(menuState, "");
            // The price and padlock are shared with the level and vehicle pages, so the front page
            // has to clear what those left behind.
            Write(itemPrice, "");
            if (engine::Image* l = locked.get()) l->SetEnabled(false);
            break;
        case State::Settings:
            Write(menuState, "SETTINGS");
            break;
        case State::TrackSelect:
            Write(menuState, "TRACK SELECT");
            ShowLevelDetails();
            // Every refresh of the level pages may bring an interstitial; the ads keep their own spacing.
            AdsIAPBridge::ShowInterestitial();
            break;
        case State::VehicleSelect:
            Write(menuState, "VEHICLE SELECT");
            ShowVehicleDetails();
            break;
        case State::Loading:
            break;
        case State::Customize:
            Write(menuState, "CUSTOMIZE");
            ShowCart();
            break;
    }
    // The banner strip belongs to the front page, which has no title under it at the top.
    if (state == State::Main)
        AdsIAPBridge::ShowBanner();
    else
        AdsIAPBridge::HideBanner();
}

// Gives null when the index is outside the table, including an empty one, so callers must check.
// The pointer refers into menuTracks and lasts only while that table is not resized.
const MenuTrack* MenuManager::ShownTrack() const {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= menuTracks.size()) return nullptr;
    return &menuTracks[static_cast<size_t>(trackIndex)];
}

void MenuManager::ShowLevelDetails() {
    const MenuTrack* track = ShownTrack();
    if (!track) return;
    Write(trackName, track->name);
    // Indices start at 0, the numbers shown to the player at 1.
    Write(trackLength, std::to_string(trackIndex + 1));
    if (engine::Image* picture = trackImage.get(); picture && track->image) picture->sprite = track->image;
    Write(raceType, std::string(RaceManager::RaceTypeName(track->raceType)));
    Write(lapCount, std::to_string(track->laps));
    Write(aiCount, std::to_string(track->aiCount));
    Write(aiDifficulty, std::string(MenuTrack::DifficultyName(track->aiDifficulty)));
    // The one price figure plays two parts: the reward shown for racing the level and, while it is
    // locked, the cost of opening it.
    Write(Levelrewardtxt, CurrencyText(track->price));
    if (engine::Image* l = locked.get()) l->SetEnabled(!track->unlocked);
    // The price tag beside the padlock shows what a locked level costs (the garage's vehicle price otherwise).
    Write(itemPrice, track->unlocked ? std::string() : CurrencyText(track->price));
    Show(buyTrackButton, !track->unlocked);
    // Best times are stored under the scene's name and as finished text, so they are shown without
    // conversion.
    const std::string key = GameData::BestTimeKey(track->sceneName);
    Write(bestTime, KeyValueStore::HasKey(key) ? KeyValueStore::GetString(key) : std::string("--:--:--"));
    // Only an open level becomes the current one. Looking at a locked level leaves GoToGarage
    // pointing at the last open level shown.
    if (track->unlocked) {
        CurrentLevel = trackIndex + 1;
        CurrentLevelReward = track->price;
    }
}

// ---- race-setting adjusters --------------------------------------------------------------------------------------

MenuTrack* MenuManager::AdjustedTrack() {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= menuTracks.size()) return nullptr;
    MenuTrack& track = menuTracks[static_cast<size_t>(trackIndex)];
    // The positions start from the level's own values, so the first step moves one place from what is shown.
    if (adjusterTrack != trackIndex) {
        // Remembering the level limits this to the first adjustment after a change of level; later
        // presses step from the positions already held.
        adjusterTrack = trackIndex;
        // Positions count from 1 and the enum values from 0, so value 2 becomes position 3. The
        // inner max keeps the clamp's range valid when raceTypes is 0.
        raceTypeIndex = std::clamp(static_cast<int>(track.raceType) + 1, 1, std::max(1, raceTypes));
        aiDiffIndex = std::clamp(static_cast<int>(track.aiDifficulty) + 1, 1, aiDiffPositions);
    }
    return &track;
}

// Like the other adjusters it changes the entry in menuTracks, which Play later writes out for the
// race.
void MenuManager::AdjustRaceType(int val) {
    ButtonSFX();
    if (MenuTrack* track = AdjustedTrack()) {
        raceTypeIndex += val;
        // Stepping below the first type stays on Circuit; the choice does not wrap round.
        if (raceTypeIndex <= 0) {
            raceTypeIndex = 1;
            track->raceType = RaceManager::RaceType::Circuit;
        } else {
            // With three types, a step up from position 3 stays at 3 and stores enum value 2.
            raceTypeIndex = std::min(raceTypes, raceTypeIndex);
            track->raceType = static_cast<RaceManager::RaceType>(raceTypeIndex - 1);
        }
    }
    UpdateUI();
}

void MenuManager::AdjustLaps(int val) {
    ButtonSFX();
    // The lower limit of 1 keeps a race from being set to no laps at all.
    if (MenuTrack* track = AdjustedTrack()) track->laps = std::clamp(track->laps + val, 1, GameData::maxLaps);
    UpdateUI();
}

void MenuManager::AdjustAiCount(int val) {
    ButtonSFX();
    // Zero is allowed here, unlike for laps: the player then races alone.
    if (MenuTrack* track = AdjustedTrack()) track->aiCount = std::clamp(track->aiCount + val, 0, maxOpponents);
    UpdateUI();
}

void MenuManager::AdjustAiDifficulty(int val) {
    ButtonSFX();
    if (MenuTrack* track = AdjustedTrack()) {
        // Four positions, four difficulties: 1 the level's own tuning, then easy, medium and hard.
        aiDiffIndex = std::clamp(aiDiffIndex + val, 1, aiDiffPositions);
        // Position 2 stores difficulty value 1, since the enum counts from 0.
        track->aiDifficulty = static_cast<OpponentControl::AiDifficulty>(aiDiffIndex - 1);
    }
    UpdateUI();
}

// An index outside the table counts as not owned, so a raw value from the store can be passed in
// without a check.
bool MenuManager::VehicleOwned(int index) const {
    return index >= 0 && static_cast<size_t>(index) < menuVehicles.size() &&
           menuVehicles[static_cast<size_t>(index)].unlocked;
}

void MenuManager::ShowVehicleDetails() {
    if (vehicleIndex < 0 || static_cast<size_t>(vehicleIndex) >= menuVehicles.size()) return;
    const MenuVehicle& v = menuVehicles[static_cast<size_t>(vehicleIndex)];
    Write(vehicleName, v.resourceName);
    // This list may be shorter than the vehicle table; past its end the label keeps its earlier
    // text.
    if (static_cast<size_t>(vehicleIndex) < DummyVehicleNames.size())
        Write(DummyVehicleNameText, DummyVehicleNames[static_cast<size_t>(vehicleIndex)]);
    Write(itemPrice, v.unlocked ? std::string() : CurrencyText(v.price));
    if (engine::Image* l = locked.get()) l->SetEnabled(!v.unlocked);
    // An owned vehicle can be chosen or customized, any other only bought, so the buy button never
    // appears together with these two.
    Show(selectVehicleButton, v.unlocked);
    Show(customizeButton, v.unlocked);
    Show(buyVehicleButton, !v.unlocked);
}

void MenuManager::ShowCart() {
    // Recomputed on every refresh of the page; Buy and AcceptPrompt use the total left here.
    incartCr = bodyColPrice + rimPrice + upgradePrice;
    Show(colorsPanel, true);
    // An id of -1 means nothing chosen. A paint costing 500 brings up the buy button, one that
    // costs nothing the apply button, and an untouched page neither.
    const bool chosen = selectedColorID != -1 || selectedRimID != -1 || selectedUpgradeID != -1;
    Show(apply, incartCr < 1 && chosen);
    Show(buy, incartCr > 0);
    Write(itemPrice, CurrencyText(incartCr));
    RefreshColorPrices();
}

// ---- fades ------------------------------------------------------------------------------------------------------

void MenuManager::FadeToRefresh() {
    if (fadeOnStart) StartRoutine(ScreenFadeIn(fadeSpeed, "UpdateUI"));
}

// The method name is taken by value, because the routine goes on running after the caller's string
// is gone.
engine::Routine MenuManager::ScreenFadeIn(float speed, std::string method) {
    const engine::Ref<engine::Image> fade = screenFade;
    // A fade under way is not interrupted; this one is dropped with its refresh.
    if (!fade || fade->color.a > 0.0f) co_return;
    engine::Color c = fade->color;
    // The overlay swallows clicks from here until the end of the fade, so no button can be pressed
    // on a page that is about to change.
    fade->raycastTarget = true;
    while (c.a < 1.0f) {
        // Unscaled time keeps the fade moving even when the game is frozen. A speed of 2 covers
        // the screen in half a second.
        c.a = std::min(1.0f, c.a + speed * engine::Time::unscaledDeltaTime());
        fade->color = c;
        co_await engine::NextFrame();
        // The image may be destroyed while the routine waits, so the reference is tested again
        // after every wait.
        if (!fade) co_return;
    }
    // The refresh is asked for only at full cover; the hold that follows gives it time to happen
    // unseen.
    Invoke(method, kRefreshDelay);
    co_await engine::WaitRealSeconds(kFadeHold);
    if (!fade) co_return;
    while (c.a > 0.0f) {
        c.a -= speed * engine::Time::unscaledDeltaTime();
        // The last step can take c.a below 0. The drawn alpha stops at exactly 0, which the test
        // at the start of both fades reads as no fade under way.
        fade->color = engine::Color(c.r, c.g, c.b, std::max(0.0f, c.a));
        co_await engine::NextFrame();
        if (!fade) co_return;
    }
    fade->raycastTarget = false;
}

engine::Routine MenuManager::ScreenFadeOut(float speed) {
    const engine::Ref<engine::Image> fade = screenFade;
    if (!fade || fade->color.a > 0.0f) co_return;
    engine::Color c = fade->color;
    c.a = 1.0f;
    // The overlay turns opaque before the first wait, so the scene is not seen uncovered before
    // the fade begins.
    fade->color = c;
    while (c.a > 0.0f) {
        co_await engine::NextFrame();
        if (!fade) co_return;
        c.a -= speed * engine::Time::unscaledDeltaTime();
        fade->color = engine::Color(c.r, c.g, c.b, std::max(0.0f, c.a));
    }
}

// ---- navigation -------------------------------------------------------------------------------------------------

void MenuManager::ButtonSFX() {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySound(kButtonSound, true);
}

void MenuManager::TrackSelect() {
    ButtonSFX();
    // Opens on the furthest unlocked level: six open levels give index 5 and so page 1. A count
    // beyond the table gives the last level, and an empty table gives 0.
    trackIndex = std::clamp(StoredUnlockedLevels() - 1, 0, std::max(0, static_cast<int>(menuTracks.size()) - 1));
    levelSetIndx = trackIndex / kLevelsPerPage;
    ShowLevelPage();
    FadeToRefresh();
    // Setting this after asking for the fade is fine: the routine waits at least one frame before
    // it asks for UpdateUI, which reads the state only then.
    state = State::TrackSelect;
}

void MenuManager::VehicleSelect() {
    ButtonSFX();
    state = State::VehicleSelect;
    FadeToRefresh();
    // The camera changes later than the state, so that the swap happens behind the overlay.
    Invoke("SecondCameraActive", kSecondCameraDelay);
}

void MenuManager::Customize() {
    ButtonSFX();
    state = State::Customize;
    // Customizing keeps the same vehicle and camera, so the panels change at once without a fade.
    UpdateUI();
}

void MenuManager::Settings() {
    ButtonSFX();
    // The same button opens and closes the settings. previousState is written only on opening;
    // writing it on a second press would make the settings page its own way back.
    if (state == State::Settings) {
        state = previousState;
    } else {
        previousState = state;
        state = State::Settings;
    }
    UpdateUI();
}

// Back leads from the garage to the front page and plays the button sound, so neither is done
// here.
void MenuManager::ChooseVehicle() {
    KeyValueStore::SetInt(GameData::selectedVehicleKey, vehicleIndex);
    Back();
}

// Steps one page towards the front: level pages to garage, garage to main menu, customizing to
// garage, settings to wherever they were opened. The page itself changes behind the fade.
void MenuManager::Back() {
    ButtonSFX();
    switch (state) {
        case State::Main:
            break;
        case State::Settings:
            state = previousState;
            break;
        case State::TrackSelect:
            state = State::VehicleSelect;
            // Returning to the garage shows the chosen vehicle rather than one merely looked at. A
            // stored index that is not owned falls back to the first.
            vehicleIndex = KeyValueStore::GetInt(GameData::selectedVehicleKey, 0);
            if (!VehicleOwned(vehicleIndex)) vehicleIndex = 0;
            CycleVehicles();
            break;
        case State::VehicleSelect:
            state = State::Main;
            Invoke("EnableMainMenuCamera", kMainCameraDelay);
            break;
        case State::Customize:
            // Must run while vehicleIndex still names the painted vehicle. Paint that was paid for
            // has already been committed, so nothing of it is undone.
            RevertCustomizationChanges();
            state = State::VehicleSelect;
            break;
        case State::Loading:
            state = State::Main;
            Invoke("EnableMainMenuCamera", kMainCameraDelay);
            break;
    }
    FadeToRefresh();
}

void MenuManager::CycleTracks() {
    UpdateUI();
}

void MenuManager::MoreGames() {
    ButtonSFX();
    // Without an address the button only makes its sound.
    if (!moreGamesUrl.empty()) engine::Platform::OpenUrl(moreGamesUrl);
}

void MenuManager::SecondCameraActive() {
    Show(MainMenuCamera, false);
    Show(SecondCamera, true);
}

void MenuManager::EnableMainMenuCamera() {
    Show(MainMenuCamera, true);
    Show(SecondCamera, false);
}

// ---- arrows -----------------------------------------------------------------------------------------------------

void MenuManager::NextArrow() {
    StepArrow(1);
}

void MenuManager::PreviousArrow() {
    StepArrow(-1);
}

// In the level pages the arrows step the level shown and the page; in the garage the vehicle on show, at most
// once in 0.8 s.
void MenuManager::StepArrow(int step) {
    ButtonSFX();
    if (state == State::TrackSelect) {
        // The level wraps round: stepping on from the last of 20, index 19, gives 0, and stepping
        // back from 0 gives 19.
        trackIndex = Wrapped(trackIndex + step, static_cast<int>(menuTracks.size()));
        UpdateUI();
        levelSetIndx = std::clamp(levelSetIndx + step, 0, std::max(0, static_cast<int>(levelSets.size()) - 1));
        ShowLevelPage();
    } else {
        // A false flag means an arrow was used a moment ago, and the press is dropped. It still
        // asks for resetClick, so the flag is sure to come back.
        if (!ObjClik) {
            Invoke("resetClick", kArrowDebounce);
            return;
        }
        // Saved before the index moves, because the delayed BrontalsDisable needs to know which
        // model was left.
        prevVehicleIndex = vehicleIndex;
        vehicleIndex = Wrapped(vehicleIndex + step, static_cast<int>(menuVehicles.size()));
        if (step > 0)
            CycleVehicles();
        else
            CycleVehicles_PreviousArrow();
        Invoke("BrontalsDisable", kModelDisable);
    }
    Invoke("resetClick", kArrowDebounce);
    // Set for level steps too, although they do not test it, so an arrow pressed in the garage
    // right after one may be ignored.
    ObjClik = false;
}

void MenuManager::resetClick() {
    ObjClik = true;
}

// Ignores indices outside the table and vehicles without a model, so the delayed calls can pass an
// index they stored earlier.
void MenuManager::SetModelActive(int index, bool on) {
    if (index < 0 || static_cast<size_t>(index) >= menuVehicles.size()) return;
    if (engine::Transform* model = menuVehicles[static_cast<size_t>(index)].vehicle.get())
        model->gameObject().SetActive(on);
}

// Shows the model at vehicleIndex and hides every other, then does the same for the stats panels,
// which are matched to the vehicles by position.
void MenuManager::CycleVehicles() {
    for (size_t i = 0; i < menuVehicles.size(); ++i) {
        const int index = static_cast<int>(i);
        if (index == vehicleIndex) {
            SetModelActive(index, true);
            // Kept for the delayed BrontalEnable, which takes no argument.
            PresentVehicleIndex = index;
            Invoke("BrontalEnable", kModelReEnable);
            // Runs once, for the matching vehicle. If no entry matches, as with an empty table,
            // the page is not refreshed from here.
            UpdateUI();
        } else {
            SetModelActive(index, false);
        }
    }
    for (const auto& s : vehiclesStats) Show(s, false);
    if (vehicleIndex >= 0 && static_cast<size_t>(vehicleIndex) < vehiclesStats.size())
        Show(vehiclesStats[static_cast<size_t>(vehicleIndex)], true);
}

void MenuManager::CycleVehicles_PreviousArrow() {
    CycleVehicles();
}

void MenuManager::HideAllVehicles() {
    for (size_t i = 0; i < menuVehicles.size(); ++i) SetModelActive(static_cast<int>(i), false);
}

void MenuManager::BrontalEnable() {
    SetModelActive(PresentVehicleIndex, true);
}

void MenuManager::BrontalsDisable() {
    // With a single vehicle an arrow wraps round to the same one, so old and new index are equal;
    // without this test the vehicle on show would be hidden.
    if (prevVehicleIndex != vehicleIndex) SetModelActive(prevVehicleIndex, false);
}

// ---- leaving for a race -----------------------------------------------------------------------------------------

void MenuManager::WriteChosenVehicle() {
    // Only an owned vehicle goes racing: one looked at in the garage but not bought gives way to the last chosen.
    if (!menuVehicles.empty() && !VehicleOwned(vehicleIndex)) {
        // If the last chosen vehicle is not owned either, the first one is taken.
        vehicleIndex = KeyValueStore::GetInt(GameData::selectedVehicleKey, 0);
        if (!VehicleOwned(vehicleIndex)) vehicleIndex = 0;
    }
    KeyValueStore::SetInt(GameData::selectedVehicleKey, vehicleIndex);
    // The race gets the vehicle by resource name as well as by index. With no vehicle table in the
    // menu the name is worked out from the index alone.
    KeyValueStore::SetString(GameData::playerVehicleKey,
                             static_cast<size_t>(vehicleIndex) < menuVehicles.size()
                                 ? menuVehicles[static_cast<size_t>(vehicleIndex)].resourceName
                                 : GameData::VehicleResourceName(vehicleIndex));
    KeyValueStore::SetInt(GameData::mVehicleIndexKey, vehicleIndex);
}

// Starts the race on the level shown. Everything the race needs is stored before the load is asked
// for, since the menu may be gone once the new scene is in.
void MenuManager::Play() {
    ButtonSFX();
    const MenuTrack* track = ShownTrack();
    // A locked level stays on its page, where it can be bought.
    if (!track || !track->unlocked) return;
    state = State::Loading;
    UpdateUI();
    WriteChosenVehicle();
    track->WriteRaceSettings();
    CurrentLevel = trackIndex + 1;
    CurrentLevelReward = track->price;
    CheckGameType();
    StartLoading(track->sceneName);
}

// Leaves the garage for the race on CurrentLevel with the vehicle now chosen. Unlike Play it
// writes neither the race settings nor the game type.
void MenuManager::GoToGarage() {
    const int level = CurrentLevel - 1;
    // CurrentLevel counts from 1, so a value of 0 gives -1 here and is logged instead of loaded.
    if (level < 0 || static_cast<size_t>(level) >= menuTracks.size()) {
        engine::Log::Error("There is no level " + std::to_string(CurrentLevel) + " in the level table.");
        return;
    }
    state = State::Loading;
    UpdateUI();
    WriteChosenVehicle();
    StartLoading(menuTracks[static_cast<size_t>(level)].sceneName);
}

void MenuManager::CheckGameType() {
    if (const MenuTrack* track = ShownTrack()) track->WriteGameType();
}

void MenuManager::StartLoading(const std::string& sceneName) {
    // While one load is running further requests are dropped, so a double press cannot load two
    // scenes.
    if (async && !async->isDone) return;
    StartRoutine(LoadSceneRoutine(sceneName));
}

// The scene name is copied into the routine, which outlives the call that started it.
engine::Routine MenuManager::LoadSceneRoutine(std::string sceneName) {
    async = engine::Engine::Current().scenes().LoadSceneAsync(sceneName);
    // A share of its own keeps the loop on the operation it started, even if the member is given
    // another one later.
    const std::shared_ptr<engine::AsyncOperation> op = async;
    while (!op->isDone) {
        if (engine::Image* bar = loadingBar.get()) bar->fillAmount = op->progress;
        co_await engine::NextFrame();
    }
}

// ---- quitting ---------------------------------------------------------------------------------------------------

void MenuManager::AskQuit() {
    ButtonSFX();
    Show(quitPanel, true);
}

void MenuManager::CancelQuit() {
    ButtonSFX();
    Show(quitPanel, false);
}

void MenuManager::QuitGame() {
    engine::Engine::Current().RequestQuit(0);
}

// Closes the topmost thing first, one per press: the controls page, then the quit question, then a
// prompt, and only then the page itself. On the front page it asks before quitting, and while a
// race is loading it does nothing.
void MenuManager::BackOrQuit() {
    if (controlsPage && controlsPage->IsOpen()) {
        ButtonSFX();
        controlsPage->Close();
    } else if (quitPanel && quitPanel->activeSelf()) {
        CancelQuit();
    } else if (promptPanel && promptPanel->activeSelf()) {
        ClosePromptPanel();
    } else if (state == State::Main) {
        AskQuit();
    } else if (state != State::Loading) {
        Back();
    }
}

// ---- garage -----------------------------------------------------------------------------------------------------

void MenuManager::UpdateCoins(int amount) {
    // Added to what is stored, in one step, as every reward is.
    PlayerData::AddCurrency(amount);
}

// Callers wire the buttons first, so the panel never comes up with the actions of the prompt
// before it.
void MenuManager::CreatePromptPanel(const std::string& title, const std::string& prompt) {
    Write(promptTitle, title);
    Write(promptText, prompt);
    Show(promptPanel, true);
}

// The accept button does acceptMethod; the cancel button closes the prompt, or is hidden for a refusal.
void MenuManager::WirePrompt(const std::string& acceptMethod, bool refusal) {
    if (engine::Button* a = accept.get()) {
        // One panel serves all prompts. Without this clearing, accepting would also run the
        // actions of earlier ones.
        a->onClick.RemoveAllListeners();
        a->onClick.RemoveAllCalls();
        // The method goes in by name, so it must be among those registered in the constructor.
        a->onClick.AddCall(*this, acceptMethod);
    }
    if (engine::Button* c = cancel.get()) {
        // Set both ways, so the button comes back for a question that follows a refusal.
        c->gameObject().SetActive(!refusal);
        c->onClick.RemoveAllListeners();
        c->onClick.RemoveAllCalls();
        if (!refusal) c->onClick.AddCall(*this, "ClosePromptPanel");
    }
}

// Only asks the question or refuses; currency is taken in AcceptPrompt once the player agrees.
void MenuManager::Buy() {
    ButtonSFX();
    switch (state) {
        case State::VehicleSelect: {
            if (vehicleIndex < 0 || static_cast<size_t>(vehicleIndex) >= menuVehicles.size()) return;
            // On the vehicle page too little currency ends the press without a prompt, while the
            // other two pages explain the refusal.
            if (PlayerData::currency < menuVehicles[static_cast<size_t>(vehicleIndex)].price) return;
            WirePrompt("AcceptPrompt", false);
            CreatePromptPanel("CONFIRM ACTION", "Do you really want to purchase this vehicle?");
            break;
        }
        case State::TrackSelect: {
            const MenuTrack* track = ShownTrack();
            if (!track) return;
            if (PlayerData::currency < track->price) {
                WirePrompt("ClosePromptPanel", true);
                CreatePromptPanel("NOT ENOUGH CURRENCY", "You do not have enough currency to buy this track");
            } else {
                WirePrompt("AcceptPrompt", false);
                CreatePromptPanel("CONFIRM ACTION", "Do you really want to purchase this track?");
            }
            break;
        }
        case State::Customize:
            // The total was worked out by ShowCart at the last refresh, which SelectBodyColor
            // triggers after each choice.
            if (PlayerData::currency < incartCr) {
                WirePrompt("ClosePromptPanel", true);
                CreatePromptPanel("NOT ENOUGH CURRENCY", "You do not have enough currency to make this purchase");
            } else {
                WirePrompt("AcceptPrompt", false);
                CreatePromptPanel("CONFIRM ACTION", "Do you really want to make this purchase?");
            }
            break;
        default:
            break;
    }
}

// Decides what was bought from the page on show, so the state, the indices and the cart must be
// the same as when Buy opened the prompt.
void MenuManager::AcceptPrompt() {
    switch (state) {
        case State::TrackSelect:
            if (trackIndex >= 0 && static_cast<size_t>(trackIndex) < menuTracks.size()) {
                MenuTrack& track = menuTracks[static_cast<size_t>(trackIndex)];
                PlayerData::DeductCurrency(track.price);
                // Opened in the table for this menu and, through its flag, in the store, where the
                // next start reads it back.
                track.unlocked = true;
                if (trackIndex < GameData::levelOpenKeyCount)
                    KeyValueStore::SetInt(GameData::LevelOpenKey(trackIndex), 1);
                // The level buttons show a lock of their own, which UpdateUI does not touch.
                for (LoadCurrentLevel* button : engine::FindObjectsOfType<LoadCurrentLevel>(true)) button->ShowLock();
            }
            break;
        case State::Customize:
            // Has to come before Back, which reverts the cart and sets incartCr to 0.
            PlayerData::DeductCurrency(incartCr);
            // What was paid for stays on the vehicle: the choice is kept before leaving undoes the cart.
            CommitBodyColor();
            Back();
            break;
        case State::VehicleSelect:
            if (vehicleIndex >= 0 && static_cast<size_t>(vehicleIndex) < menuVehicles.size()) {
                MenuVehicle& v = menuVehicles[static_cast<size_t>(vehicleIndex)];
                PlayerData::DeductCurrency(v.price);
                v.unlocked = true;
                KeyValueStore::SetInt(v.resourceName, 1);
            }
            break;
        default:
            break;
    }
    UpdateUI();
    // This also reverts the customization, which does no harm to a purchase: CommitBodyColor has
    // already forgotten the old paint.
    ClosePromptPanel();
}

// Closing by any route, a refusal included, empties the cart and takes off paint that was only
// tried on. The refresh comes last, so the page shows the emptied cart.
void MenuManager::ClosePromptPanel() {
    Show(promptPanel, false);
    RevertCustomizationChanges();
    UpdateUI();
}

void MenuManager::ApplyCustomization() {
    ButtonSFX();
    // A cart that costs something must go through Buy; only free choices are applied from here.
    if (incartCr > 0) return;
    // Committed before Back, whose revert would otherwise restore the old paint.
    CommitBodyColor();
    Back();
}

// ---- paint --------------------------------------------------------------------------------------------------------

int MenuManager::StoredBodyColor(const std::string& resourceName) {
    return KeyValueStore::GetInt(GameData::BodyColorKey(resourceName));
}

engine::Color MenuManager::PaintOf(int vehicle, int colorID) const {
    // Id 0 stands for the vehicle's factory paint, so the colour in the first entry of bodyColors
    // is passed over here. Negative ids and ids beyond the list get the factory paint too.
    if (colorID > 0 && static_cast<size_t>(colorID) < bodyColors.size())
        return bodyColors[static_cast<size_t>(colorID)].color;
    if (vehicle >= 0 && static_cast<size_t>(vehicle) < menuVehicles.size())
        return menuVehicles[static_cast<size_t>(vehicle)].factoryPaint;
    return engine::Color::White();
}

void MenuManager::ApplyPaint(int vehicle, const engine::Color& color) {
    if (vehicle < 0 || static_cast<size_t>(vehicle) >= menuVehicles.size()) return;
    if (engine::Material* body = menuVehicles[static_cast<size_t>(vehicle)].vehicleBody.get()) body->color = color;
}

// Tries a paint on the vehicle and puts its price in the cart. Nothing is stored until
// CommitBodyColor.
void MenuManager::SelectBodyColor(int id) {
    ButtonSFX();
    if (state != State::Customize || id < 0 || static_cast<size_t>(id) >= bodyColors.size()) return;
    if (vehicleIndex < 0 || static_cast<size_t>(vehicleIndex) >= menuVehicles.size()) return;
    const MenuVehicle& v = menuVehicles[static_cast<size_t>(vehicleIndex)];
    // Saved only for the first paint tried. After red and then blue, cancelling brings back the
    // original paint and not red.
    if (!lastColTex && v.vehicleBody) lastColTex = v.vehicleBody->color;
    selectedColorID = id;
    // The paint the vehicle already wears costs nothing again.
    bodyColPrice = id == StoredBodyColor(v.resourceName) ? 0 : bodyColors[static_cast<size_t>(id)].price;
    ApplyPaint(vehicleIndex, PaintOf(vehicleIndex, id));
    UpdateUI();
}

void MenuManager::CommitBodyColor() {
    // Without a chosen colour nothing is written, and the saved paint is kept for a later revert.
    if (selectedColorID < 0 || vehicleIndex < 0 || static_cast<size_t>(vehicleIndex) >= menuVehicles.size()) return;
    KeyValueStore::SetInt(GameData::BodyColorKey(menuVehicles[static_cast<size_t>(vehicleIndex)].resourceName),
                          selectedColorID);
    // Nothing to undo: the vehicle keeps this paint.
    lastColTex.reset();
    lastRimTex.reset();
}

void MenuManager::RefreshColorPrices() {
    if (vehicleIndex < 0 || static_cast<size_t>(vehicleIndex) >= menuVehicles.size()) return;
    const int worn = StoredBodyColor(menuVehicles[static_cast<size_t>(vehicleIndex)].resourceName);
    // Stops at the shorter of the two lists, so labels and colours need not match in number.
    for (size_t i = 0; i < bodyColorPriceTexts.size() && i < bodyColors.size(); ++i) {
        const int price = bodyColors[i].price;
        // Being worn takes precedence over the price, in agreement with SelectBodyColor, which
        // charges nothing for the paint already on the vehicle.
        Write(bodyColorPriceTexts[i], static_cast<int>(i) == worn ? std::string("ON CAR")
                                      : price > 0                 ? CurrencyText(price)
                                                                  : std::string("FREE"));
    }
}

// Puts back the paint saved by the first selection and empties the cart. The saved paint does not
// record its vehicle, so this must run before vehicleIndex moves to another one. With nothing
// saved it only resets the numbers, so repeated calls do no harm.
void MenuManager::RevertCustomizationChanges() {
    if (lastColTex && vehicleIndex >= 0 && static_cast<size_t>(vehicleIndex) < menuVehicles.size())
        ApplyPaint(vehicleIndex, *lastColTex);
    bodyColPrice = rimPrice = upgradePrice = incartCr = 0;
    // The empty value is -1 because 0 is a valid choice, the factory paint.
    selectedColorID = selectedRimID = selectedUpgradeID = -1;
    lastColTex.reset();
    lastRimTex.reset();
}

}  // namespace Trelvik
