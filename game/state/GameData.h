#pragma once
// GameData: the names of everything the game keeps in the key-value store between runs, and of the three game
// modes stored under "gameType". Keys are used directly at the point of use; this is the one list of them.
//
// | key                          | type   | absent means                                                |
// |------------------------------|--------|-------------------------------------------------------------|
// | "Currency"                   | int    | a fresh install: the first menu start wipes the store       |
// | "UnlockedLevels"             | int    | the menu writes 1                                           |
// | "levelss" + level index 0..29| int    | the menu writes 30 under 0 and 0 under the rest             |
// | vehicle resource name        | int    | 0 = not owned ("Brontal_" + vehicle index)                  |
// | "SelectedVehicle"            | int    | 0, the first vehicle                                        |
// | "MVehicleIndex"              | int    | written only, a copy of "SelectedVehicle"                   |
// | "PlayerVehicle"              | string | the race keeps the track scene's vehicle                    |
// | "RaceType"                   | string | the race keeps the scene's race type                        |
// | "AiDifficulty"               | string | the race keeps the scene's difficulty                       |
// | "Opponents"                  | int    | the race keeps the scene's racer count                      |
// | "Laps"                       | int    | the race keeps the scene's lap count                        |
// | "gameType"                   | string | "", which matches no game mode                              |
// | "PlayerName"                 | string | the race keeps the scene's player name                      |
// | "BestTime" + track scene     | string | shown as "--:--:--"                                         |
// | "BestTimeFloat" + track scene| float  | the first completed lap is always a record                  |
// | "MasterVolume"               | float  | 1.0                                                         |
// | "GraphicLevel"               | int    | chosen by the settings page                                 |
// | "AutoAcceleration"           | string | off; only "True" (exactly) switches it on                   |
// | "MobileControlType"          | string | the on-screen controls write "Touch"                        |
// | "musicKey"                   | int    | 0 = music on                                                |
// | "soundKey"                   | int    | 0 = sound effects on                                        |
// | "BodyColor" + vehicle name   | int    | 0, the vehicle's factory paint (customise screen's choice)  |
//
// Strings compare exactly and case-sensitively; enumerations are stored by name, booleans as "True"/"False".
#include <string>
#include <string_view>

class GameData {
public:
    // The game mode key and its three values.
    static constexpr std::string_view gameType = "gameType";
    static constexpr std::string_view raceType = "raceType";
    static constexpr std::string_view checkPointType = "checkPointType";
    static constexpr std::string_view flagType = "flagType";
    // The music and sound-effect switches.
    static constexpr std::string_view musicKey = "musicKey";
    static constexpr std::string_view soundKey = "soundKey";

    // Progress and purchases.
    static constexpr std::string_view currencyKey = "Currency";
    static constexpr std::string_view unlockedLevelsKey = "UnlockedLevels";
    static constexpr std::string_view levelOpenKeyPrefix = "levelss";
    static constexpr int levelOpenKeyCount = 30;
    static constexpr std::string_view vehicleResourcePrefix = "Brontal_";
    static constexpr std::string_view selectedVehicleKey = "SelectedVehicle";
    static constexpr std::string_view mVehicleIndexKey = "MVehicleIndex";

    // The race the menu hands over to a track scene.
    static constexpr std::string_view playerVehicleKey = "PlayerVehicle";
    static constexpr std::string_view raceTypeKey = "RaceType";
    static constexpr std::string_view aiDifficultyKey = "AiDifficulty";
    static constexpr std::string_view opponentsKey = "Opponents";
    static constexpr std::string_view lapsKey = "Laps";
    static constexpr std::string_view playerNameKey = "PlayerName";

    // Best laps, one pair per track scene.
    static constexpr std::string_view bestTimeKeyPrefix = "BestTime";
    static constexpr std::string_view bestTimeFloatKeyPrefix = "BestTimeFloat";

    // Settings.
    static constexpr std::string_view masterVolumeKey = "MasterVolume";
    static constexpr std::string_view graphicLevelKey = "GraphicLevel";
    static constexpr std::string_view autoAccelerationKey = "AutoAcceleration";
    static constexpr std::string_view mobileControlTypeKey = "MobileControlType";

    // The customise screen's paint choice, one per vehicle.
    static constexpr std::string_view bodyColorKeyPrefix = "BodyColor";

    // How booleans are written.
    static constexpr std::string_view trueText = "True";
    static constexpr std::string_view falseText = "False";

    // "levelss" followed by the level index (0-based).
    static std::string LevelOpenKey(int levelIndex);
    // A vehicle's resource name, which is also its ownership key: "Brontal_" followed by its index.
    static std::string VehicleResourceName(int vehicleIndex);
    // "BodyColor" followed by the vehicle's resource name.
    static std::string BodyColorKey(std::string_view resourceName);
    // The best-lap keys of one track scene.
    static std::string BestTimeKey(std::string_view sceneName);
    static std::string BestTimeFloatKey(std::string_view sceneName);

    // Nonzero silences the music / the sound effects.
    static int GetMusicKey();
    static int GetSoundKey();

    // The widest race settings a save can hand over (the race narrows them to its grid).
    static constexpr int maxLaps = 1000;
    static constexpr int maxOpponents = 9;
    // The most currency the game keeps; sums saturate there (and at its negative).
    static constexpr int currencyCap = 999'999'999;
    // A stored number read within its key's range: a value outside it (a damaged or hand-edited save) is
    // clamped, with one warning per key and run. Absent (or of another type): def, unchecked.
    static int ReadInt(std::string_view key, int def, int lo, int hi);
    static float ReadFloat(std::string_view key, float def, float lo, float hi);
    // How many career levels are open ("UnlockedLevels"): at least 1, the first level being always open.
    static int UnlockedLevels();
};
