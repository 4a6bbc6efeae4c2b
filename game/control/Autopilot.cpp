#include "game/control/Autopilot.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/control/DriftDriver.h"
#include "game/control/OpponentControl.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"

namespace Trelvik {

void Autopilot::TakeWheel() {
    Statistics* player = Statistics::mee.get();
    if (!player) return;
    OpponentControl* driver = player_.get() == player ? driver_.get() : nullptr;
    if (!driver) driver = player->GetComponent<OpponentControl>();
    if (handedToComputer_ && driver && driver->enabled()) {
        player_ = player;
        driver_ = driver;
        return;
    }
    // A drift race is driven sideways: the drifting style of the computer driver takes the wheel.
    const RaceManager* race = RaceManager::instance.get();
    if (!driver && race && race->_raceType == RaceManager::RaceType::Drift)
        player->gameObject().AddComponent<DriftDriver>();
    player->AIMode();
    handedToComputer_ = true;
    // Its probes look out of the middle of the body, as the opponents' do.
    const engine::Transform* body = player->transform().Find("Body");
    const engine::Collider* box = body ? body->gameObject().GetComponent<engine::Collider>() : nullptr;
    driver = player->GetComponent<OpponentControl>();
    if (box && driver) driver->sensorHeight = box->center().y;
}

}  // namespace Trelvik
