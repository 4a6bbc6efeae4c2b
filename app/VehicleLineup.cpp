/*
 * Lays out every vehicle of the vehicle table on a pad in rows centred on the origin, lights the
 * scene and frames it with a camera fitted to the screen's shape. RunVehicleLineup opens the
 * window first, has BuildVehicleLineup fill the engine's scene, then runs the frames and takes any
 * picture last. Row and column counts are worked out once, and the pad, the vehicles and the
 * camera all derive their sizes from them with the same two spacings, so a change of spacing moves
 * all three together.
 */
#include "app/VehicleLineup.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/EngineSetup.h"
#include "content/VehicleDesign.h"
#include "content/VehicleTemplateBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkyPresets.h"
#include "engine/render/TextMesh.h"

namespace app {
namespace {
using engine::Color;
using engine::Vector3;

constexpr float kSpacingX = 6.0f;  // between the vehicles of a row
constexpr float kSpacingZ = 6.5f;  // between the rows

// Grass all round, an asphalt pad under the vehicles with a white line between each two bays.
void BuildPad(engine::Scene& scene, int columns, int rows) {
    const float width = static_cast<float>(columns) * kSpacingX;
    const float depth = static_cast<float>(rows) * kSpacingZ;
    engine::MeshBuilder m;
    m.SetColor(Color::FromHex(0x5f9e3c));
    // The three layers overlap in height but their tops are kept apart, so that no two surfaces
    // share a plane and flicker: grass at -0.01, asphalt at 0.005, lines at 0.013.
    m.AddBox({0, -0.06f, 0}, {400.0f, 0.1f, 400.0f});
    m.SetColor(Color::FromHex(0x3a3c40));
    m.AddBox({0, -0.005f, 0}, {width + 2.0f, 0.02f, depth + 2.0f});
    m.SetColor(Color::FromHex(0xe8e8e8));
    // Inclusive bound, as the outer edges get a line too: 4 columns give five, at x = -12, -6, 0,
    // 6 and 12.
    for (int c = 0; c <= columns; ++c)
        m.AddBox({(static_cast<float>(c) - columns * 0.5f) * kSpacingX, 0.008f, 0}, {0.12f, 0.01f, depth});
    engine::SceneObject& pad = scene.CreateObject("Pad");
    pad.AddComponent<engine::MeshFilter>(m.Build("Pad"));
    auto material = engine::Material::Create("Standard", Color::White());
    material->flatShading = true;
    pad.AddComponent<engine::MeshRenderer>(std::move(material));
}

void AddLabel(engine::Scene& scene, const std::string& text, const Vector3& at) {
    engine::SceneObject& label = scene.CreateObject(text + "_Label");
    label.transform().SetPosition(at);
    auto& mesh = label.AddComponent<engine::TextMesh>();
    mesh.SetText(text);
    mesh.font = engine::Font::DefaultBold();
    mesh.size = 0.6f;
    mesh.color = Color::White();
    mesh.faceCamera = true;
}
}  // namespace

bool BuildVehicleLineup(engine::Scene& scene, float aspect) {
    std::string error;
    std::optional<content::VehicleTable> table =
        content::VehicleTable::LoadFile(content::VehicleTable::DefaultPath(), error);
    if (!table) {
        engine::Log::Error(error);
        return false;
    }
    // These point into the table's own lists, so the table must stay alive and unchanged until the
    // loop below is done.
    std::vector<const content::VehicleDesign*> all;
    for (const auto& d : table->players) all.push_back(&d);
    for (const auto& d : table->opponents) all.push_back(&d);

    // A caller may already have a build open; in that case it is left open at the end for the
    // caller to close.
    const bool wasBuilding = scene.building();
    scene.BeginBuild();
    const int columns = std::min(aspect >= 1.0f ? 4 : 2, static_cast<int>(all.size()));
    // Rounded up so a part-filled last row counts: 9 vehicles in 4 columns make (9 + 3) / 4 = 3
    // rows.
    const int rows = (static_cast<int>(all.size()) + columns - 1) / columns;
    engine::SceneObject& sunObject = scene.CreateObject("Sun");
    auto& sun = sunObject.AddComponent<engine::Light>();
    engine::SkyPresets::Apply(engine::SkyKind::ClearNoon, &sun);
    engine::RenderSettings::sun = &sun;
    BuildPad(scene, columns, rows);

    // Row 0 nearest the camera; each vehicle turned to show its side and a little of its front.
    engine::SceneObject& stage = scene.CreateObject("Vehicles");
    for (size_t i = 0; i < all.size(); ++i) {
        const int c = static_cast<int>(i) % columns, r = static_cast<int>(i) / columns;
        // Centres the grid on the origin, each vehicle midway between two lines. With 4 columns
        // and 3 rows, vehicle 5 is column 1, row 1, and stands at x = (1 - 1.5) * 6 = -3, z = 0.
        const Vector3 at((static_cast<float>(c) - (columns - 1) * 0.5f) * kSpacingX, 0.0f,
                         (static_cast<float>(r) - (rows - 1) * 0.5f) * kSpacingZ);
        auto model = content::VehicleTemplateBuilder::BuildModel(*all[i], stage.transform());
        model.root.transform().SetPosition(at);
        model.root.transform().SetRotation(engine::Quat::Euler(0.0f, 118.0f, 0.0f));
        // The nitro burning, as it looks at full throttle.
        for (engine::Transform* flame :
             content::VehicleTemplateBuilder::AddNitroFlames(*all[i], model.root).transform().children())
            if (auto* ps = flame->gameObject().GetComponent<engine::ParticleSystem>()) {
                ps->emissionEnabled = true;
                ps->emissionRate = 60.0f;
            }
        // Towards the camera, and less than half the row spacing (3.25), so the name stays within
        // its own row.
        AddLabel(scene, all[i]->name, at + Vector3(0.0f, 0.4f, -2.7f));
    }

    // The camera stands off the near row, high enough to see over each row into the next.
    engine::SceneObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<engine::Camera>();
    const float depth = static_cast<float>(rows) * kSpacingZ;
    const float width = static_cast<float>(columns) * kSpacingX;
    if (aspect >= 1.0f) {
        camera.fieldOfView = 38.0f;
        // The larger need wins. At 16:9 with 4 columns, the width asks for 24 / 1.78 * 0.75, about
        // 10.1: that decides for a single row (depth 6.5), while three rows (depth 19.5) decide by
        // their depth.
        const float reach = std::max(width / aspect * 0.75f, depth) * 1.15f;
        cam.transform().SetPosition(Vector3(0.0f, reach * 0.42f, -depth * 0.5f - reach * 0.8f));
        cam.transform().LookAt(Vector3(0.0f, 0.0f, depth * 0.12f));
    } else {
        // Upright: the rows run away up the screen, seen from higher up.
        camera.fieldOfView = 56.0f;
        // Only the depth counts here: 5 rows are 32.5 deep, which puts the camera about 20 up and
        // 30 back from the centre.
        cam.transform().SetPosition(Vector3(0.0f, depth * 0.62f, -depth * 0.5f - depth * 0.42f));
        cam.transform().LookAt(Vector3(0.0f, 0.0f, -depth * 0.02f));
    }
    if (!wasBuilding) scene.EndBuild();
    return true;
}

int RunVehicleLineup(int frames, const char* screenshotPath, int width, int height, bool fullscreen) {
    engine::EngineConfig config;
    config.headless = false;
    engine::Engine engine(config);
    engine::Renderer* opened =
        OpenShowcaseWindow(engine, "Brontal Race — vehicle line-up", width, height, fullscreen, frames);
    if (!opened) return 1;
    engine::Renderer& r = *opened;
    if (!BuildVehicleLineup(engine.scene(), static_cast<float>(width) / static_cast<float>(std::max(1, height))))
        return 1;
    // Without this a picture run with no frame count would wait for the window to be closed. The
    // window has already been opened with the count as it was given.
    if (frames <= 0 && screenshotPath && *screenshotPath) frames = 30;  // the flames lit, a picture, then exit
    RunShowcaseFrames(engine, frames);
    if (screenshotPath && *screenshotPath && !r.Screenshot(screenshotPath)) return 1;
    return 0;
}

}  // namespace app
