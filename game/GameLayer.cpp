// The game layer: racing components live in the subsystem folders beside this file.
namespace Trelvik {
const char* GameLayerName() {
    return "game";
}
}  // namespace Trelvik
