#pragma once
// TrackPlan: everything a track design turns into, as plain data — where the route nodes, grid slots, gates,
// zones, pickups, camera points, barriers and scenery go, and the numbers the race scene needs. Made by
// TrackPlanner without any scene, so it can be checked on its own; TrackBuilder turns it into scene objects.
#include <vector>

#include "content/SceneryItem.h"
#include "content/TrackCentreLine.h"
#include "content/TrackDesign.h"
#include "content/TrackPlacement.h"

namespace content {

struct TrackPlan {
    TrackDesign design;
    TrackCentreLine centreLine;

    std::vector<TrackPlacement> routeNodes;      // in driving order, the first just after the finish line
    std::vector<TrackPlacement> gridSlots;       // pole position first, all behind the finish line
    TrackPlacement timeTrialStart;               // behind the grid: a flying start through the finish line
    TrackPlacement finishLine;                   // trigger volume across the road
    std::vector<TrackPlacement> lapCheckpoints;  // time checkpoints, in driving order
    std::vector<TrackPlacement> speedTraps;      // near the ends of the longest straights
    std::vector<TrackPlacement> brakeZones;      // before corners tighter than the design's radius
    std::vector<TrackPlacement> nitroPickups;
    std::vector<TrackPlacement> cameraPoints;  // cinematic camera positions beside the track
    std::vector<TrackPlacement> missionCheckpoints;
    std::vector<TrackPlacement> flagPickUps;  // flagPickUps[i] is delivered at flagDrops[i]
    std::vector<TrackPlacement> flagDrops;
    std::vector<TrackPlacement> barriersLeft;  // box sections along each side
    std::vector<TrackPlacement> barriersRight;
    std::vector<bool> kerbLeft, kerbRight;  // per centre-line sample: a kerb on that side
    std::vector<SceneryItem> scenery;

    // For the race scene.
    float initialCheckpointTime = 10;  // clock at the start of a checkpoint race
    float miniMapCameraSize = 1000;    // orthographic half-size covering the whole track
    engine::Vector3 miniCamPos{0.0f};  // above the track's middle
    int sky = 0;                       // 0 noon, 1 dusk, 2 overcast
};

}  // namespace content
