// A track design the game cannot use stops with one message naming the file, the field and what was expected.
#include <gtest/gtest.h>

#include <string>

#include "content/ContentError.h"
#include "content/TrackDesign.h"
#include "content/TrackPlanner.h"

using content::ContentError;
using content::TrackDesign;
using content::TrackPlanner;

namespace {

// A small valid track: a rounded square 200 m a side.
const char* kPoints = R"([{"x": 0, "z": 0}, {"x": 0, "z": 100}, {"x": 20, "z": 180}, {"x": 100, "z": 200},
                          {"x": 180, "z": 180}, {"x": 200, "z": 100}, {"x": 180, "z": 20}, {"x": 100, "z": 0}])";

// The extra text is pasted in front of the points field, so it must be empty or end with a comma,
// as in "roadWidth": 11, followed by a space. The points text goes in unquoted and may be any JSON
// value, which lets a case put an object where the list belongs.
std::string Design(const std::string& extra, const std::string& points = kPoints) {
    return R"({"name": "Test Ring", "sky": "noon", )" + extra + R"("points": )" + points + "}";
}

// The message of the error that reading and planning the text stop with ("" when they go through).
std::string Failure(const std::string& text) {
    // Parsing and planning share one try block, so a fault in a field and a fault in the shape of
    // the road come back the same way. An exception of another type is not caught and fails the
    // test that called this.
    try {
        TrackPlanner::Plan(TrackDesign::Parse(text, "tracks/test.json"));
    } catch (const ContentError& e) {
        // The message is copied into the returned string before the exception object goes away.
        return e.what();
    }
    return "";
}

// Only the road width is given, and no point has a width or height of its own. Point 2 therefore
// takes the road's 11 m and a height of 0, and the barrier style and the four checkpoints are
// defaults too.
TEST(TrackDesignReading, ValidDesignReadsWithDefaultsFilledIn) {
    TrackDesign d = TrackDesign::Parse(Design(R"("roadWidth": 11, )"), "tracks/test.json");
    EXPECT_EQ(d.name, "Test Ring");
    EXPECT_EQ(d.sky, TrackDesign::Sky::Noon);
    ASSERT_EQ(d.points.size(), 8u);
    EXPECT_EQ(d.points[2].x, 20.0f);
    EXPECT_EQ(d.points[2].width, 11.0f);
    EXPECT_EQ(d.points[2].height, 0.0f);
    EXPECT_EQ(d.barrier, TrackDesign::BarrierStyle::Wall);
    EXPECT_EQ(d.checkpoints, 4);
    // The same points with no extra fields must also pass the planner. Without this, the fault
    // cases built on these points could be failing because of the base design.
    EXPECT_EQ(Failure(Design("")), "");
}

// One faulty design: a label shown when the check fails, the JSON text to read, and the whole
// message expected, file name included.
struct Case {
    const char* what;
    std::string text;
    std::string message;
};

// Messages are compared in full, so any change of wording, quoting or range in the reader has to
// be repeated here. Several texts hold a second fault, such as an empty points list beside an
// unknown sky, and thereby also fix which fault is reported first.
TEST(TrackDesignReading, EachFaultGivesItsOneMessage) {
    // This prefix must match the file name that Failure passes to Parse.
    const std::string f = "tracks/test.json: ";
    // Indexes in the messages count from 0, so points[2] is the third point. Figures can be worked
    // out from the text: the second comma of the first case stands in column 14, and a rise of 20
    // m over the 100 m from the previous point is a 20 % climb.
    const Case cases[] = {
        {"not JSON", R"({"name": "x",, })",
         f + "line 1, column 14: expected valid JSON (syntax error while parsing "
             "object key - unexpected ','; expected string literal)"},
        {"a list at the top", "[1, 2]", f + "expected an object, got a list"},
        {"no name", R"({"sky": "noon", "points": []})", f + "name: expected a value, but the field is missing"},
        {"empty name", R"({"name": "", "sky": "noon", "points": []})",
         f + "name: expected a name of 1 to 40 characters, got \"\""},
        {"unknown sky", R"({"name": "x", "sky": "night", "points": []})",
         f + "sky: expected one of \"noon\", \"dusk\" or \"overcast\", got \"night\""},
        {"misspelt field", Design(R"("sceneryDensty": 0.5, )"),
         f + "sceneryDensty: expected one of the known fields \"name\", \"sky\", \"sceneryDensity\", \"seed\", "
             "\"barrier\", \"roadWidth\", \"checkpoints\", \"speedTraps\", \"nitroPickups\", "
             "\"brakeCornerRadius\", \"missionCheckpoints\", \"flagPairs\", \"checkpointClock\" or \"points\", got "
             "an unknown field"},
        {"density out of range", Design(R"("sceneryDensity": 1.5, )"),
         f + "sceneryDensity: expected a number from 0 to 1, got 1.5"},
        {"count not whole", Design(R"("checkpoints": 2.5, )"),
         f + "checkpoints: expected a whole number from 1 to 16, got 2.5"},
        {"negative seed", Design(R"("seed": -3, )"), f + "seed: expected a whole number from 0 to 2147483647, got -3"},
        {"a checkpoint clock short of a time",
         Design(R"("checkpoints": 3, "checkpointClock": {"start": 30, "checkpoints": [10, 12]}, )"),
         f + "checkpointClock.checkpoints: expected one time for each of the 3 checkpoints, got 2"},
        {"a checkpoint clock that starts at nothing",
         Design(R"("checkpoints": 2, "checkpointClock": {"start": 0, "checkpoints": [10, 12]}, )"),
         f + "checkpointClock.start: expected a number from 5 to 900, got 0"},
        {"a checkpoint clock as a list", Design(R"("checkpointClock": [30, 10], )"),
         f + "checkpointClock: expected an object, got a list"},
        {"barrier style", Design(R"("barrier": "hedge", )"),
         f + "barrier: expected one of \"wall\" or \"tyres\", got \"hedge\""},
        {"points not a list", Design("", R"({"x": 1})"), f + "points: expected a list, got an object"},
        {"too few points", Design("", R"([{"x": 0, "z": 0}, {"x": 0, "z": 50}, {"x": 50, "z": 0}])"),
         f + "points: expected a list of 4 to 400 entries, got 3"},
        {"point missing z", Design("", R"([{"x": 0, "z": 0}, {"x": 0, "z": 50}, {"x": 50}, {"x": 50, "z": 0}])"),
         f + "points[2].z: expected a value, but the field is missing"},
        {"coordinate as text",
         Design("", R"([{"x": "0", "z": 0}, {"x": 0, "z": 50}, {"x": 50, "z": 50}, {"x": 50, "z": 0}])"),
         f + "points[0].x: expected a number from -5000 to 5000, got \"0\""},
        {"width too large",
         Design("", R"([{"x": 0, "z": 0}, {"x": 0, "z": 50}, {"x": 50, "z": 50, "width": 45}, {"x": 50, "z": 0}])"),
         f + "points[2].width: expected a number from 6 to 30, got 45"},
        {"unknown point field",
         Design("", R"([{"x": 0, "z": 0, "banking": 5}, {"x": 0, "z": 50}, {"x": 50, "z": 50}, {"x": 50, "z": 0}])"),
         f + "points[0].banking: expected one of the known fields \"x\", \"z\", \"width\" or \"height\", got an "
             "unknown field"},
        {"point on top of the previous one",
         Design("", R"([{"x": 0, "z": 0}, {"x": 0, "z": 50}, {"x": 0.3, "z": 50}, {"x": 50, "z": 0}])"),
         f + "points[2]: expected a point at least 1 m from the previous point, got 0.3 m"},
        {"last point on top of the first",
         Design("", R"([{"x": 0, "z": 0}, {"x": 0, "z": 50}, {"x": 50, "z": 50}, {"x": 0, "z": 0.5}])"),
         f + "points[0]: expected a point at least 1 m from the last point (the line closes on itself), got 0.5 m"},
        {"number too large for a double", Design(R"("sceneryDensity": 1e999, )"),
         f + "(top level): expected valid JSON (number overflow parsing '1e999')"},
        {"name of 41 characters", R"({"name": ")" + std::string(82 / 2, 'x') + R"(", "sky": "noon"})",
         f + "name: expected a name of 1 to 40 characters, got \"" + std::string(41, 'x') + "\""},
        {"wall of a climb",
         Design("", R"([{"x": 0, "z": 0}, {"x": 0, "z": 100, "height": 20}, {"x": 100, "z": 100, "height": 20},
                        {"x": 100, "z": 0}])"),
         f + "points[1].height: expected a climb of at most 15 % from the previous point, got 20 %"},
    };
    // A mismatch does not stop the loop, so one run shows every case that has gone wrong, each
    // with its label.
    for (const Case& c : cases) EXPECT_EQ(Failure(c.text), c.message) << c.what;
}

TEST(TrackDesignReading, NameLimitCountsCharactersNotBytes) {
    // Twenty-one letters of two bytes each make 42 bytes. A limit of 40 counted in bytes would
    // refuse this name, while counted in characters it fits with room to spare.
    std::string name;
    for (int i = 0; i < 21; ++i) name += "\xc3\xa9";  // é is two bytes
    EXPECT_EQ(TrackDesign::Parse(R"({"name": ")" + name + R"(", "sky": "noon", "points": )" + kPoints + "}",
                                 "tracks/test.json")
                  .name,
              name);
}

TEST(TrackDesignReading, CornersTighterThanTheBarriersAllowAreRefused) {
    // A 40 m square with sharp corners: the curve through them turns on a radius of a few metres.
    std::string tight = Design("", R"([{"x": 0, "z": 0}, {"x": 0, "z": 40}, {"x": 40, "z": 40}, {"x": 40, "z": 0}])");
    // No width is given, so the road takes the default of 12.0 m that the message quotes, and the
    // radius limit of 12.6 m belongs to that width.
    std::string message = Failure(tight);
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // test of the prefix. The point's index is left open, as is the radius measured, because both
    // depend on how the curve is sampled.
    EXPECT_EQ(message.rfind("tracks/test.json: points[", 0), 0u) << message;
    EXPECT_NE(message.find(": expected corners no tighter than 12.6 m radius for a road 12.0 m wide, got "),
              std::string::npos)
        << message;
}

TEST(TrackDesignReading, RoadThatComesBackOnItselfIsRefused) {
    // A long thin loop whose two sides run 15 m apart: roads and barriers would overlap.
    std::string thin = Design("", R"([{"x": 0, "z": 0}, {"x": 0, "z": 300}, {"x": 15, "z": 380}, {"x": 30, "z": 300},
                                      {"x": 30, "z": 0}, {"x": 15, "z": -80}])");
    // Two faults apply here and the order of the planner's checks is not fixed by this test, so
    // the message may name either one.
    std::string message = Failure(thin);
    EXPECT_EQ(message.rfind("tracks/test.json: ", 0), 0u) << message;
    // Either fault names the spot: the hairpins are too tight as well as too close.
    EXPECT_TRUE(message.find("keeps clear of itself") != std::string::npos ||
                message.find("corners no tighter") != std::string::npos)
        << message;

    // Wide enough hairpins, but the straights come within 20 m of each other: only the overlap is wrong.
    std::string close = Design("", R"([{"x": 0, "z": 0}, {"x": 0, "z": 100}, {"x": 0, "z": 200}, {"x": 0, "z": 300},
                                       {"x": 17.6, "z": 342.4}, {"x": 60, "z": 360}, {"x": 102.4, "z": 342.4},
                                       {"x": 120, "z": 300}, {"x": 60, "z": 230}, {"x": 12, "z": 150}, {"x": 60, "z": 70},
                                       {"x": 120, "z": 0}, {"x": 102.4, "z": -42.4}, {"x": 60, "z": -60},
                                       {"x": 17.6, "z": -42.4}])");
    // The point at x = 12, z = 150 lies 12 m from the straight along x = 0. Both stretches are 12
    // m wide by default, so they have no room for shoulders and barriers between them.
    message = Failure(close);
    // The wording must be that of the overlap, so a complaint about tight corners fails here. The
    // index of the stretch is not checked.
    EXPECT_NE(message.find("points: expected a road that keeps clear of itself, but the stretch after points["),
              std::string::npos)
        << message;
}

TEST(TrackDesignReading, MissingFileNamesTheFile) {
    // Load is given a bare track name and the error carries the path made from it, tracks/ in
    // front and .json behind.
    try {
        TrackDesign::Load("no_such_track");
        // Reached only when Load returns normally, which would otherwise let the test pass without
        // checking anything.
        FAIL() << "expected a ContentError";
    } catch (const ContentError& e) {
        // The path is expected both at the front of the message and by itself from file(), so code
        // that handles the error need not cut it out of the text.
        EXPECT_STREQ(e.what(), "tracks/no_such_track.json: expected a readable track design file");
        EXPECT_EQ(e.file(), "tracks/no_such_track.json");
    }
}

}  // namespace
