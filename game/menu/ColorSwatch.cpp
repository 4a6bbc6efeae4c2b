/*
 * Passes this swatch's paint index to the menu, or does nothing when no menu exists.
 */
#include "game/menu/ColorSwatch.h"

#include "game/menu/MenuManager.h"

namespace Trelvik {

ColorSwatch::ColorSwatch() {
    RegisterInvokable("Choose", &ColorSwatch::Choose);
}

void ColorSwatch::Choose() {
    if (MenuManager* menu = MenuManager::mee.get()) menu->SelectBodyColor(colorID);
}

}  // namespace Trelvik
