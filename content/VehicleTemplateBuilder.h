#pragma once
// VehicleTemplateBuilder: turns the vehicle table into object templates in the engine's template store, one per
// vehicle, ready for the race manager to copy onto the grid.
//
// A template (root at ground level, facing +z):
//   <name>            tag "Player" or "Opponent"; RigidBody, Car_Controller (every tuning value of the design),
//                     and with racer parts on, Statistics and the driver (PlayerControl or OpponentControl)
//     Body, Cabin, Bonnet   the meshes, painted parts in the vehicle's paint material (its first material, shared
//                     by the three; glass, lamps and trim in the second); Body and Cabin carry the box colliders
//     PlayerCollider  trigger box around the body, tag "PlayerCollider" (opponents: "OpponentCollider", "Opponent")
//     FL FR RL RR     WheelCollider, Wheels and the skid sound, at the top of each wheel's travel
//     WheelMeshes/FL_Mesh ...  the visible tyres and rims the controller lines up with the colliders (first
//                     material: the rims)
//     BrakeLights     glowing lamps, shown while braking;  Nitro  the two exhaust flames
//     EngineSound, NitroSound   the two loops;  SteeringWheel  in the cockpit
//     CameraMount_Bonnet, CameraMount_Cockpit   fixed camera points
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/VehicleDesign.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"

namespace content {

class VehicleTemplateBuilder {
public:
    struct Options {
        // Statistics and the driver component: what makes the vehicle a racer. Off for a bare vehicle driven by
        // hand (the drive test, the vehicle tests).
        bool racerParts = true;
    };
    struct Templates {
        std::vector<engine::Ref<engine::SceneObject>> players;  // garage order
        std::vector<engine::Color> playerPaints;                // each player vehicle's factory paint
        std::vector<engine::Ref<engine::SceneObject>> opponents;
    };

    // A vehicle to look at (the garage's showroom): the body, wheels and lamps of the design under parent, in
    // parent's scene, with the chassis and cabin colliders (a pointer can grab it) and nothing that drives.
    struct Model {
        engine::SceneObject& root;
        std::shared_ptr<engine::Material> paint;
        std::shared_ptr<engine::Material> rims;
    };
    static Model BuildModel(const VehicleDesign& design, engine::Transform& parent);

    // The nitro flames at the ends of the exhaust pipes, in a group "Nitro" under root: particle systems that
    // burn only when told (emission off).
    static engine::SceneObject& AddNitroFlames(const VehicleDesign& design, engine::SceneObject& root);

    // One template in the current engine's template store.
    static engine::SceneObject& Build(const VehicleDesign& design, bool player, const Options& options);
    static Templates BuildAll(const VehicleTable& table, const Options& options);
    // Reads the vehicle table and builds every template. A malformed file logs its one error line and gives
    // nullopt: the caller stops there.
    static std::optional<Templates> LoadAndBuild(const std::string& path, const Options& options);

    // "TyreSmoke": the grey puff a slipping tyre throws up, as a particle-system template for surface lists.
    static engine::SceneObject& BuildTyreSmoke();
    // Black with vertex alpha, for the skid-mark mesh.
    static std::shared_ptr<engine::Material> SkidmarkMaterial();
};

}  // namespace content
