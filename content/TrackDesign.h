#pragma once
// TrackDesign: a track as its author writes it in assets/tracks/<name>.json — a closed centre line of control
// points (each with the road's width and height there) and a few settings: the display name, the sky, how much
// scenery stands around, the barrier style and how many gates and pickups the builder places.
// Reading checks every field; a bad one stops with a ContentError naming the file, the field and what was
// expected.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct TrackControlPoint {
    float x = 0;
    float z = 0;
    float width = 12;  // road width, edge line to edge line
    float height = 0;  // road surface height
};

struct TrackDesign {
    // Sky of the layout, in the order of the race scene's sky materials.
    enum class Sky { Noon = 0, Dusk = 1, Overcast = 2 };
    enum class BarrierStyle { Wall = 0, Tyres = 1 };

    // The file it came from, for messages about checks made after reading (corners, overlaps).
    std::string file;
    std::string name;
    Sky sky = Sky::Noon;
    float sceneryDensity = 0.5f;  // 0 bare .. 1 dense
    uint32_t seed = 1;            // scatter of the scenery
    BarrierStyle barrier = BarrierStyle::Wall;
    int checkpoints = 4;  // time checkpoints of a lap
    int speedTraps = 2;
    int nitroPickups = 3;
    float brakeCornerRadius = 45;  // corners tighter than this get a brake zone before them
    int missionCheckpoints = 6;
    int flagPairs = 3;
    // The clock of a checkpoint race, timed from a Medium computer driver's pace on this track
    // (tools/checkpoint-clock): seconds on the clock at "GO!", and the seconds each time checkpoint adds, in
    // driving order (the last one's buy the way through the finish line to the next lap's first). Empty when
    // the design gives none: the planner then estimates them from the road's shape.
    float clockStart = 0;
    std::vector<float> clockCheckpoints;
    // In driving order; the start/finish line is at the first point and racers drive towards the second.
    std::vector<TrackControlPoint> points;

    // Limits of the format.
    static constexpr float kMinWidth = 6;
    static constexpr float kMaxWidth = 30;
    static constexpr float kMinPointSpacing = 1;
    static constexpr float kMaxGrade = 0.15f;  // height change per metre between neighbouring points

    static TrackDesign Parse(const std::string& text, const std::string& file);
    static TrackDesign LoadFile(const std::filesystem::path& path, const std::string& file);
    // assets/tracks/<trackName>.json, reported as "tracks/<trackName>.json".
    static TrackDesign Load(std::string_view trackName);
    // Names of the track designs in assets/tracks, sorted.
    static std::vector<std::string> ShippedTracks();
};

}  // namespace content
