/*
 * Runs the start of a time trial in two stages. Start puts the race into its Racing state and
 * picks who drives up to the line; the first finish-line trigger then launches FlyingStart, which
 * starts the race, turns on ghost recording and removes the component a second later. A manager or
 * component that is not there is skipped, and the other steps still run.
 */
#include "game/race/TimeTrialConfig.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Color.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/RaceUI.h"
#include "game/race/GhostVehicle.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/vehicle/Car_Controller.h"

namespace Trelvik {

namespace {

constexpr float kAutoDriveMessageSeconds = 5.0f;
constexpr float kGoShownSeconds = 1.0f;

void ShowCountdownText(const std::string& text) {
    if (RaceUI* ui = RaceUI::instance.get()) ui->SetCountDownText(text);
}

}  // namespace

void TimeTrialConfig::Start() {
    RaceManager* race = RaceManager::instance.get();
    if (race) race->SwitchRaceState(RaceManager::RaceState::Racing);
    if (CameraManager* cameras = CameraManager::instance.get()) cameras->ActivatePlayerCamera();
    if (Statistics* stats = GetComponent<Statistics>()) {
        // With no race manager the car goes to the player, just as when auto drive is off.
        if (race && race->timeTrialAutoDrive) {
            stats->AIMode();
            if (RaceUI* ui = RaceUI::instance.get())
                ui->StartRoutine(ui->RaceInfo("Auto Drive...", kAutoDriveMessageSeconds, engine::Color(1, 1, 1, 1)));
        } else {
            stats->PlayerMode();
        }
    }
    if (Car_Controller* car = GetComponent<Car_Controller>()) car->controllable = true;
}

void TimeTrialConfig::OnTriggerEnter(engine::Collider& other) {
    const engine::SceneObject& volume = other.gameObject();
    // runningRoutine stays true once set, so touching the line again during the one-second wait
    // does not start the race twice.
    if (runningRoutine || !(volume.CompareTag("FinishLine") || volume.CompareTag("Finish"))) return;
    StartRoutine(FlyingStart());
}

engine::Routine TimeTrialConfig::FlyingStart() {
    runningRoutine = true;
    ShowCountdownText("GO!");
    if (RaceManager* race = RaceManager::instance.get()) race->StartRace();
    if (GhostVehicle* recorder = GetComponent<GhostVehicle>()) recorder->record = true;
    if (Statistics* stats = GetComponent<Statistics>()) stats->PlayerMode();
    co_await engine::WaitSeconds(kGoShownSeconds);
    // Cleared before the component goes, or "GO!" would stay on screen.
    ShowCountdownText("");
    engine::Destroy(*this);
}

}  // namespace Trelvik
