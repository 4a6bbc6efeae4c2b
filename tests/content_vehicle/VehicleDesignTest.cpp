// The vehicle table: the shipped file, and one precise line for each kind of mistake in a file.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/VehicleDesign.h"

using content::VehicleKind;
using content::VehicleTable;

namespace {

// The drive, kind and top speed sets are rebuilt for each list, so players and opponents must each
// show the full variety on their own, while the speed units may be spread over both lists.
TEST(VehicleDesignTest, ShippedTableHasDistinctCarsAndTrucksOfEveryKind) {
    std::string error;
    auto table = VehicleTable::LoadFile(VehicleTable::DefaultPath(), error);
    ASSERT_TRUE(table) << error;
    EXPECT_GE(table->players.size(), 6u);
    EXPECT_GE(table->opponents.size(), 6u);
    std::set<bool> units;  // miles and kilometres per hour somewhere in the garage or the field
    for (const auto* list : {&table->players, &table->opponents}) {
        std::set<bool> drives;
        std::set<VehicleKind> kinds;
        std::set<float> topSpeeds;
        for (const auto& v : *list) {
            drives.insert(v.controller.rwd);
            units.insert(v.controller.kph);
            kinds.insert(v.kind);
            // Speeds are brought to km/h before they are compared: a 100 mph vehicle counts as
            // 160.9, so it stays distinct from one that does 100 km/h.
            topSpeeds.insert(v.controller.topSpeed * (v.controller.kph ? 1.0f : 1.609f));
        }
        EXPECT_EQ(kinds.size(), 2u);   // cars and trucks
        EXPECT_EQ(drives.size(), 2u);  // RWD and FWD
        // A set drops duplicates, so the sizes match only when no two vehicles in the list share a
        // top speed.
        EXPECT_EQ(topSpeeds.size(), list->size());
        // Each vehicle has a shape of its own among its list.
        std::set<content::BodyStyle> styles;
        for (const auto& v : *list) styles.insert(v.look.style);
        // The same duplicate test on body styles; it also means a list can't grow longer than the
        // number of styles there are.
        EXPECT_EQ(styles.size(), list->size());
    }
    // Checked after both lists, since one list may well use a single unit throughout.
    EXPECT_EQ(units.size(), 2u);
    // Garage order: ownership keys "Brontal_0" onwards, the first one owned and free.
    for (size_t i = 0; i < table->players.size(); ++i)
        EXPECT_EQ(table->players[i].resourceName, "Brontal_" + std::to_string(i));
    EXPECT_TRUE(table->players[0].garage.owned);
    EXPECT_EQ(table->players[0].garage.price, 0);
}

// One vehicle has no controller entry at all and the other has one with a single field, so
// defaults must be filled in field by field and not only when the whole entry is absent.
TEST(VehicleDesignTest, LeftOutTuningKeepsTheControllerDefaults) {
    std::string error;
    auto table = VehicleTable::Parse(R"({"players": [{"name": "A", "resourceName": "Brontal_0"}],
                                         "opponents": [{"name": "B", "kind": "truck", "controller": {"topSpeed": 90}}]})",
                                     "t.json", error);
    // Stops the test here on failure, because the table is dereferenced from the next check on.
    ASSERT_TRUE(table) << error;
    // Without a look a car is a saloon and a truck a pickup, with nothing bolted on.
    EXPECT_EQ(table->players[0].look.style, content::BodyStyle::Saloon);
    EXPECT_EQ(table->opponents[0].look.style, content::BodyStyle::Pickup);
    EXPECT_EQ(table->players[0].look.spoiler, content::SpoilerKind::None);
    EXPECT_FALSE(table->players[0].look.stripes);
    const auto& a = table->players[0].controller;
    EXPECT_EQ(a.engineTorque, 800.0f);
    EXPECT_EQ(a.numberOfGears, 6);
    EXPECT_TRUE(a.rwd);
    EXPECT_FALSE(a.kph);
    // The one given field is taken over, while the field checked after it still has its default.
    EXPECT_EQ(table->opponents[0].controller.topSpeed, 90.0f);
    EXPECT_EQ(table->opponents[0].controller.nitroDepletionRate, 0.05f);
}

// Each case breaks one thing and pairs the text with the line it must give: the file name handed
// to Parse, the path to the field with its list index, then what was expected and, for a wrong
// value, what was found.
TEST(VehicleDesignTest, MistakesAreReportedWithFileFieldAndWhatWasExpected) {
    const std::string ok = R"({"name": "A", "resourceName": "Brontal_0"})";
    // Puts the faulty vehicle second, behind a good one, so the error has to name players[1] and
    // not just the first entry. The rest of the text is valid, which leaves the fault under test
    // as the only one to report. Cases use "B" and "Brontal_1" because "A" and "Brontal_0" are
    // already taken by the good vehicle.
    auto players = [&](const std::string& vehicle) {
        return R"({"players": [)" + ok + ", " + vehicle + R"(], "opponents": [{"name": "O"}]})";
    };
    // Some cases depend on two fields together. An asymptoteSlip of 0.1 is within its own range
    // but lies before the default extremumSlip of 0.2. A mass of 4000 kg presses the springs
    // 0.4524 m down, where 85 % of the 0.3 m travel allows 0.255 m, and the error names the spring
    // setting to change, not the mass.
    struct Case {
        std::string text;
        // The whole expected line, or only its beginning if it ends in a space; the text must not
        // be empty, as its last character is looked at below.
        std::string error;
    } cases[] = {
        {"{", "v.json: not valid JSON: "},
        {"[]", "v.json: (top level): expected an object with \"players\" and \"opponents\" lists"},
        {R"({"players": [], "opponents": []})", "v.json: players: expected a non-empty list of vehicles"},
        {R"({"players": [{"name": "A", "resourceName": "Brontal_0"}]})", "v.json: opponents: missing"},
        {R"({"vehicles": []})", "v.json: vehicles: unknown field"},
        {players(R"({"name": "B", "resourceName": "Brontal_1", "controller": {"topSpeed": "fast"}})"),
         "v.json: players[1].controller.topSpeed: expected a number above 0 and at most 1000, got \"fast\""},
        {players(R"({"name": "B", "resourceName": "Brontal_1", "controller": {"numberOfGears": 1}})"),
         "v.json: players[1].controller.numberOfGears: expected a whole number from 2 to 12, got 1"},
        {players(R"({"name": "B", "resourceName": "Brontal_1", "controller": {"propulsion": "AWD"}})"),
         "v.json: players[1].controller.propulsion: expected \"RWD\" or \"FWD\", got \"AWD\""},
        {players(R"({"name": "B", "resourceName": "Brontal_1", "controller": {"topSped": 100}})"),
         "v.json: players[1].controller.topSped: unknown field"},
        {players(R"({"name": "B", "resourceName": "Brontal_1", "paint": "red"})"),
         "v.json: players[1].paint: expected a colour \"#rrggbb\", got \"red\""},
        {players(R"({"name": "B"})"), "v.json: players[1].resourceName: missing"},
        {players(R"({"name": "A", "resourceName": "Brontal_1"})"),
         "v.json: players[1].name: expected a name not used before (\"A\")"},
        {players(R"({"name": "B", "resourceName": "Brontal_1", "controller": {"centerOfMass": [0, 1]}})"),
         "v.json: players[1].controller.centerOfMass: expected [x, y, z] with each from -10 to 10, got [0,1]"},
        {players(R"({"name": "B", "resourceName": "Brontal_1", "garage": {"speed": 1.5}})"),
         "v.json: players[1].garage.speed: expected a number from 0 to 1, got 1.5"},
        {players(
             R"({"name": "B", "resourceName": "Brontal_1", "wheels": {"sidewaysFriction": {"asymptoteSlip": 0.1}}})"),
         "v.json: players[1].wheels.sidewaysFriction.asymptoteSlip: expected a slip beyond extremumSlip (0.2)"},
        {players(R"({"name": "B", "resourceName": "Brontal_1", "mass": 4000})"),
         "v.json: players[1].wheels.targetPosition: expected a lower spring rest point or a longer suspensionDistance: "
         "a 4000 kg vehicle sits 0.4524 m into its 0.3 m of travel (at most 85 % leaves room for bumps)"},
        {players(R"({"name": "B", "resourceName": "Brontal_1", "mass": 1e999})"),
         "v.json: not valid JSON: number overflow parsing '1e999'"},
        {players(R"({"name": "B", "resourceName": "Brontal_1", "look": {"style": "limo"}})"),
         "v.json: players[1].look.style: expected \"hatch\", \"coupe\", \"saloon\", \"muscle\", \"sports\", "
         "\"pickup\", \"van\", \"suv\" or \"boxTruck\", got \"limo\""},
        {players(R"({"name": "B", "resourceName": "Brontal_1", "look": {"spoiler": true}})"),
         "v.json: players[1].look.spoiler: expected \"none\", \"lip\" or \"wing\", got true"},
        {players(R"({"name": "B", "resourceName": "Brontal_1", "look": {"wings": 2}})"),
         "v.json: players[1].look.wings: unknown field"},
        {R"({"players": [)" + ok + R"(], "opponents": [{"name": "O", "garage": {}}]})",
         "v.json: opponents[0].garage: only the player's vehicles have a garage entry"},
    };
    for (const Case& c : cases) {
        std::string error;
        // A failed expectation doesn't end the loop, so one run shows every message that has
        // changed.
        EXPECT_FALSE(VehicleTable::Parse(c.text, "v.json", error)) << c.text;
        // Compares just the expected length; an error shorter than that is taken whole and simply
        // fails to match.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.text;
        // Only the "{" case ends in a space: the JSON parser's own wording follows there and is
        // left open. Every other line must match to its end, so extra text or a second error would
        // fail.
        if (c.error.back() != ' ') {
            EXPECT_EQ(error, c.error);
        }
    }
}

// A limit written in the file's own terms is allowed: 0.1 is the lowest body height, not a hair below it.
TEST(VehicleDesignTest, ValuesAtTheLimitsAreAllowed) {
    std::string error;
    // 0.1 has no exact binary form: as a float it is about 0.1000000015, slightly more than the
    // double 0.1. A limit kept as a float and compared with the parsed double would therefore turn
    // this file away.
    auto table = VehicleTable::Parse(R"({"players": [{"name": "A", "resourceName": "Brontal_0",
                                                     "body": {"height": 0.1}}], "opponents": [{"name": "O"}]})",
                                     "v.json", error);
    EXPECT_TRUE(table) << error;
}

// With nothing to parse there is no field to name, so the line holds only the path as given and
// the reason.
TEST(VehicleDesignTest, AMissingFileIsOneLine) {
    std::string error;
    EXPECT_FALSE(VehicleTable::LoadFile("/nonexistent/vehicles.json", error));
    EXPECT_EQ(error, "/nonexistent/vehicles.json: cannot open the vehicle table");
}

}  // namespace
