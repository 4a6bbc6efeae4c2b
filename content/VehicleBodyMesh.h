#pragma once
// VehicleBodyMesh: the low-poly bodies of the vehicles, shaped by their look (hatch, coupe, saloon, muscle car,
// sports car, pickup, van, SUV, box truck) and sized by their body design. The lower body is lofted through a
// few cross-sections from the nose to the tail (bumper lip, bonnet, windscreen foot, deck, tail), the glasshouse
// stands on it with its windscreen, roof and rear glass; wheel arches flare over the tyres, with bumpers,
// grille, lamps, mirrors and exhaust pipes.
//
// Every mesh has two submeshes: 0, the painted parts (vertex colours are shades of white, the paint is the
// material's colour, so the garage can repaint through it and the trim stays darker in the same paint), and 1,
// the rest (glass, lamps, tyres, chrome, stripes), coloured by their vertices.
#include <memory>

#include "content/VehicleDesign.h"
#include "engine/core/MathTypes.h"
#include "engine/render/Mesh.h"

namespace content {

class VehicleBodyMesh {
public:
    static constexpr int kPainted = 0, kPlain = 1;

    // The chassis from the windscreen back: sides, deck, tail, arches, bumper, lamps, pipes, bed or cargo box.
    static std::shared_ptr<engine::Mesh> Body(const VehicleDesign& d);
    // The glasshouse and what stands on the roof.
    static std::shared_ptr<engine::Mesh> Cabin(const VehicleDesign& d);
    // The front: nose, bonnet, front arches, bumper, grille, headlights, scoop.
    static std::shared_ptr<engine::Mesh> Bonnet(const VehicleDesign& d);

    // Where the two exhaust pipes end (left, right), in the vehicle's frame: the nitro flames start there.
    static engine::Vector3 ExhaustTip(const VehicleDesign& d, bool right);
    // Height of the tail lamps above the road (the brake lights sit over them).
    static float TailLampY(const VehicleDesign& d);
};

}  // namespace content
