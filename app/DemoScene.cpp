/*
 * Builds a small race scene in code and shows it in a window. BuildDemoScene fills a scene with a
 * sun and circling camera, ground, track, props and smoke; RunDemo opens the window, builds into
 * the engine's scene, runs the frames and can save a picture. Most shapes are gathered as coloured
 * faces in a MeshBuilder and become one object each through AddMesh. Scatter and tints come from
 * Hash01 with loop indices as keys, so the layout is the same on every run. Ground, trees and
 * rocks all take their height from GroundHeight, which keeps them together.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <vector>

#include "app/DemoCameraRig.h"
#include "app/EngineSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quat.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSubsystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/SkyPresets.h"
#include "engine/render/TextMesh.h"

namespace app {
namespace {
using engine::Color;
using engine::MeshBuilder;
using engine::Vector3;

constexpr float kTau = 6.28318530718f;

// A small deterministic hash for scattering props and tinting faces.
float Hash01(int a, int b) {
    // The arithmetic is unsigned so that the large products wrap round; the same overflow in int
    // would be undefined.
    uint32_t h = static_cast<uint32_t>(a) * 374761393u + static_cast<uint32_t>(b) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps 24 bits, which a float holds exactly, and divides by the largest such number, so the
    // result runs from 0 to 1 with both ends possible.
    return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / 16777215.0f;
}

// Returns the new object so the caller can go on adjusting it, as BuildTrack does to turn the
// start line.
engine::SceneObject& AddMesh(engine::Scene& scene, const char* name, std::shared_ptr<engine::Mesh> mesh,
                             std::shared_ptr<engine::Material> material, const Vector3& position = Vector3(0.0f)) {
    engine::SceneObject& o = scene.CreateObject(name);
    o.transform().SetPosition(position);
    o.AddComponent<engine::MeshFilter>(std::move(mesh));
    o.AddComponent<engine::MeshRenderer>(std::move(material));
    return o;
}

// Makes a new material on each call, so a change to one object's material does not reach the
// others. Colour is left to the builders, which set it face by face.
std::shared_ptr<engine::Material> FlatVertexColored() {
    auto m = std::make_shared<engine::Material>("Standard");
    m->flatShading = true;
    return m;
}

float GroundHeight(float x, float z) {
    // Flat where the track runs, gentle hills towards the edge.
    const float r = std::sqrt(x * x + z * z);
    // 0 up to 48 units from the centre and 1 from 88 on. Squaring makes the slope start gently: at
    // 68 units hills is 0.5, so the noise is scaled by 0.25 * 9 = 2.25.
    const float hills = engine::Mathf::Clamp01((r - 48.0f) / 40.0f);
    return hills * hills * 9.0f * engine::Mathf::PerlinNoise(x * 0.035f + 10.0f, z * 0.035f + 3.0f);
}

void BuildGround(engine::Scene& scene) {
    MeshBuilder b;
    const int cells = 56;
    // The ground reaches from -130 to 130 on both axes, in cells about 4.64 units wide.
    const float size = 260.0f, step = size / cells;
    for (int iz = 0; iz < cells; ++iz)
        for (int ix = 0; ix < cells; ++ix) {
            const float x0 = -size / 2 + ix * step, z0 = -size / 2 + iz * step, x1 = x0 + step, z1 = z0 + step;
            // The height depends on x and z alone, so neighbouring cells get matching heights
            // along their shared edge and the surface has no steps.
            const Vector3 a(x0, GroundHeight(x0, z0), z0), bq(x0, GroundHeight(x0, z1), z1);
            const Vector3 c(x1, GroundHeight(x1, z1), z1), d(x1, GroundHeight(x1, z0), z0);
            // Grass with a slightly noisy colour per face.
            for (int t = 0; t < 2; ++t) {
                // Gives each triangle a key of its own: cell 3 uses 6 and 7, cell 4 starts at 8.
                const float n = Hash01(ix * 2 + t, iz);
                b.SetColor(Color::Lerp(Color::FromHex(0x3f8a34), Color::FromHex(0x5ea640), n));
                // Both triangles run round in the same direction, which makes their normals point
                // up. Swapping two corners would turn a face over.
                if (t == 0)
                    b.AddTriangle(a, bq, c);
                else
                    b.AddTriangle(a, c, d);
            }
        }
    AddMesh(scene, "Ground", b.Build("Ground"), FlatVertexColored());
}

// The first point is not repeated at the end; users of the line wrap round by index or draw it as
// a closed strip. It starts at z = 20 + 3 = 23, and half way round z is -20 + 3 = -17.
std::vector<Vector3> TrackLine(int points) {
    std::vector<Vector3> line;
    for (int i = 0; i < points; ++i) {
        const float t = kTau * i / points;
        // An oval with one flattened side: reads as a track rather than a circle.
        line.push_back(Vector3(std::sin(t) * 34.0f, 0.03f, std::cos(t) * 20.0f + std::cos(2 * t) * 3.0f));
    }
    return line;
}

std::vector<Vector3> Offset(const std::vector<Vector3>& line, float by, float lift) {
    std::vector<Vector3> out;
    const size_t n = line.size();
    for (size_t i = 0; i < n; ++i) {
        // The direction at a point is taken from its two neighbours, wrapping at the ends. n is
        // added before subtracting 1 because i is unsigned: for i = 0 and n = 72 this gives 71.
        // The neighbours must differ seen from above, or normalize divides by zero.
        Vector3 t = line[(i + 1) % n] - line[(i + n - 1) % n];
        t.y = 0;
        const Vector3 right = glm::normalize(glm::cross(Vector3(0, 1, 0), t));
        // On this track a positive distance leads inwards: the line sets off along +x from (0,
        // 0.03, 23), and the cross product there points to -z, towards the centre.
        out.push_back(line[i] + right * by + Vector3(0, lift, 0));
    }
    return out;
}

void BuildTrack(engine::Scene& scene) {
    const std::vector<Vector3> centre = TrackLine(72);
    const float width = 8.0f;
    MeshBuilder b;
    b.SetColor(Color::FromHex(0x3b3e44));
    const float widths[] = {width};
    b.AddRoadStrip(centre, widths, true, 4.0f);
    const float lineWidth[] = {0.25f};
    b.SetColor(Color::FromHex(0xf2f2f2));
    // The edge lines lie 4 - 0.35 = 3.65 units to either side of the centre line, lifted 0.01
    // above the road so the two surfaces do not flicker through each other.
    for (float side : {-1.0f, 1.0f})
        b.AddRoadStrip(Offset(centre, side * (width * 0.5f - 0.35f), 0.01f), lineWidth, true);
    // Dashed centre line: every other segment.
    for (size_t i = 0; i < centre.size(); i += 2) {
        const Vector3 p0 = centre[i] + Vector3(0, 0.01f, 0),
                      p1 = centre[(i + 1) % centre.size()] + Vector3(0, 0.01f, 0);
        // A dash covers the first 60 percent of its segment; the rest of that segment and the
        // whole next one form the gap.
        const Vector3 pts[] = {p0, glm::mix(p0, p1, 0.6f)};
        b.AddRoadStrip(pts, lineWidth, false);
    }
    // Red and white kerbs along the inside.
    const std::vector<Vector3> kerbIn = Offset(centre, width * 0.5f, 0.04f),
                               kerbOut = Offset(centre, width * 0.5f + 0.9f, 0.04f);
    for (size_t i = 0; i < centre.size(); ++i) {
        const size_t j = (i + 1) % centre.size();
        // The alternation closes cleanly only because the line has an even number of points:
        // segment 71 is red and segment 0, which follows it, is white.
        b.SetColor(i % 2 ? Color::FromHex(0xd8262b) : Color::FromHex(0xf4f4f4));
        b.AddQuad(kerbIn[i], kerbIn[j], kerbOut[j], kerbOut[i]);
    }
    AddMesh(scene, "Track", b.Build("Track"), FlatVertexColored());

    // The chequered start line across the road at the first point.
    auto chequer = std::make_shared<engine::Material>("Standard");
    chequer->mainTexture = engine::Texture::Checker(64, 8, Color::White(), Color::FromHex(0x161616));
    // Four repeats along the 8 unit side and one along the 2 unit side make each repeat 2 by 2
    // units, so the squares are not stretched.
    chequer->mainTextureScale = engine::Vector2(4.0f, 1.0f);
    auto& line =
        AddMesh(scene, "StartLine", MeshBuilder::Plane(width, 2.0f), chequer, centre[0] + Vector3(0, 0.03f, 0));
    // The plane's long side lies along x, which is also the road's direction at the first point.
    // The quarter turn lays it across the road.
    line.transform().SetRotation(engine::Quat::Euler(0, 90, 0));
}

void BuildProps(engine::Scene& scene) {
    // Crates in the infield: one mesh, vertex-coloured.
    MeshBuilder crates;
    const Color colours[] = {Color::FromHex(0xe23b30), Color::FromHex(0xf2c12e), Color::FromHex(0x2f6fdc),
                             Color::FromHex(0xf07f24), Color::FromHex(0x23a69a)};
    const Vector3 spots[] = {
        {0, 1, 0}, {3.2f, 0.75f, 1.5f}, {-3.5f, 0.6f, -1.0f}, {1.5f, 0.6f, -3.5f}, {-1.0f, 2.6f, 0.2f}};
    const float sizes[] = {2.0f, 1.5f, 1.2f, 1.2f, 1.2f};
    // The three arrays are read in step, one entry per crate, so they have to keep the same length
    // as the loop. The last crate is centred at 2.6 and 1.2 high, so it rests at 2.0, on top of
    // the first.
    for (int i = 0; i < 5; ++i) {
        crates.SetColor(colours[i]);
        crates.AddBox(spots[i], Vector3(sizes[i]));
    }
    AddMesh(scene, "Crates", crates.Build("Crates"), FlatVertexColored());

    // Trees (cone on a trunk) and rocks scattered outside the track.
    MeshBuilder trees, rocks;
    for (int i = 0; i < 70; ++i) {
        // The second argument of Hash01 acts as a channel: 1 for the angle, 2 for the distance, 3
        // for the size, 4 for the tint. Using one twice would tie two properties together. Trees
        // stand 48 to 108 units out, clear of the road.
        const float a = kTau * Hash01(i, 1), r = 48.0f + 60.0f * Hash01(i, 2);
        const float x = std::sin(a) * r, z = std::cos(a) * r, y = GroundHeight(x, z);
        const float s = 0.8f + 0.7f * Hash01(i, 3);
        // Scaling applies first and the move second, so the parts below are written for a tree
        // with its foot at the origin. The transform is replaced for each tree.
        trees.SetTransform(glm::translate(engine::Matrix4(1.0f), Vector3(x, y, z)) *
                           glm::scale(engine::Matrix4(1.0f), Vector3(s)));
        trees.SetColor(Color::FromHex(0x7a4a26));
        trees.AddCylinder(Vector3(0, 0.8f, 0), 0.25f, 1.6f, 6);
        trees.SetColor(Color::Lerp(Color::FromHex(0x2f7d32), Color::FromHex(0x4caf50), Hash01(i, 4)));
        trees.AddCone(Vector3(0, 1.4f, 0), 1.7f, 2.6f, 7);
        trees.AddCone(Vector3(0, 2.8f, 0), 1.2f, 2.2f, 7);
    }
    for (int i = 0; i < 24; ++i) {
        const float a = kTau * Hash01(i, 11), r = 30.0f + 70.0f * Hash01(i, 12);
        const float x = std::sin(a) * r, z = std::cos(a) * r;
        // Measures the spot against a 34 by 20 ellipse close to the centre line, where 1 is on it.
        // Values between 0.65 and 1.35 are dropped: x = 34, z = 0 gives exactly 1. Dropped rocks
        // are not placed elsewhere, so there may be fewer than 24.
        if (std::abs(std::sqrt(x * x / (34.0f * 34.0f) + z * z / (20.0f * 20.0f)) - 1.0f) < 0.35f)
            continue;  // not on the road
        rocks.SetTransform(glm::translate(engine::Matrix4(1.0f), Vector3(x, GroundHeight(x, z), z)) *
                           glm::scale(engine::Matrix4(1.0f), Vector3(1.2f + Hash01(i, 13), 0.7f + 0.5f * Hash01(i, 14),
                                                                     1.0f + Hash01(i, 15))));
        rocks.SetColor(Color::Lerp(Color::FromHex(0x8a8d91), Color::FromHex(0xa9a49b), Hash01(i, 16)));
        // The sphere is centred at ground height, so about half of each rock is sunk into the
        // ground.
        rocks.AddSphere(Vector3(0.0f), 0.9f, 7, 5);
    }
    AddMesh(scene, "Trees", trees.Build("Trees"), FlatVertexColored());
    AddMesh(scene, "Rocks", rocks.Build("Rocks"), FlatVertexColored());

    // A grandstand beside the start: stepped seats under a roof.
    MeshBuilder stand;
    for (int row = 0; row < 5; ++row) {
        stand.SetColor(row % 2 ? Color::FromHex(0x2f6fdc) : Color::FromHex(0x3f82ee));
        // The centre rises by half of what the height gains, which keeps every row's underside at
        // 0: row 1 is 2.4 high and centred at 1.2.
        stand.AddBox(Vector3(0, 0.4f + row * 0.8f, row * 1.0f), Vector3(14, 0.8f + row * 1.6f, 1.0f));
    }
    stand.SetColor(Color::FromHex(0xd8d8d8));
    stand.AddBox(Vector3(0, 6.6f, 2.5f), Vector3(15, 0.3f, 6.0f));
    for (float x : {-7.0f, 7.0f}) stand.AddBox(Vector3(x, 3.3f, 5.0f), Vector3(0.3f, 6.6f, 0.3f));
    AddMesh(scene, "Grandstand", stand.Build("Grandstand"), FlatVertexColored(), Vector3(0, 0, 26.5f));

    // Sign over the stand.
    engine::SceneObject& sign = scene.CreateObject("Sign");
    sign.transform().SetPosition(Vector3(0, 9.0f, 27.0f));
    auto& text = sign.AddComponent<engine::TextMesh>();
    text.SetText("BRONTAL RACE");
    text.font = engine::Font::DefaultBold();
    text.size = 2.4f;
    text.color = Color::FromHex(0xffd23f);
    // The camera circles the scene, so a fixed sign would be seen from behind for part of each
    // round.
    text.faceCamera = true;
}

void BuildSmoke(engine::Scene& scene) {
    engine::SceneObject& smoke = scene.CreateObject("Smoke");
    // Just above the crate at the same x and z, whose top is at 0.75 + 0.75 = 1.5.
    smoke.transform().SetPosition(Vector3(3.2f, 1.6f, 1.5f));
    smoke.transform().SetRotation(engine::Quat::Euler(-90, 0, 0));  // the emitter's cone points up
    auto& ps = smoke.AddComponent<engine::ParticleSystem>();
    ps.emissionRate = 14.0f;
    ps.startLifetime = engine::MinMax(2.0f, 3.0f);
    ps.startSpeed = engine::MinMax(0.8f, 1.6f);
    ps.startSize = engine::MinMax(0.6f, 1.0f);
    ps.startRotation = engine::MinMax(0.0f, 360.0f);
    ps.rotationSpeed = engine::MinMax(-30.0f, 30.0f);
    ps.startColor = Color(0.78f, 0.78f, 0.8f, 0.75f);
    ps.startColor2 = Color(0.62f, 0.62f, 0.66f, 0.75f);
    ps.sizeOverLifetimeStart = 0.6f;
    ps.sizeOverLifetimeEnd = 2.6f;
    // The alpha ends at 0, so a puff fades away while it grows instead of vanishing at full
    // strength.
    ps.colorOverLifetimeEnd = Color(1, 1, 1, 0);
    ps.gravityModifier = -0.03f;
    ps.drag = 0.4f;
    ps.shapeAngle = 18.0f;
    // Room to spare: 14 a second living at most 3 seconds makes about 42 at once.
    ps.maxParticles = 80;
    ps.randomSeed = 7;
}

void BuildCameraAndLight(engine::Scene& scene) {
    engine::SceneObject& sunObject = scene.CreateObject("Sun");
    auto& sun = sunObject.AddComponent<engine::Light>();
    engine::SkyPresets::Apply(engine::SkyKind::ClearNoon, &sun);
    // Stores the address of a component that belongs to the scene, so it is valid only as long as
    // that light exists.
    engine::RenderSettings::sun = &sun;
    // Set after the sky preset, so these distances hold whatever the preset chose.
    engine::RenderSettings::fogStartDistance = 50.0f;
    engine::RenderSettings::fogEndDistance = 260.0f;

    engine::SceneObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.fieldOfView = 55.0f;
    camera.farClipPlane = 600.0f;
    // No start position is needed: the rig works out position and aim from its own fields in each
    // LateUpdate.
    cam.AddComponent<DemoCameraRig>();
}
}  // namespace

void BuildDemoScene(engine::Scene& scene) {
    // A caller may already have a build open. In that case it is left open for the caller to end,
    // so its own objects can still be added to the same build.
    const bool wasBuilding = scene.building();
    scene.BeginBuild();
    BuildCameraAndLight(scene);
    BuildGround(scene);
    BuildTrack(scene);
    BuildProps(scene);
    BuildSmoke(scene);
    if (!wasBuilding) scene.EndBuild();
}

// Returns an exit status: 0 when done, 1 when the window did not open or a requested picture was
// not saved.
int RunDemo(int frames, const char* screenshotPath, int width, int height, bool fullscreen) {
    engine::EngineConfig config;
    config.headless = false;
    engine::Engine engine(config);
    engine::Renderer* opened =
        OpenShowcaseWindow(engine, "Brontal Race — renderer demo", width, height, fullscreen, frames);
    if (!opened) return 1;
    engine::Renderer& r = *opened;
    BuildDemoScene(engine.scene());

    RunShowcaseFrames(engine, frames);
    // Taken after the frames have run, so it shows the last one. A null or empty path means no
    // picture was asked for.
    if (screenshotPath && *screenshotPath && !r.Screenshot(screenshotPath)) return 1;
    return 0;
}

}  // namespace app
