#pragma once
// MinimapBuilder: the race display's radar minimap and what appears on it, and the floating name labels over the
// opponents.
//
// The minimap sits at the right edge under the lap times and the pause button, clear of the speedometer and of
// the on-screen controls at any screen shape: a dark disc with the road drawn round the player, the player's
// yellow arrow in the middle (the map turns so the player always drives up), a dot in each opponent's paint and,
// in the missions, the live checkpoint (green) or the flag to fetch (orange) and its drop point (blue).
//
// Beside the position box at the top left, the track map: the picture of the minimap camera high over the track
// (the whole course in a race, the ground round the player in a mission), where every car is a pointer floating
// over it, the player's yellow and larger. Only the minimap camera sees the pointers.
#include "content/TrackLayout.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Color.h"

namespace engine {
class Camera;
}  // namespace engine

namespace Trelvik {
class MapCanvasController;
class MapMarker;
class RaceManager;
}  // namespace Trelvik

namespace content {

class MinimapBuilder {
public:
    enum class MarkKind { Opponent, Checkpoint, FlagPickUp, FlagDrop };

    static constexpr float kMapSize = 150.0f;        // canvas units across
    static constexpr float kRadarDistance = 320.0f;  // metres from the player to the rim
    static constexpr float kMaxRadarDistance = 900.0f;
    static constexpr float kTrackMapSize = 150.0f;        // canvas units across
    static constexpr float kMissionMapHalfSize = 220.0f;  // metres from the player to the missions' map edge
    static constexpr float kPointerHeight = 25.0f;        // over each racer's starting height

    // The radar minimap and the track map, as children of the race panel.
    static Trelvik::MapCanvasController& Build(engine::Transform& panel);
    // A marker on a child of `holder` (a child, so a scene without a map drops only the marker).
    static Trelvik::MapMarker& AddMarker(engine::SceneObject& holder, MarkKind kind,
                                         const engine::Color& color = engine::Color::White());
    // Markers on every mission checkpoint and flag point of the layout.
    static void AddMissionMarkers(const TrackLayout& layout);
    // The opponents' name label: a template in the engine's template store.
    static engine::SceneObject& BuildRacerLabel();
    // The pointers over the player and the opponents, sized to read on a map `mapHalfSize` metres from its middle
    // to its edge, as the race manager's templates (one per size, kept in the engine's template store).
    static void SetRacerPointers(Trelvik::RaceManager& race, float mapHalfSize);
    // Whether the race about to be built is a mission, whose track map is a close-up following the player.
    static bool MissionMap();
    // Shows what `camera` draws on the scene's track map (slot 0: the race's overview, 1: the missions' close-up).
    static void ShowOnTrackMap(engine::Scene& scene, engine::Camera& camera, int slot);
};

}  // namespace content
