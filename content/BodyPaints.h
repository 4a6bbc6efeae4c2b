#pragma once
// BodyPaints: the paints of the garage's customise screen, and the paint each vehicle races in. The first paint
// stands for the vehicle's own factory colour; the choice is stored per vehicle (GameData::BodyColorKey).
#include <string>
#include <vector>

#include "content/VehicleTemplateBuilder.h"
#include "engine/render/Color.h"
#include "game/menu/BodyColor.h"

namespace content {

const std::vector<Trelvik::BodyColor>& BodyPaints();
// The colour a vehicle wears: its stored choice, or factory when it chose none (or one that is gone).
engine::Color ChosenPaint(const std::string& resourceName, const engine::Color& factory);
// Paints the player's vehicle templates in their chosen colours, so the race car is the one painted in the garage.
void PaintChosen(const VehicleTemplateBuilder::Templates& vehicles);

}  // namespace content
