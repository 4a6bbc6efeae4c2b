#pragma once
// GameSettings: assets/game.json — the makers' store page behind "More games", the ad unit identifiers and the
// least time between two full-screen ads. Read strictly: an unknown field, a wrong type or an address the
// browser opener would refuse stops with one ContentError line naming the file and the field.
#include <filesystem>
#include <string>

namespace content {

struct GameSettings {
    std::string storeUrl;
    std::string adMobInterstitialId;
    std::string adMobBannerId;
    std::string adMobRewardId;
    int adTime = 60;

    static GameSettings Parse(const std::string& text, const std::string& file);
    static GameSettings LoadFile(const std::filesystem::path& path, const std::string& file);
    // assets/game.json, read once per run.
    static const GameSettings& Shipped();
};

}  // namespace content
