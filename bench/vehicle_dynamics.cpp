// Vehicle dynamics you can quote: every vehicle of the shipped vehicle table driven through the same road tests on a
// flat pad, 0.02 s physics steps, speeds measured on the body (true speed, not the dashboard), and the figures
// printed as one table after the timings.
//   0-100 km/h and 0-400 m at full throttle from rest; top speed after up to 120 s of full throttle, without and with
//   nitro (the tank kept full); 100-0 km/h distance at full brake and the peak deceleration (0.1 s average);
//   skidpad: a driver holds a 40 m circle while the speed creeps up 1 km/h a second, and the best 1 s average of
//   v^2 / r while within 2 m of the line is the lateral grip; step steer: full lock at once at 60 and at 120 km/h
//   with the throttle held where it was, peak and settled (last second of four) yaw rate; parked: no input for
//   10 s after 2 s on the springs, how far the body moved.
// The benchmark times one vehicle's whole road test; the table is what to read.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "content/VehicleDesign.h"
#include "content/VehicleTemplateBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Vec.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/physics/RigidBody.h"
#include "game/vehicle/Car_Controller.h"

namespace {

using engine::Vec;
using engine::Vector3;
using Trelvik::Car_Controller;

constexpr float kG = 9.81f;
constexpr float kStep = 0.02f;
constexpr float kSkidpadRadius = 40.0f;

struct Figures {
    std::string name;
    float zeroTo100 = NAN, zeroTo400 = NAN, topSpeed = NAN, nitroTopSpeed = NAN;
    float brake100 = NAN, brakePeakG = NAN, skidpadG = NAN;
    float yawPeak60 = NAN, yawSettled60 = NAN, yawPeak120 = NAN, yawSettled120 = NAN;
    float parkedCreep = NAN;
};

// One vehicle alone on a 10 km pad at the origin, facing +z, one physics step per frame.
class Pad {
public:
    explicit Pad(const content::VehicleDesign& design) : engine(Config()) {
        engine::Log::SetStderrEnabled(false);
        engine::PhysicsSubsystem::Install(engine);
        engine::SceneObject& ground = engine::CreateObject("Pad");
        ground.SetLayer(engine::LayerMask::NameToLayer("Ground"));
        auto& box = ground.AddComponent<engine::BoxCollider>();
        box.SetSize(Vector3(4000.0f, 1.0f, 10000.0f));
        box.SetCenter(Vector3(0, -0.5f, 4500.0f));
        engine::SceneObject& t = content::VehicleTemplateBuilder::Build(design, true, {.racerParts = false});
        car = engine::Instantiate(t).GetComponent<Car_Controller>();
        engine.Step();
        car->Unfreeze();
        car->controllable = true;
    }

    void Step() {
        if (keepNitroFull) car->nitroCapacity = 1.0f;
        engine.Step();
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i) Step();
    }
    Vector3 Position() const { return car->transform().position(); }
    float Speed() const { return Vec::Magnitude(car->rigid->velocity()); }  // m/s
    float ForwardSpeed() const { return Vec::Dot(car->rigid->velocity(), car->transform().forward()); }
    float YawRate() const { return car->rigid->angularVelocity().y * 57.29578f; }  // degrees a second

    // Throttle or brake towards a speed (m/s), the steering left alone.
    void HoldSpeed(float target) {
        const float error = target - Speed();
        car->motorInput = std::clamp(0.3f + 0.3f * error, 0.0f, 1.0f);
        car->brakeInput = error < -2.0f ? std::clamp(-0.2f * error, 0.0f, 1.0f) : 0.0f;
    }

    engine::Engine engine;
    Car_Controller* car = nullptr;
    bool keepNitroFull = false;

private:
    static engine::EngineConfig Config() {
        engine::EngineConfig c;
        c.headlessFrameTime = kStep;
        c.fixedDeltaTime = kStep;
        return c;
    }
};

void Acceleration(const content::VehicleDesign& design, Figures& f) {
    Pad pad(design);
    pad.Run(2.0f);
    const Vector3 start = pad.Position();
    pad.car->motorInput = 1.0f;
    float t = 0;
    while (t < 60.0f && (std::isnan(f.zeroTo100) || std::isnan(f.zeroTo400))) {
        pad.Step();
        t += kStep;
        if (std::isnan(f.zeroTo100) && pad.Speed() * 3.6f >= 100.0f) f.zeroTo100 = t;
        if (std::isnan(f.zeroTo400) && Vec::Distance(start, pad.Position()) >= 400.0f) f.zeroTo400 = t;
    }
}

// Full throttle until the speed gains less than 0.1 km/h in 5 s (or 120 s are up); km/h.
float TopSpeed(const content::VehicleDesign& design, bool nitro) {
    Pad pad(design);
    pad.Run(2.0f);
    pad.car->motorInput = 1.0f;
    if (nitro) {
        pad.car->enableNitro = true;
        pad.car->usingNitro = true;
        pad.keepNitroFull = true;
    }
    float best = 0, bestAt = 0;
    for (float t = 0; t < 120.0f && t - bestAt < 5.0f; t += kStep) {
        pad.Step();
        const float kph = pad.Speed() * 3.6f;
        if (kph > best + 0.1f) bestAt = t;
        best = std::max(best, kph);
    }
    return best;
}

void Braking(const content::VehicleDesign& design, Figures& f) {
    Pad pad(design);
    pad.Run(2.0f);
    pad.car->motorInput = 1.0f;
    for (float t = 0; t < 60.0f && pad.Speed() * 3.6f < 100.0f; t += kStep) pad.Step();
    pad.car->motorInput = 0.0f;
    pad.car->brakeInput = 1.0f;
    const Vector3 start = pad.Position();
    std::deque<float> window{pad.ForwardSpeed()};
    float peak = 0;
    for (float t = 0; t < 20.0f && pad.ForwardSpeed() > 0.3f; t += kStep) {
        pad.Step();
        window.push_back(pad.ForwardSpeed());
        if (window.size() > 6) window.pop_front();
        if (window.size() == 6) peak = std::max(peak, (window.front() - window.back()) / (5 * kStep));
    }
    f.brake100 = Vec::Distance(start, pad.Position());
    f.brakePeakG = peak / kG;
}

// Best 1 s average of v^2 / r (in g) held within 2 m of a 40 m circle, the speed rising 1 km/h a second.
float Skidpad(const content::VehicleDesign& design) {
    Pad pad(design);
    pad.Run(2.0f);
    const Vector3 centre = pad.Position() + Vector3(kSkidpadRadius, 0, 0);  // a right-hand circle
    const float wheelbase = design.wheels.wheelbase;
    std::deque<float> window;
    float best = 0, offLine = 0, radiusErrorSum = 0;
    for (float t = 0, target = 30.0f / 3.6f; t < 150.0f; t += kStep, target += kStep / 3.6f) {
        const Vector3 p = pad.Position() - centre;
        const float r = std::hypot(p.x, p.z);
        // Pure pursuit of a point a little ahead along the circle (clockwise seen from above).
        const float look = std::max(8.0f, 0.6f * pad.Speed());
        const float angle = std::atan2(p.z, p.x) - look / kSkidpadRadius;
        const Vector3 aim = centre + Vector3(std::cos(angle), 0, std::sin(angle)) * kSkidpadRadius - pad.Position();
        const Vector3 fwd = pad.car->transform().forward(), right = pad.car->transform().right();
        const float alpha = std::atan2(Vec::Dot(aim, right), Vec::Dot(aim, fwd));
        // ... plus a correction that drives the radius error out (the tyres slip, so pursuit alone runs wide).
        radiusErrorSum += (r - kSkidpadRadius) * kStep;
        const float steer = std::atan(wheelbase * 2.0f * std::sin(alpha) / look) * 57.29578f +
                            2.0f * (r - kSkidpadRadius) + 1.0f * radiusErrorSum;
        pad.car->steerInput = std::clamp(steer / std::max(pad.car->currentSteerAngle, 1.0f), -1.0f, 1.0f);
        pad.HoldSpeed(std::min(target, t < 10.0f ? 30.0f / 3.6f : target));
        pad.Step();
        const bool onLine = std::fabs(r - kSkidpadRadius) < 2.0f;
        offLine = onLine ? 0 : offLine + kStep;
        if (t > 10.0f && offLine > 2.0f) break;  // it cannot hold the circle any more
        window.push_back(onLine ? pad.Speed() * pad.Speed() / (r * kG) : NAN);
        if (window.size() > static_cast<size_t>(1.0f / kStep)) window.pop_front();
        if (t < 10.0f || window.size() < static_cast<size_t>(1.0f / kStep)) continue;
        float sum = 0;
        for (float g : window) sum += g;
        if (!std::isnan(sum)) best = std::max(best, sum / static_cast<float>(window.size()));
    }
    return best;
}

void StepSteer(const content::VehicleDesign& design, float kph, float& peak, float& settled) {
    Pad pad(design);
    pad.Run(2.0f);
    float t = 0;
    for (; t < 40.0f && pad.Speed() * 3.6f < kph; t += kStep) {
        pad.car->motorInput = 1.0f;
        pad.Step();
    }
    for (float hold = 0; hold < 2.0f; hold += kStep) {
        pad.HoldSpeed(kph / 3.6f);
        pad.Step();
    }
    pad.car->brakeInput = 0.0f;
    pad.car->steerInput = 1.0f;  // throttle stays where the speed hold left it
    peak = 0;
    float sum = 0;
    int n = 0;
    for (float s = 0; s < 4.0f; s += kStep) {
        pad.Step();
        const float yaw = std::fabs(pad.YawRate());
        peak = std::max(peak, yaw);
        if (s >= 3.0f) {
            sum += yaw;
            ++n;
        }
    }
    settled = sum / static_cast<float>(n);
}

float ParkedCreep(const content::VehicleDesign& design) {
    Pad pad(design);
    pad.Run(2.0f);
    const Vector3 start = pad.Position();
    pad.Run(10.0f);
    const Vector3 end = pad.Position();
    return std::hypot(end.x - start.x, end.z - start.z);
}

Figures RoadTest(const content::VehicleDesign& design) {
    Figures f;
    f.name = design.name;
    Acceleration(design, f);
    f.topSpeed = TopSpeed(design, false);
    f.nitroTopSpeed = TopSpeed(design, true);
    Braking(design, f);
    f.skidpadG = Skidpad(design);
    StepSteer(design, 60.0f, f.yawPeak60, f.yawSettled60);
    StepSteer(design, 120.0f, f.yawPeak120, f.yawSettled120);
    f.parkedCreep = ParkedCreep(design);
    return f;
}

std::vector<content::VehicleDesign>& Designs() {
    static std::vector<content::VehicleDesign> designs = [] {
        std::string error;
        const auto table = content::VehicleTable::LoadFile(content::VehicleTable::DefaultPath(), error);
        std::vector<content::VehicleDesign> all;
        if (!table) {
            std::fprintf(stderr, "vehicle_dynamics: %s\n", error.c_str());
            return all;
        }
        all = table->players;
        all.insert(all.end(), table->opponents.begin(), table->opponents.end());
        return all;
    }();
    return designs;
}

std::vector<Figures>& Results() {
    static std::vector<Figures> results;
    return results;
}

void BM_RoadTest(benchmark::State& state) {
    const content::VehicleDesign& design = Designs()[static_cast<size_t>(state.range(0))];
    Figures f;
    for (auto _ : state) f = RoadTest(design);
    state.SetLabel(design.name);
    Results().push_back(f);
}

const char* Kind(content::VehicleKind kind) {
    return kind == content::VehicleKind::Truck ? "truck" : "car";
}

void PrintTable() {
    std::printf(
        "\n| vehicle | kind | drive | price | 0-100 km/h s | 0-400 m s | top km/h | nitro top km/h | 100-0 m | "
        "brake peak g | skidpad 40 m g | yaw 60 peak/settled deg/s (x) | yaw 120 peak/settled deg/s (x) | "
        "parked 10 s m |\n|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const Figures& f : Results()) {
        const auto it = std::find_if(Designs().begin(), Designs().end(),
                                     [&](const content::VehicleDesign& d) { return d.name == f.name; });
        const bool player = it != Designs().end() && !it->resourceName.empty();
        std::printf(
            "| %s | %s | %s | %s | %.1f | %.1f | %.0f | %.0f | %.1f | %.2f | %.2f | %.0f/%.0f (%.2f) | "
            "%.0f/%.0f (%.2f) | %.3f |\n",
            f.name.c_str(), Kind(it->kind), it->controller.rwd ? "RWD" : "FWD",
            player ? std::to_string(it->garage.price).c_str() : "-", f.zeroTo100, f.zeroTo400, f.topSpeed,
            f.nitroTopSpeed, f.brake100, f.brakePeakG, f.skidpadG, f.yawPeak60, f.yawSettled60,
            f.yawPeak60 / f.yawSettled60, f.yawPeak120, f.yawSettled120, f.yawPeak120 / f.yawSettled120, f.parkedCreep);
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (size_t i = 0; i < Designs().size(); ++i)
        benchmark::RegisterBenchmark("BM_RoadTest", BM_RoadTest)
            ->Arg(static_cast<int64_t>(i))
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintTable();
    return 0;
}
