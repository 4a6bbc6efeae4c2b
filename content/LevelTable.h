#pragma once
// LevelTable: the career as its author writes it in assets/levels.json — one entry per level, in career order:
// the track it is raced on (a track design's id, which is also the level's race scene), race type, difficulty,
// opponents, laps, game type, reward, sky, and for a mission its target and time limit.
// Reading checks every field; a bad one stops with a ContentError naming the file, the level and the field:
//   levels.json: level 4.laps: expected a whole number from 1 to 20, got 0
#include <filesystem>
#include <string>
#include <vector>

#include "game/menu/MenuTrack.h"

namespace content {

struct CareerLevel {
    // What the level pages and the garage show and hand over; menu.sceneName is the track id.
    Trelvik::MenuTrack menu;
    int sky = 0;  // 0 noon, 1 dusk, 2 overcast
    // Missions only: checkpoints or flags to collect, and the time allowed.
    int missionTarget = 0;
    int timeLimitSeconds = 0;
    // Drift races only: the points each medal needs (gold, silver, bronze); zero elsewhere.
    int goldDriftPoints = 0;
    int silverDriftPoints = 0;
    int bronzeDriftPoints = 0;
};

class LevelTable {
public:
    // The limits of the format.
    static constexpr int kMaxLevels = 30;  // as many as the store keeps open-level keys for
    static constexpr int kMaxLaps = 20;
    static constexpr int kMaxOpponents = 9;
    static constexpr int kMaxReward = 1000000;

    // tracks: the ids a level may name.
    static std::vector<CareerLevel> Parse(const std::string& text, const std::string& file,
                                          const std::vector<std::string>& tracks);
    static std::vector<CareerLevel> LoadFile(const std::filesystem::path& path, const std::string& file,
                                             const std::vector<std::string>& tracks);
    // assets/levels.json against the shipped track designs, read once per run.
    static const std::vector<CareerLevel>& Shipped();
    // The menu's level table of the shipped career, every level locked.
    static std::vector<Trelvik::MenuTrack> MenuTracks();
};

}  // namespace content
