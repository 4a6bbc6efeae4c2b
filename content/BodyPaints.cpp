/*
 * Turns the paint choice stored for a vehicle into a colour and writes that colour into the
 * vehicle templates. BodyPaints holds the price list, ChosenPaint looks up a stored index in it,
 * and PaintChosen applies the result to the material and the racer details of the player
 * templates. The stored choice is an index into the list, so reordering the list changes what
 * existing choices mean.
 */
#include "content/BodyPaints.h"

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/menu/MenuManager.h"
#include "game/race/Statistics.h"
#include "game/state/GameData.h"

namespace content {

using engine::Color;

const std::vector<Trelvik::BodyColor>& BodyPaints() {
    // Three free paints (the factory's among them), five for a price.
    static const std::vector<Trelvik::BodyColor> paints = {
        {"FACTORY", Color::White(), 0},
        {"ARCTIC", Color::FromHex(0xE8ECF0), 0},
        {"GRAPHITE", Color::FromHex(0x3A3F47), 0},
        {"RACING RED", Color::FromHex(0xD01E2A), 1500},
        {"OCEAN", Color::FromHex(0x1E6FD9), 1500},
        {"LIME", Color::FromHex(0x7BD32B), 2500},
        {"SUNBURST", Color::FromHex(0xFF8A1C), 2500},
        {"GOLD", Color::FromHex(0xD9A828), 5000},
    };
    return paints;
}

Color ChosenPaint(const std::string& resourceName, const Color& factory) {
    const int chosen = Trelvik::MenuManager::StoredBodyColor(resourceName);
    const auto& paints = BodyPaints();
    // Index 0, a negative index and one past the end give factory. With the eight paints above, 3
    // gives RACING RED and 8 falls back to factory.
    return chosen > 0 && static_cast<size_t>(chosen) < paints.size() ? paints[static_cast<size_t>(chosen)].color
                                                                     : factory;
}

void PaintChosen(const VehicleTemplateBuilder::Templates& vehicles) {
    // The index i links three things: the template, its factory paint and the resource name under
    // which the choice is stored. The shorter list ends the loop.
    for (size_t i = 0; i < vehicles.players.size() && i < vehicles.playerPaints.size(); ++i) {
        const engine::SceneObject* vehicle = vehicles.players[i].get();
        const engine::Transform* body = vehicle ? vehicle->transform().Find("Body") : nullptr;
        const engine::MeshRenderer* renderer = body ? body->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
        if (!renderer || renderer->sharedMaterials.empty() || !renderer->sharedMaterials.front()) continue;
        // The three painted parts share this material, and so do the race's copies of the template.
        const Color paint = ChosenPaint(GameData::VehicleResourceName(static_cast<int>(i)), vehicles.playerPaints[i]);
        renderer->sharedMaterials.front()->color = paint;
        // The racer details keep their own copy of the colour, so it is set along with the
        // material.
        if (auto* stats = vehicle->GetComponent<Trelvik::Statistics>()) stats->racerDetails.paint = paint;
    }
}

}  // namespace content
