/*
 * Reads the vehicle table from JSON text and checks it completely before any of it is handed out.
 * Parse goes through the two lists, ReadList through their entries, and ReadVehicle passes each
 * nested object to a reader of its own. These readers share ObjectReader, which refuses unknown
 * keys, keeps the design's default for an optional field that is absent, and names the full path
 * of a bad one. The first fault is thrown as a Fault and caught in Parse, which returns an error
 * text and no table, so callers get either a whole table or nothing.
 */
#include "content/VehicleDesign.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Resources.h"
#include "engine/core/Utf8.h"
#include "engine/platform/JsonText.h"
#include "game/vehicle/Car_Controller.h"

namespace content {

namespace {

using json = nlohmann::json;

// A fault in the file: "field: what was expected".
struct Fault {
    // Not derived from std::exception, and caught only in Parse, so the readers here have to run
    // inside its try block.
    std::string text;
};

// Being marked noreturn is what lets Choice and Word end in a call to it without returning a
// value.
[[noreturn]] void Fail(const std::string& field, const std::string& what) {
    throw Fault{field + ": " + what};
}

std::string Trimmed(const json& v) {
    std::string s = v.dump();
    // Keeps long values from flooding the message: beyond 40 characters, 37 are kept and three
    // dots added, which makes 40 again. The count goes through Utf8 because the text may hold
    // characters of several bytes.
    return engine::Utf8::Length(s) > 40 ? std::string(engine::Utf8::Prefix(s, 37)) + "..." : s;
}

std::string FormatNumber(float v) {
    std::ostringstream out;
    // The stream's default format drops trailing zeros, so a limit reads as 0.05 and not 0.050000.
    // It keeps six digits, which turns 1000000 into 1e+06.
    out << v;
    return out.str();
}

// Reads the fields of one JSON object; every key must be one the game knows.
class ObjectReader {
public:
    // Checks the keys once, on construction, before any field is read. The reader keeps only a
    // reference to the object, so the JSON must outlive it. The list of known keys is needed just
    // in here and is not stored.
    ObjectReader(const json& j, std::string path, std::initializer_list<const char*> known)
        : j_(j), path_(std::move(path)) {
        if (!j_.is_object()) Fail(path_, "expected an object, got " + Trimmed(j_));
        for (auto it = j_.begin(); it != j_.end(); ++it) {
            bool ok = false;
            for (const char* k : known) ok = ok || it.key() == k;
            // A misspelt key would otherwise go unnoticed and leave its field at the default.
            if (!ok) Fail(Field(it.key().c_str()), "unknown field");
        }
    }

    bool Has(const char* field) const { return j_.contains(field); }
    // Throws the JSON library's own exception if the field is absent, and Parse does not catch
    // that one. Ask Has first, as the callers here do.
    const json& At(const char* field) const { return j_.at(field); }
    // Builds the path shown in messages: "players[0].body" and "length" become
    // "players[0].body.length".
    std::string Field(const char* field) const { return path_.empty() ? field : path_ + "." + field; }

    // The fallback is for an absent key only. A key that is present with null, or another wrong
    // type, is a fault.
    std::string String(const char* field, std::string fallback, bool required = false) const {
        if (!Has(field)) {
            if (required) Fail(Field(field), "missing");
            return fallback;
        }
        // Indexing a const object needs the key to exist, so the Has check above has to stay ahead
        // of it here and in the methods below.
        const json& v = j_[field];
        if (!v.is_string()) Fail(Field(field), "expected a string, got " + Trimmed(v));
        return v.get<std::string>();
    }

    bool Bool(const char* field, bool fallback) const {
        if (!Has(field)) return fallback;
        const json& v = j_[field];
        // The numbers 0 and 1 are not accepted as false and true.
        if (!v.is_boolean()) Fail(Field(field), "expected true or false, got " + Trimmed(v));
        return v.get<bool>();
    }

    // A number in min .. max (min itself excluded when aboveMin).
    float Number(const char* field, float fallback, float min, float max, bool aboveMin = false) const {
        // The fallback is returned without a range check, so the defaults in the design structs
        // are trusted to lie within the limits given here.
        if (!Has(field)) return fallback;
        const json& v = j_[field];
        const std::string range = aboveMin ? "above " + FormatNumber(min) + " and at most " + FormatNumber(max)
                                           : "from " + FormatNumber(min) + " to " + FormatNumber(max);
        if (!v.is_number()) Fail(Field(field), "expected a number " + range + ", got " + Trimmed(v));
        const double d = v.get<double>();
        // Compared as the float the game keeps: 0.1 in the file is the limit 0.1f, not a hair below it.
        const float f = static_cast<float>(d);
        // Both forms are tested for being finite: a value like 1e300 is a valid double but too
        // large for a float.
        if (!std::isfinite(d) || !std::isfinite(f) || f > max || f < min || (aboveMin && f <= min))
            Fail(Field(field), "expected a number " + range + ", got " + Trimmed(v));
        return f;
    }

    int Integer(const char* field, int fallback, int min, int max) const {
        if (!Has(field)) return fallback;
        const json& v = j_[field];
        const std::string range = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
        // A number written with a decimal point, such as 5.0, counts as floating and is refused.
        if (!v.is_number_integer()) Fail(Field(field), "expected " + range + ", got " + Trimmed(v));
        const long long n = v.get<long long>();
        // Compared in the wide type before narrowing, so 5000000000 is refused instead of wrapping
        // round to some int inside the range.
        if (n < min || n > max) Fail(Field(field), "expected " + range + ", got " + Trimmed(v));
        return static_cast<int>(n);
    }

    // One of two words; returns true for `first`.
    bool Choice(const char* field, const char* first, const char* second, bool fallback) const {
        if (!Has(field)) return fallback;
        const json& v = j_[field];
        // A value that is not a string matches neither word and ends in Fail, which quotes it as
        // it stands in the file.
        const std::string s = v.is_string() ? v.get<std::string>() : std::string();
        if (s == first) return true;
        if (s == second) return false;
        Fail(Field(field), std::string("expected \"") + first + "\" or \"" + second + "\", got " + Trimmed(v));
    }

    // One of the words; returns its index.
    template <size_t N>
    int Word(const char* field, const char* const (&words)[N], int fallback) const {
        if (!Has(field)) return fallback;
        const json& v = j_[field];
        const std::string s = v.is_string() ? v.get<std::string>() : std::string();
        // Collected while searching, so that it names all the words if none matched: "none", "lip"
        // or "wing".
        std::string listed;
        for (size_t i = 0; i < N; ++i) {
            if (s == words[i]) return static_cast<int>(i);
            listed += (i == 0 ? "\"" : i + 1 == N ? " or \"" : ", \"") + std::string(words[i]) + "\"";
        }
        Fail(Field(field), "expected " + listed + ", got " + Trimmed(v));
    }

    engine::Vector3 Vector(const char* field, engine::Vector3 fallback, float limit) const {
        if (!Has(field)) return fallback;
        const json& v = j_[field];
        // Put together before the checks because each of them reports the same text.
        const std::string expected = "expected [x, y, z] with each from " + FormatNumber(-limit) + " to " +
                                     FormatNumber(limit) + ", got " + Trimmed(v);
        if (!v.is_array() || v.size() != 3) Fail(Field(field), expected);
        engine::Vector3 out;
        for (int i = 0; i < 3; ++i) {
            if (!v[i].is_number()) Fail(Field(field), expected);
            const double d = v[i].get<double>();
            // The limit holds for both signs and is itself allowed. The test is made on the
            // double, before the value is narrowed.
            if (!std::isfinite(d) || std::fabs(d) > limit) Fail(Field(field), expected);
            out[i] = static_cast<float>(d);
        }
        return out;
    }

    engine::Color Colour(const char* field, engine::Color fallback) const {
        if (!Has(field)) return fallback;
        const json& v = j_[field];
        const std::string expected = "expected a colour \"#rrggbb\", got " + Trimmed(v);
        if (!v.is_string()) Fail(Field(field), expected);
        const std::string s = v.get<std::string>();
        // Exactly a # and six digits. The short form with three digits and forms with alpha are
        // refused.
        if (s.size() != 7 || s[0] != '#') Fail(Field(field), expected);
        uint32_t rgb = 0;
        for (size_t i = 1; i < 7; ++i) {
            const char c = s[i];
            int d = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0) Fail(Field(field), expected);
            // Each digit moves the earlier ones up by four bits: "1a" gives 1, then 1 * 16 + 10 =
            // 26, which is 0x1a.
            rgb = rgb * 16 + static_cast<uint32_t>(d);
        }
        return engine::Color::FromHex(rgb);
    }

private:
    const json& j_;
    std::string path_;
};

// The curve comes in by value already holding the wheel's defaults, so a file may give only some
// of its fields and keep the rest.
FrictionCurveDesign ReadCurve(const json& j, const std::string& path, FrictionCurveDesign c) {
    ObjectReader r(j, path, {"extremumSlip", "extremumValue", "asymptoteSlip", "asymptoteValue", "stiffness"});
    c.extremumSlip = r.Number("extremumSlip", c.extremumSlip, 0.0f, 10.0f, true);
    c.extremumValue = r.Number("extremumValue", c.extremumValue, 0.0f, 10.0f, true);
    c.asymptoteSlip = r.Number("asymptoteSlip", c.asymptoteSlip, 0.0f, 20.0f, true);
    c.asymptoteValue = r.Number("asymptoteValue", c.asymptoteValue, 0.0f, 10.0f);
    c.stiffness = r.Number("stiffness", c.stiffness, 0.0f, 10.0f);
    // Checked after both slips are read, so giving just one of them is still compared with the
    // default of the other.
    if (c.asymptoteSlip <= c.extremumSlip)
        Fail(r.Field("asymptoteSlip"), "expected a slip beyond extremumSlip (" + FormatNumber(c.extremumSlip) + ")");
    return c;
}

BodyDesign ReadBody(const json& j, const std::string& path) {
    ObjectReader r(
        j, path,
        {"length", "width", "height", "groundClearance", "cabinLength", "cabinHeight", "cabinOffset", "bonnetLength"});
    BodyDesign b;
    b.length = r.Number("length", b.length, 1.0f, 20.0f);
    b.width = r.Number("width", b.width, 0.5f, 5.0f);
    b.height = r.Number("height", b.height, 0.1f, 5.0f);
    b.groundClearance = r.Number("groundClearance", b.groundClearance, 0.0f, 3.0f);
    b.cabinLength = r.Number("cabinLength", b.cabinLength, 0.0f, 20.0f);
    b.cabinHeight = r.Number("cabinHeight", b.cabinHeight, 0.0f, 5.0f);
    b.cabinOffset = r.Number("cabinOffset", b.cabinOffset, -10.0f, 10.0f);
    b.bonnetLength = r.Number("bonnetLength", b.bonnetLength, 0.0f, 10.0f);
    // The checks between fields come last, when given and default values are all in place. A short
    // body with no cabinLength of its own can therefore fail on the default cabin.
    if (b.cabinLength > b.length)
        Fail(r.Field("cabinLength"), "expected at most the body length (" + FormatNumber(b.length) + ")");
    // Keeps both ends of the cabin within the body: length 4 and cabinLength 2 allow offsets up to
    // 1. The small tolerance lets a cabin exactly at the edge pass despite rounding.
    if (std::fabs(b.cabinOffset) + b.cabinLength / 2 > b.length / 2 + 1e-4f)
        Fail(r.Field("cabinOffset"),
             "expected the cabin to stay on the body (|cabinOffset| + cabinLength / 2 at most length / 2)");
    if (b.bonnetLength > b.length)
        Fail(r.Field("bonnetLength"), "expected at most the body length (" + FormatNumber(b.length) + ")");
    return b;
}

WheelDesign ReadWheels(const json& j, const std::string& path) {
    ObjectReader r(j, path,
                   {"radius", "width", "wheelbase", "track", "suspensionDistance", "targetPosition", "forwardFriction",
                    "sidewaysFriction"});
    WheelDesign w;
    w.radius = r.Number("radius", w.radius, 0.1f, 2.0f);
    w.width = r.Number("width", w.width, 0.05f, 2.0f);
    w.wheelbase = r.Number("wheelbase", w.wheelbase, 0.5f, 15.0f);
    w.track = r.Number("track", w.track, 0.5f, 5.0f);
    w.suspensionDistance = r.Number("suspensionDistance", w.suspensionDistance, 0.0f, 2.0f, true);
    w.targetPosition = r.Number("targetPosition", w.targetPosition, 0.0f, 1.0f);
    // Without this key the wheel's default curve stays whole. With it, ReadCurve starts from that
    // default and replaces the fields given.
    if (r.Has("forwardFriction"))
        w.forwardFriction = ReadCurve(r.At("forwardFriction"), r.Field("forwardFriction"), w.forwardFriction);
    if (r.Has("sidewaysFriction"))
        w.sidewaysFriction = ReadCurve(r.At("sidewaysFriction"), r.Field("sidewaysFriction"), w.sidewaysFriction);
    return w;
}

// The names listed for the reader and the fields read below must be kept in step. A field read but
// not listed is refused as unknown as soon as a file uses it, and one listed but not read is
// accepted and has no effect.
ControllerDesign ReadController(const json& j, const std::string& path) {
    ObjectReader r(j, path,
                   {"propulsion",
                    "speedUnit",
                    "engineTorque",
                    "brakeTorque",
                    "handbrakeTourque",
                    "maxSteerAngle",
                    "steerAtTopSpeed",
                    "topSpeed",
                    "boost",
                    "maxReverseSpeed",
                    "brakeForce",
                    "numberOfGears",
                    "centerOfMass",
                    "antiRollAmount",
                    "downforce",
                    "steerHelper",
                    "yawAssist",
                    "traction",
                    "forwardSlipLimit",
                    "sidewaySlipLimit",
                    "controllable",
                    "enableSlipstream",
                    "enableNitro",
                    "slipstreamRayHeight",
                    "slipstreamRayLength",
                    "slipstreamStrength",
                    "nitroStrength",
                    "nitroRegenerationRate",
                    "nitroDepletionRate",
                    "nitroAddedSpeed"});
    ControllerDesign c;
    // Choice gives true for its first word, so RWD and KPH set these flags and FWD and MPH clear
    // them.
    c.rwd = r.Choice("propulsion", "RWD", "FWD", c.rwd);
    c.kph = r.Choice("speedUnit", "KPH", "MPH", c.kph);
    c.engineTorque = r.Number("engineTorque", c.engineTorque, 0.0f, 100000.0f);
    c.brakeTorque = r.Number("brakeTorque", c.brakeTorque, 0.0f, 100000.0f);
    // The key has to be spelt like this in the file too, since any other spelling is an unknown
    // field.
    c.handbrakeTourque = r.Number("handbrakeTourque", c.handbrakeTourque, 0.0f, 100000.0f);
    c.maxSteerAngle = r.Number("maxSteerAngle", c.maxSteerAngle, 0.0f, 80.0f);
    c.steerAtTopSpeed = r.Number("steerAtTopSpeed", c.steerAtTopSpeed, 0.05f, 1.0f);
    c.topSpeed = r.Number("topSpeed", c.topSpeed, 0.0f, 1000.0f, true);
    c.boost = r.Number("boost", c.boost, 0.0f, 100000.0f);
    c.maxReverseSpeed = r.Number("maxReverseSpeed", c.maxReverseSpeed, 0.0f, 1000.0f);
    c.brakeForce = r.Number("brakeForce", c.brakeForce, 0.0f, 1000000.0f);
    // The last gear threshold is overwritten and the display starts in gear 1: at least two entries.
    c.numberOfGears = r.Integer("numberOfGears", c.numberOfGears, 2, 12);
    c.centerOfMass = r.Vector("centerOfMass", c.centerOfMass, 10.0f);
    c.antiRollAmount = r.Number("antiRollAmount", c.antiRollAmount, 0.0f, 1000000.0f);
    c.downforce = r.Number("downforce", c.downforce, 0.0f, 100000.0f);
    c.steerHelper = r.Number("steerHelper", c.steerHelper, 0.0f, 1.0f);
    c.yawAssist = r.Number("yawAssist", c.yawAssist, 0.0f, 100000.0f);
    c.traction = r.Number("traction", c.traction, 0.0f, 10.0f);
    c.forwardSlipLimit = r.Number("forwardSlipLimit", c.forwardSlipLimit, 0.0f, 10.0f, true);
    c.sidewaySlipLimit = r.Number("sidewaySlipLimit", c.sidewaySlipLimit, 0.0f, 10.0f, true);
    c.controllable = r.Bool("controllable", c.controllable);
    c.enableSlipstream = r.Bool("enableSlipstream", c.enableSlipstream);
    c.enableNitro = r.Bool("enableNitro", c.enableNitro);
    c.slipstreamRayHeight = r.Number("slipstreamRayHeight", c.slipstreamRayHeight, -10.0f, 10.0f);
    c.slipstreamRayLength = r.Number("slipstreamRayLength", c.slipstreamRayLength, 0.0f, 1000.0f);
    c.slipstreamStrength = r.Number("slipstreamStrength", c.slipstreamStrength, 0.0f, 1000.0f);
    c.nitroStrength = r.Number("nitroStrength", c.nitroStrength, 0.0f, 1000.0f);
    c.nitroRegenerationRate = r.Number("nitroRegenerationRate", c.nitroRegenerationRate, 0.0f, 10.0f);
    c.nitroDepletionRate = r.Number("nitroDepletionRate", c.nitroDepletionRate, 0.0f, 10.0f);
    c.nitroAddedSpeed = r.Number("nitroAddedSpeed", c.nitroAddedSpeed, 0.0f, 1000.0f);
    return c;
}

GarageDesign ReadGarage(const json& j, const std::string& path) {
    ObjectReader r(j, path, {"price", "owned", "speed", "acceleration", "handling", "braking"});
    GarageDesign g;
    // The limit stays below the largest 32-bit int, 2147483647.
    g.price = r.Integer("price", g.price, 0, 2000000000);
    g.owned = r.Bool("owned", g.owned);
    g.speed = r.Number("speed", g.speed, 0.0f, 1.0f);
    g.acceleration = r.Number("acceleration", g.acceleration, 0.0f, 1.0f);
    g.handling = r.Number("handling", g.handling, 0.0f, 1.0f);
    g.braking = r.Number("braking", g.braking, 0.0f, 1.0f);
    return g;
}

// The kind is passed in because it decides the style when the file gives none.
LookDesign ReadLook(const json& j, const std::string& path, VehicleKind kind) {
    ObjectReader r(j, path, {"style", "spoiler", "scoop", "stripes", "roofRack", "bullBar", "spareWheel"});
    // Word returns a position in this array, which is cast straight to BodyStyle, so the order
    // must be that of the enumerators. The same holds for kSpoilers and SpoilerKind.
    static const char* const kStyles[] = {"hatch",  "coupe", "saloon", "muscle",  "sports",
                                          "pickup", "van",   "suv",    "boxTruck"};
    static const char* const kSpoilers[] = {"none", "lip", "wing"};
    LookDesign l;
    const BodyStyle byKind = kind == VehicleKind::Truck ? BodyStyle::Pickup : BodyStyle::Saloon;
    l.style = static_cast<BodyStyle>(r.Word("style", kStyles, static_cast<int>(byKind)));
    l.spoiler = static_cast<SpoilerKind>(r.Word("spoiler", kSpoilers, 0));
    l.scoop = r.Bool("scoop", l.scoop);
    l.stripes = r.Bool("stripes", l.stripes);
    l.roofRack = r.Bool("roofRack", l.roofRack);
    l.bullBar = r.Bool("bullBar", l.bullBar);
    l.spareWheel = r.Bool("spareWheel", l.spareWheel);
    return l;
}

CameraDesign ReadCamera(const json& j, const std::string& path) {
    ObjectReader r(j, path, {"distance", "height", "lookAtHeight", "lookAhead", "turnLead"});
    CameraDesign c;
    c.distance = r.Number("distance", c.distance, 1.0f, 30.0f);
    c.height = r.Number("height", c.height, 0.0f, 15.0f);
    c.lookAtHeight = r.Number("lookAtHeight", c.lookAtHeight, 0.0f, 10.0f);
    c.lookAhead = r.Number("lookAhead", c.lookAhead, 0.0f, 50.0f);
    c.turnLead = r.Number("turnLead", c.turnLead, 0.0f, 2.0f);
    return c;
}

// Reads one entry of either list. `player` decides which fields are required and which are
// refused: resourceName is a must for players and a fault for opponents, and garage is allowed for
// players only.
VehicleDesign ReadVehicle(const json& j, const std::string& path, bool player) {
    ObjectReader r(
        j, path,
        {"name", "resourceName", "kind", "paint", "look", "mass", "body", "wheels", "controller", "camera", "garage"});
    VehicleDesign v;
    v.name = r.String("name", "", true);
    if (v.name.empty()) Fail(r.Field("name"), "expected a non-empty name");
    if (player) {
        v.resourceName = r.String("resourceName", "", true);
        if (v.resourceName.empty()) Fail(r.Field("resourceName"), "expected a non-empty name");
    } else if (r.Has("resourceName")) {
        Fail(r.Field("resourceName"), "only the player's vehicles have a garage entry");
    }
    // A missing kind means a car.
    v.kind = r.Choice("kind", "car", "truck", true) ? VehicleKind::Car : VehicleKind::Truck;
    v.paint = r.Colour("paint", v.paint);
    // The same default that ReadLook uses, set here for an entry with no look at all. It needs the
    // kind, which is why that is read first.
    v.look.style = v.kind == VehicleKind::Truck ? BodyStyle::Pickup : BodyStyle::Saloon;
    if (r.Has("look")) v.look = ReadLook(r.At("look"), r.Field("look"), v.kind);
    v.mass = r.Number("mass", v.mass, 100.0f, 20000.0f);
    if (r.Has("body")) v.body = ReadBody(r.At("body"), r.Field("body"));
    if (r.Has("wheels")) v.wheels = ReadWheels(r.At("wheels"), r.Field("wheels"));
    if (r.Has("controller")) v.controller = ReadController(r.At("controller"), r.Field("controller"));
    if (r.Has("camera")) v.camera = ReadCamera(r.At("camera"), r.Field("camera"));
    if (r.Has("garage")) {
        if (!player) Fail(r.Field("garage"), "only the player's vehicles have a garage entry");
        v.garage = ReadGarage(r.At("garage"), r.Field("garage"));
    }
    // Compared with whatever body and wheels are now in place, so a short body can fail against
    // the default wheelbase even when the file has no wheels section.
    if (v.wheels.wheelbase > v.body.length)
        Fail(path + ".wheels.wheelbase", "expected at most the body length (" + FormatNumber(v.body.length) + ")");
    // Every vehicle rides on the same springs: its weight must leave some travel for the bumps.
    const float sag = v.mass * 9.81f * 0.25f / Trelvik::Car_Controller::kWheelSpring;
    const float rest = v.wheels.targetPosition * v.wheels.suspensionDistance + sag;
    // With that sag of 0.098, targetPosition 0.5 and a travel of 0.2 m, the rest point is 0.198,
    // above the limit of 0.17, and the vehicle is refused. A travel of 0.3 m gives 0.248 against
    // 0.255 and passes.
    if (rest > 0.85f * v.wheels.suspensionDistance)
        Fail(path + ".wheels.targetPosition", "expected a lower spring rest point or a longer suspensionDistance: a " +
                                                  FormatNumber(v.mass) + " kg vehicle sits " + FormatNumber(rest) +
                                                  " m into its " + FormatNumber(v.wheels.suspensionDistance) +
                                                  " m of travel (at most 85 % leaves room for bumps)");
    return v;
}

// Builds the list in the file's order. The index goes into the path, so a fault in the first
// player reads "players[0]...".
std::vector<VehicleDesign> ReadList(const json& root, const char* field, bool player) {
    if (!root.contains(field)) Fail(field, "missing");
    const json& list = root[field];
    if (!list.is_array() || list.empty()) Fail(field, "expected a non-empty list of vehicles");
    std::vector<VehicleDesign> out;
    out.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string path = std::string(field) + "[" + std::to_string(i) + "]";
        out.push_back(ReadVehicle(list[i], path, player));
        // Compares with the entries already read, so the later of two equal names is the one
        // reported. Letter case counts, and the check stays within one list: a player and an
        // opponent may share a name.
        for (size_t k = 0; k < i; ++k)
            if (out[k].name == out[i].name)
                Fail(path + ".name", "expected a name not used before (\"" + out[i].name + "\")");
    }
    return out;
}

}  // namespace

std::optional<VehicleTable> VehicleTable::Parse(std::string_view text, std::string_view fileLabel, std::string& error) {
    const std::string label(fileLabel);
    // Text that is not valid JSON ends here, with `error` handed to the parser to fill. The try
    // block below deals only with faults in the content.
    std::optional<json> parsed = engine::ParseJsonText(text, label, error);
    if (!parsed) return std::nullopt;
    json& root = *parsed;
    try {
        if (!root.is_object()) Fail("(top level)", "expected an object with \"players\" and \"opponents\" lists");
        // "about" is accepted at the top level and not read, which leaves room for a note in a
        // format that has no comments.
        for (auto it = root.begin(); it != root.end(); ++it)
            if (it.key() != "players" && it.key() != "opponents" && it.key() != "about")
                Fail(it.key(), "unknown field");
        VehicleTable table;
        // Players come first, so when both lists have faults the one in the players is reported.
        table.players = ReadList(root, "players", true);
        table.opponents = ReadList(root, "opponents", false);
        return table;
    } catch (const Fault& fault) {
        // Holds the first fault only, since reading stopped there. The half-filled table was local
        // to the try block and is gone.
        error = label + ": " + fault.text;
        return std::nullopt;
    }
}

std::optional<VehicleTable> VehicleTable::LoadFile(const std::string& path, std::string& error) {
    // Opened as binary so that the bytes reach the parser without any change of line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the vehicle table";
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    // Parse takes a view of this temporary string, which lives until the call returns. The path
    // serves as the label in front of error texts.
    return Parse(buffer.str(), path, error);
}

std::string VehicleTable::DefaultPath() {
    return engine::Resources::AssetPath("vehicles.json").string();
}

}  // namespace content
