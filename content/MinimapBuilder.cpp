#include "content/MinimapBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TallScreenPlacement.h"
#include "engine/ui/UiFactory.h"
#include "game/presentation/InnerMap.h"
#include "game/presentation/MapArrow.h"
#include "game/presentation/MapCanvasController.h"
#include "game/presentation/MapMarker.h"
#include "game/presentation/MapTrackOutline.h"
#include "game/presentation/MarkerGroup.h"
#include "game/presentation/MinimapPicture.h"
#include "game/presentation/RacerName.h"
#include "game/presentation/RacerPointer.h"
#include "game/race/RaceManager.h"
#include "game/state/GameData.h"

namespace content {

namespace {

using engine::Anchor;
using engine::Color;
using engine::SceneObject;
using engine::Transform;
using engine::UiFactory;
using engine::Vector2;
using engine::Vector3;

constexpr int kSpritePixels = 64;
constexpr float kOpponentMarkSize = 13.0f;
constexpr float kMissionMarkSize = 16.0f;
constexpr float kArrowWidth = 24.0f, kArrowHeight = 28.0f;

const Color kFace = Color::FromHex(0x11151D, 0.72f);
const Color kRim = Color::FromHex(0xE8ECF2, 0.9f);
const Color kRoad = Color::FromHex(0xC9CED6, 0.9f);
const Color kPlayerArrow = Color::FromHex(0xFFD34D);
const Color kCheckpoint = Color::FromHex(0x3DDC84);
const Color kPickUp = Color::FromHex(0xFF9A2E);
const Color kDrop = Color::FromHex(0x3AA8FF);
const Color kOutline = Color::FromHex(0x0B0D12);
const Color kOpponentPointer = Color::White();
const Color kMapGround = Color::FromHex(0x1A1F29);

// Right of the position box, clear of the lap times, the mission counters and the on-screen controls.
const Vector2 kTrackMapAt{290, 20};
// On a screen held upright (a 720-unit canvas) the lap times take that place: the map goes under the standings.
const Vector2 kUprightTrackMapAt{24, 460};
constexpr float kTrackMapBorder = 4.0f;
// How long a pointer reads on the track map, in canvas units: the player's a little larger.
constexpr float kOpponentPointerLength = 12.0f;
constexpr float kPlayerPointerLength = 16.0f;

// A colour for each pixel of a square picture, from the pixel centre in -1 .. 1 (y up); supersampled 4 × 4 so the
// edges are smooth. A colour with alpha 0 leaves the pixel clear. Painted when first drawn: a run that draws nothing
// never fills it.
std::shared_ptr<engine::Sprite> Paint(std::function<Color(float, float)> shade) {
    auto texture =
        engine::Texture::Painted(kSpritePixels, kSpritePixels, [shade = std::move(shade)](std::span<uint8_t> pixels) {
            constexpr int kSub = 4;
            for (int y = 0; y < kSpritePixels; ++y)
                for (int x = 0; x < kSpritePixels; ++x) {
                    float r = 0, g = 0, b = 0, a = 0;
                    for (int sy = 0; sy < kSub; ++sy)
                        for (int sx = 0; sx < kSub; ++sx) {
                            const float u = ((x + (sx + 0.5f) / kSub) / kSpritePixels) * 2.0f - 1.0f;
                            const float v = ((y + (sy + 0.5f) / kSub) / kSpritePixels) * 2.0f - 1.0f;
                            const Color c = shade(u, v);
                            r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                        }
                    uint8_t* p = &pixels[(static_cast<size_t>(y) * kSpritePixels + x) * 4];
                    const float inv = a > 0.0f ? 1.0f / a : 0.0f;
                    p[0] = static_cast<uint8_t>(std::lround(std::clamp(r * inv, 0.0f, 1.0f) * 255.0f));
                    p[1] = static_cast<uint8_t>(std::lround(std::clamp(g * inv, 0.0f, 1.0f) * 255.0f));
                    p[2] = static_cast<uint8_t>(std::lround(std::clamp(b * inv, 0.0f, 1.0f) * 255.0f));
                    p[3] = static_cast<uint8_t>(std::lround(a / (kSub * kSub) * 255.0f));
                }
        });
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    texture->mipmaps = false;
    texture->Apply();
    return engine::Sprite::Create(texture);
}

// A dot in `fill` with a dark outline: an opponent.
std::shared_ptr<engine::Sprite> Dot(const Color& fill) {
    return Paint([fill](float u, float v) {
        const float d = std::sqrt(u * u + v * v);
        if (d > 0.97f) return Color(0, 0, 0, 0);
        return d > 0.72f ? kOutline : fill;
    });
}

// A ring round a dot: a checkpoint or a flag point.
std::shared_ptr<engine::Sprite> Target(const Color& fill) {
    return Paint([fill](float u, float v) {
        const float d = std::sqrt(u * u + v * v);
        if (d > 0.97f) return Color(0, 0, 0, 0);
        if (d > 0.8f) return kOutline;
        if (d > 0.55f) return fill;
        if (d > 0.38f) return Color::White();
        return fill;
    });
}

// An arrowhead pointing up, notched at the back, with a dark outline: the player.
std::shared_ptr<engine::Sprite> Arrow() {
    return Paint([](float u, float v) {
        // Inside the arrowhead when below both front edges and above the notch.
        const auto inside = [](float x, float y, float grow) {
            const float edge = 0.9f - 1.9f * std::fabs(x);  // front edges meet at the tip (0, 0.9)
            const float notch = -0.45f + 0.75f * std::fabs(x);
            return y < edge + grow && y > notch - grow && y > -0.95f - grow;
        };
        if (inside(u, v, 0.0f)) return kPlayerArrow;
        if (inside(u, v, 0.14f)) return kOutline;
        return Color(0, 0, 0, 0);
    });
}

std::shared_ptr<engine::Sprite> SpriteFor(MinimapBuilder::MarkKind kind, const Color& color) {
    // One picture per kind and colour, shared by every marker that looks the same.
    static std::map<std::tuple<int, float, float, float>, std::shared_ptr<engine::Sprite>> made;
    auto& slot = made[{static_cast<int>(kind), color.r, color.g, color.b}];
    if (slot) return slot;
    switch (kind) {
        case MinimapBuilder::MarkKind::Opponent:
            slot = Dot(color);
            break;
        case MinimapBuilder::MarkKind::Checkpoint:
            slot = Target(kCheckpoint);
            break;
        case MinimapBuilder::MarkKind::FlagPickUp:
            slot = Target(kPickUp);
            break;
        case MinimapBuilder::MarkKind::FlagDrop:
            slot = Target(kDrop);
            break;
    }
    return slot;
}

engine::RectTransform& Rect(const char* name, Transform& parent, Anchor anchor, Vector2 at, Vector2 size) {
    engine::RectTransform& rect = UiFactory::CreateRect(name, parent);
    rect.Place(anchor, at, size);
    return rect;
}

engine::Image& Picture(const char* name, Transform& parent, std::shared_ptr<engine::Sprite> sprite, const Color& c) {
    engine::Image& image = UiFactory::CreateImage(name, parent, std::move(sprite), c);
    image.raycastTarget = false;
    return image;
}

engine::TextMesh& LabelLine(SceneObject& label, const char* name, float y, float size, const Color& color, bool bold) {
    SceneObject& line = label.scene()->CreateObject(name, &label.transform());
    line.transform().SetLocalPosition(Vector3(0.0f, y, 0.0f));
    engine::TextMesh& text = line.AddComponent<engine::TextMesh>();
    text.font = bold ? engine::Font::DefaultBold() : engine::Font::Default();
    text.size = size;
    text.color = color;
    text.faceCamera = true;
    text.anchor = engine::TextAnchor::LowerCenter;
    return text;
}

// The pointers lie flat, nose along +z and about one metre long, seen from the minimap camera high above. Each
// layer is drawn in both windings, so it shows however the faces are culled; a lower layer grown larger makes
// the edge round the one above it.
using PointerShape = void (*)(engine::MeshBuilder&, float grow, float y);

void Triangle(engine::MeshBuilder& b, const Vector3& p, const Vector3& q, const Vector3& r) {
    b.AddTriangle(p, q, r);
    b.AddTriangle(p, r, q);
}

// A notched arrowhead.
void ArrowHead(engine::MeshBuilder& b, float grow, float y) {
    const Vector3 tip(0, y, 0.5f * grow), right(0.42f * grow, y, -0.45f * grow);
    const Vector3 notch(0, y, -0.2f * grow), left(-0.42f * grow, y, -0.45f * grow);
    Triangle(b, tip, right, notch);
    Triangle(b, tip, notch, left);
}

// A round puck with a short nose, so its heading still shows.
void Puck(engine::MeshBuilder& b, float grow, float y) {
    constexpr int kSides = 16;
    constexpr float kRadius = 0.34f;
    const Vector3 centre(0, y, -0.1f * grow);
    for (int i = 0; i < kSides; ++i) {
        const float a0 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSides;
        const float a1 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i + 1) / kSides;
        const Vector3 p0 = centre + Vector3(std::sin(a0), 0, std::cos(a0)) * (kRadius * grow);
        const Vector3 p1 = centre + Vector3(std::sin(a1), 0, std::cos(a1)) * (kRadius * grow);
        Triangle(b, centre, p0, p1);
    }
    Triangle(b, Vector3(0, y, 0.5f * grow), Vector3(0.2f * grow, y, 0.12f * grow),
             Vector3(-0.2f * grow, y, 0.12f * grow));
}

// The player's pointer: a yellow arrowhead over a dark line and a white edge. An opponent's: a puck in its car's
// paint (the template's white fill tinted) over a dark line. Shape and edge tell them apart whatever the paint.
std::shared_ptr<engine::Mesh> PointerMesh(bool player) {
    engine::MeshBuilder b;
    const PointerShape shape = player ? ArrowHead : Puck;
    if (player) {
        b.SetColor(Color::White());
        shape(b, 1.5f, -0.2f);
    }
    b.SetColor(kOutline);
    shape(b, 1.3f, -0.1f);
    b.SetColor(player ? kPlayerArrow : kOpponentPointer);
    shape(b, 1.0f, 0.0f);
    return b.Build(player ? "PlayerPointer" : "OpponentPointer");
}

SceneObject& PointerTemplate(const char* name, bool player, float length, float height) {
    SceneObject& pointer = engine::Engine::Current().templates().CreateObject(name);
    pointer.transform().SetLocalScale(Vector3(length, 1.0f, length));
    pointer.AddComponent<engine::MeshFilter>(PointerMesh(player));
    pointer.AddComponent<engine::MeshRenderer>(engine::Material::Create("Unlit"));
    pointer.AddComponent<Trelvik::RacerPointer>().height = height;
    pointer.SetLayerRecursively(engine::LayerMask::NameToLayer("Minimap"));
    return pointer;
}

}  // namespace

Trelvik::MapCanvasController& MinimapBuilder::Build(Transform& panel) {
    // Under the pause button (and the touch screen's camera and respawn buttons) at the right edge; the
    // speedometer starts lower down even on the shortest canvas (720 units).
    engine::RectTransform& corner = Rect("Minimap", panel, Anchor::TopRight, {24, 262}, {kMapSize, kMapSize});
    // The turning part turns about its middle.
    engine::RectTransform& root = Rect("Map", corner.transform(), Anchor::Center, {0, 0}, {kMapSize, kMapSize});
    SceneObject& map = root.gameObject();

    engine::Image& face = Picture("InnerMap", root.transform(), engine::Sprite::Circle(), kFace);
    face.rectTransform()->Stretch();
    face.gameObject().AddComponent<Trelvik::InnerMap>();

    engine::RectTransform& group = Rect("MarkerGroup", root.transform(), Anchor::Stretch, {0, 0}, {0, 0});
    group.Stretch();
    group.gameObject().AddComponent<Trelvik::MarkerGroup>();
    engine::RectTransform& road = Rect("Road", group.transform(), Anchor::Stretch, {0, 0}, {0, 0});
    road.Stretch();
    Trelvik::MapTrackOutline& outline = road.gameObject().AddComponent<Trelvik::MapTrackOutline>();
    outline.color = kRoad;
    outline.lineWidth = 4.0f;
    outline.inset = kOpponentMarkSize * 0.5f;

    engine::Image& arrow = Picture("MapArrow", root.transform(), Arrow(), Color::White());
    arrow.rectTransform()->Place(Anchor::Center, {0, 0}, {kArrowWidth, kArrowHeight});
    arrow.gameObject().AddComponent<Trelvik::MapArrow>();

    Picture("Rim", root.transform(), engine::Sprite::Ring(0.05f), kRim).rectTransform()->Stretch();

    // The track map: a frame round the minimap camera's picture, shown while that camera draws.
    engine::RectTransform& spot = Rect("TrackMap", panel, Anchor::TopLeft, kTrackMapAt, {kTrackMapSize, kTrackMapSize});
    engine::TallScreenPlacement::Add(spot.gameObject(), Anchor::TopLeft, kUprightTrackMapAt);
    engine::Image& frame = Picture("TrackMapFrame", spot.transform(), engine::Sprite::RoundedRect(6), kFace);
    frame.rectTransform()->Stretch();
    engine::RawImage& picture = UiFactory::CreateRawImage("TrackMapPicture", frame.transform(), nullptr);
    picture.color = kMapGround;
    picture.raycastTarget = false;
    picture.rectTransform()->Place(Anchor::Center, {0, 0},
                                   {kTrackMapSize - 2 * kTrackMapBorder, kTrackMapSize - 2 * kTrackMapBorder});
    spot.gameObject().AddComponent<Trelvik::MinimapPicture>().frame = frame.gameObject();
    frame.gameObject().SetActive(false);

    // The controller last, so that it finds its parts when it wakes.
    Trelvik::MapCanvasController& controller = map.AddComponent<Trelvik::MapCanvasController>();
    controller.radarDistance = kRadarDistance;
    controller.maxRadarDistance = kMaxRadarDistance;
    controller.hideOutOfRadius = false;
    controller.useOpacity = true;
    controller.rotateMap = true;
    return controller;
}

Trelvik::MapMarker& MinimapBuilder::AddMarker(SceneObject& holder, MarkKind kind, const Color& color) {
    engine::Scene* scene = holder.scene();
    SceneObject& object =
        (scene ? *scene : engine::Engine::Current().scene()).CreateObject("MapMarker", &holder.transform());
    Trelvik::MapMarker& marker = object.AddComponent<Trelvik::MapMarker>();
    marker.markerSprite = SpriteFor(kind, color);
    marker.markerSize = kind == MarkKind::Opponent ? kOpponentMarkSize : kMissionMarkSize;
    return marker;
}

void MinimapBuilder::AddMissionMarkers(const TrackLayout& layout) {
    if (SceneObject* checkpoints = layout.missionCheckpoints.get())
        for (Transform* point : checkpoints->transform().children())
            AddMarker(point->gameObject(), MarkKind::Checkpoint);
    if (SceneObject* flags = layout.flagPoints.get())
        for (Transform* point : flags->transform().children()) {
            const bool drop = point->gameObject().name().rfind("Drop", 0) == 0;
            AddMarker(point->gameObject(), drop ? MarkKind::FlagDrop : MarkKind::FlagPickUp);
        }
}

SceneObject& MinimapBuilder::BuildRacerLabel() {
    engine::Scene& store = engine::Engine::Current().templates();
    SceneObject& label = store.CreateObject("RacerLabel");
    Trelvik::RacerName& name = label.AddComponent<Trelvik::RacerName>();
    name.displayMode = Trelvik::RacerName::DisplayMode::AlwaysDisplay;
    name.positionOffset = Vector3(0.0f, 1.9f, 0.0f);
    name.visibleDistance = 30.0f;
    // The lines hang under one child: the label shows or hides that one, and the label stack lifts it clear of
    // another label in the way.
    SceneObject& lines = store.CreateObject("Lines", &label.transform());
    name.racerDistance = LabelLine(lines, "Distance", 0.0f, 0.28f, Color::FromHex(0xE8ECF2), true);
    name.racerName = LabelLine(lines, "Name", 0.27f, 0.36f, Color::White(), true);
    name.racerPosition = LabelLine(lines, "Position", 0.66f, 0.42f, kPlayerArrow, true);
    return label;
}

void MinimapBuilder::SetRacerPointers(Trelvik::RaceManager& race, float mapHalfSize) {
    // Metres of the world per canvas unit of the track map.
    const float metres = 2.0f * mapHalfSize / (kTrackMapSize - 2 * kTrackMapBorder);
    // One pair per size and engine: the same track needs no new templates when it is raced again.
    static std::map<int, std::pair<engine::Ref<SceneObject>, engine::Ref<SceneObject>>> made;
    auto& pair = made[static_cast<int>(std::lround(mapHalfSize))];
    const engine::Scene* store = &engine::Engine::Current().templates();
    if (!pair.first || pair.first->scene() != store || !pair.second || pair.second->scene() != store) {
        // The player's pointer floats a little higher, so it is drawn over any opponent's.
        pair.first = PointerTemplate("PlayerPointer", true, kPlayerPointerLength * metres, kPointerHeight + 2);
        // An opponent's pointer is drawn white and takes its car's paint as it shows.
        SceneObject& opponent =
            PointerTemplate("OpponentPointer", false, kOpponentPointerLength * metres, kPointerHeight);
        opponent.GetComponent<Trelvik::RacerPointer>()->inRacerPaint = true;
        pair.second = opponent;
    }
    race.playerPointer = pair.first;
    race.opponentPointer = pair.second;
}

bool MinimapBuilder::MissionMap() {
    const std::string mode = engine::KeyValueStore::GetString(GameData::gameType);
    return mode == GameData::checkPointType || mode == GameData::flagType;
}

void MinimapBuilder::ShowOnTrackMap(engine::Scene& scene, engine::Camera& camera, int slot) {
    Trelvik::MinimapPicture* map = scene.FindObjectOfType<Trelvik::MinimapPicture>(true);
    if (!map || slot < 0 || slot >= static_cast<int>(map->cameras.size())) return;
    map->cameras[static_cast<size_t>(slot)] = camera;
    if (SceneObject* frame = map->frame.get())
        if (engine::RawImage* picture = frame->GetComponentInChildren<engine::RawImage>(true)) {
            picture->texture = camera.targetTexture;
            picture->color = Color::White();
        }
}

}  // namespace content
