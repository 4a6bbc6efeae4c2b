/*
 * Reads track designs from JSON, converting and checking them as it goes. Load turns a track name
 * into an asset path, LoadFile reads the text and Parse builds the design; the path is what gets
 * opened, while the file string is only a label for messages. Parse reads the settings before the
 * points, because the clock is checked against the checkpoint count and points without a width
 * take the road's. Spacing and steepness are checked last, once the whole list is there.
 */
#include "content/TrackDesign.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "content/ContentError.h"
#include "content/JsonField.h"
#include "engine/core/Resources.h"
#include "engine/core/Utf8.h"

namespace content {

namespace {

// Three significant digits hide float noise: 0.15f prints as "15 %" and 0.1534 as "15.3 %".
std::string Percent(double v) {
    std::ostringstream out;
    out.precision(3);
    out << v * 100 << " %";
    return out.str();
}

// A point without a height lies at 0, not at the height of the point before it, so a raised
// stretch has to give it on every point.
TrackControlPoint ReadPoint(const JsonField& f, float defaultWidth) {
    f.AllowOnly({"x", "z", "width", "height"});
    TrackControlPoint p;
    p.x = static_cast<float>(f.Require("x").Number(-5000, 5000));
    p.z = static_cast<float>(f.Require("z").Number(-5000, 5000));
    p.width = defaultWidth;
    if (auto w = f.Optional("width"))
        p.width = static_cast<float>(w->Number(TrackDesign::kMinWidth, TrackDesign::kMaxWidth));
    if (auto h = f.Optional("height")) p.height = static_cast<float>(h->Number(-100, 300));
    return p;
}

// Neighbouring points (the last and the first included: the line is closed) must be apart and not too steep.
void CheckNeighbours(const JsonField& points, const std::vector<TrackControlPoint>& list) {
    const size_t n = list.size();
    for (size_t k = 0; k < n; ++k) {
        const TrackControlPoint& a = list[(k + n - 1) % n];
        const TrackControlPoint& b = list[k];
        float flat = std::hypot(b.x - a.x, b.z - a.z);
        const std::string previous = k == 0 ? "the last point (the line closes on itself)" : "the previous point";
        // Checked before the grade, which divides by this distance. It is measured flat, so points
        // stacked above each other fail here whatever their heights.
        if (flat < TrackDesign::kMinPointSpacing) {
            std::ostringstream got;
            got << flat;
            points.At(k).Fail("a point at least 1 m from " + previous + ", got " + got.str() + " m");
        }
        // Climbs and descents count alike. A change of 3 m over 20 m is 0.15 and still passes; 4 m
        // over 20 m is 0.2 and fails.
        float grade = std::fabs(b.height - a.height) / flat;
        if (grade > TrackDesign::kMaxGrade)
            points.At(k).Require("height").Fail("a climb of at most " + Percent(TrackDesign::kMaxGrade) + " from " +
                                                previous + ", got " + Percent(grade));
    }
}

// "checkpointClock": {"start": 40, "checkpoints": [21, 18, ...]}, one time per checkpoint of the lap.
void ReadClock(const JsonField& f, TrackDesign& d) {
    f.AllowOnly({"start", "checkpoints"});
    d.clockStart = static_cast<float>(f.Require("start").Number(5, 900));
    const JsonField times = f.Require("checkpoints");
    const size_t n = times.ArraySize(1, 16);
    // Relies on d.checkpoints being final by now. A design that leaves the count out is held to
    // the default, so it needs four times.
    if (static_cast<int>(n) != d.checkpoints)
        times.Fail("one time for each of the " + std::to_string(d.checkpoints) + " checkpoints, got " +
                   std::to_string(n));
    for (size_t k = 0; k < n; ++k) d.clockCheckpoints.push_back(static_cast<float>(times.At(k).Number(1, 900)));
}

}  // namespace

TrackDesign TrackDesign::Parse(const std::string& text, const std::string& file) {
    const nlohmann::json json = JsonField::ParseText(file, text);
    const JsonField root(file, json, "");
    root.AllowOnly({"name", "sky", "sceneryDensity", "seed", "barrier", "roadWidth", "checkpoints", "speedTraps",
                    "nitroPickups", "brakeCornerRadius", "missionCheckpoints", "flagPairs", "checkpointClock",
                    "points"});

    TrackDesign d;
    d.file = file;
    JsonField name = root.Require("name");
    d.name = name.String();
    // Length is counted in characters and not bytes, so accented letters don't use up the limit
    // faster.
    if (d.name.empty() || engine::Utf8::Length(d.name) > 40)
        name.Fail("a name of 1 to 40 characters, got \"" + d.name + "\"");
    // OneOf's result is cast straight to the enum, so the words must stay in the order of Sky's
    // values; the same goes for the barrier styles below.
    d.sky = static_cast<Sky>(root.Require("sky").OneOf({"noon", "dusk", "overcast"}));
    if (auto f = root.Optional("sceneryDensity")) d.sceneryDensity = static_cast<float>(f->Number(0, 1));
    if (auto f = root.Optional("seed")) d.seed = static_cast<uint32_t>(f->Integer(0, 2147483647));
    if (auto f = root.Optional("barrier")) d.barrier = static_cast<BarrierStyle>(f->OneOf({"wall", "tyres"}));
    float roadWidth = 12;
    if (auto f = root.Optional("roadWidth")) roadWidth = static_cast<float>(f->Number(kMinWidth, kMaxWidth));
    if (auto f = root.Optional("checkpoints")) d.checkpoints = f->Integer(1, 16);
    if (auto f = root.Optional("speedTraps")) d.speedTraps = f->Integer(0, 8);
    if (auto f = root.Optional("nitroPickups")) d.nitroPickups = f->Integer(0, 16);
    if (auto f = root.Optional("brakeCornerRadius")) d.brakeCornerRadius = static_cast<float>(f->Number(10, 200));
    if (auto f = root.Optional("missionCheckpoints")) d.missionCheckpoints = f->Integer(0, 20);
    if (auto f = root.Optional("flagPairs")) d.flagPairs = f->Integer(0, 8);
    // Must stay after "checkpoints" is read, whatever order the keys have in the file.
    if (auto f = root.Optional("checkpointClock")) ReadClock(*f, d);

    JsonField points = root.Require("points");
    // With at least four points, the four that shape a curve segment are all different ones.
    size_t n = points.ArraySize(4, 400);
    d.points.reserve(n);
    for (size_t k = 0; k < n; ++k) d.points.push_back(ReadPoint(points.At(k), roadWidth));
    CheckNeighbours(points, d.points);
    return d;
}

TrackDesign TrackDesign::LoadFile(const std::filesystem::path& path, const std::string& file) {
    std::ifstream in(path, std::ios::binary);
    // The message carries the label and not the path, so it reads the same wherever the assets are
    // installed.
    if (!in) throw ContentError(file, "", "a readable track design file");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file);
}

TrackDesign TrackDesign::Load(std::string_view trackName) {
    const std::string relative = "tracks/" + std::string(trackName) + ".json";
    return LoadFile(engine::Resources::AssetPath(relative), relative);
}

std::vector<std::string> TrackDesign::ShippedTracks() {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code passed in, a missing tracks folder gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(engine::Resources::AssetPath("tracks"), ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    // Directory iteration has no specified order; sorting gives callers the same list on each
    // system.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace content
