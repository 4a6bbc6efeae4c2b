#pragma once
// DashboardText: the 3D texts on a vehicle's dashboard, reached from code that also draws canvas labels (the
// canvas and the 3D text name their alignments alike, so one file cannot see both).
#include <string_view>

#include "engine/core/Object.h"

namespace engine {
class RefRemap;
class TextMesh;
}  // namespace engine

namespace Trelvik {

class DashboardText {
public:
    // Points into at the 3D text on the scene object of that name; null when there is none.
    static void Find(std::string_view objectName, engine::Ref<engine::TextMesh>& into);
    static void Write(engine::TextMesh& mesh, std::string_view text);
    static void Remap(engine::RefRemap& remap, engine::Ref<engine::TextMesh>& ref);
};

}  // namespace Trelvik
