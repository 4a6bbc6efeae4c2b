#pragma once
// DataLoader: carries the choices made in the menu into the race. The race manager asks it once, at its
// creation, to copy the stored race settings over the values authored in the track scene; a key that is not
// stored leaves the scene's value, so a track opened on an empty store races as authored.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace Trelvik {

class DataLoader : public engine::Behaviour {
    BR_COMPONENT(DataLoader)
public:
    // The player's vehicle templates, in the order of the menu's vehicle list.
    std::vector<engine::Ref<engine::SceneObject>> PlayerTrucks;
    std::string ResourceFolder = "PlayerVehicles/";

    void RemapRefs(engine::RefRemap& remap) override { remap(PlayerTrucks); }

    // Overwrites the race manager's vehicle, player name, laps, racers, difficulty and race type where stored.
    void LoadRacePreferences();

private:
    void LoadPlayerVehicle();
    void LoadPlayerName();
    void LoadLaps();
    void LoadRacers();
    void LoadAiDifficulty();
    void LoadRaceType();
};

}  // namespace Trelvik
