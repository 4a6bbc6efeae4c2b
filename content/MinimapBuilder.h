#pragma once
// MinimapBuilder: the race display's radar minimap and what appears on it, and the floating name labels over the
// opponents.
//
// The minimap sits at the right edge under the lap times and the pause button, clear of the speedometer and of
// the on-screen controls at any screen shape: a dark disc with the road drawn round the player, the player's
// yellow arrow in the middle (the map turns so the player always drives up), a dot in each opponent's paint and,
// in the missions, the live checkpoint (green) or the flag to fetch (orange) and its drop point (blue).
#include "content/TrackLayout.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Color.h"

namespace Trelvik {
class MapCanvasController;
class MapMarker;
}  // namespace Trelvik

namespace content {

class MinimapBuilder {
public:
    enum class MarkKind { Opponent, Checkpoint, FlagPickUp, FlagDrop };

    static constexpr float kMapSize = 150.0f;        // canvas units across
    static constexpr float kRadarDistance = 320.0f;  // metres from the player to the rim
    static constexpr float kMaxRadarDistance = 900.0f;

    // The minimap, as a child of the race panel.
    static Trelvik::MapCanvasController& Build(engine::Transform& panel);
    // A marker on a child of `holder` (a child, so a scene without a map drops only the marker).
    static Trelvik::MapMarker& AddMarker(engine::SceneObject& holder, MarkKind kind,
                                         const engine::Color& color = engine::Color::White());
    // Markers on every mission checkpoint and flag point of the layout.
    static void AddMissionMarkers(const TrackLayout& layout);
    // The opponents' name label: a template in the engine's template store.
    static engine::SceneObject& BuildRacerLabel();
};

}  // namespace content
