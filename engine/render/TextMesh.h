#pragma once
// TextMesh: text standing in the world — a racer's name over the car, the speed on a dashboard. The text lies in
// its object's x-y plane (x to the right, y up) and reads correctly from behind the object looking along its
// forward axis; with faceCamera it turns to face each camera that draws it. size is the font size in metres
// (one em); the anchor says which point of the text block sits at the object's position.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextAnchor.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

class TextMesh final : public Component {
    BR_COMPONENT(TextMesh)
public:
    TextMesh();
    TextMesh(const TextMesh& other);
    ~TextMesh() override;

    Color color = Color::White();
    float size = 1.0f;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    float lineSpacing = 1.0f;
    bool faceCamera = false;
    std::shared_ptr<Font> font;

    // Every text mesh has room for this many glyphs (and bytes of text) from the start, so a label whose text
    // changes during a race (a distance, a position) lays itself out without allocating.
    static constexpr size_t kReservedGlyphs = 32;

    const std::string& text() const { return text_; }
    // Changing the text rebuilds the mesh before it is next drawn; the same text again costs nothing.
    void SetText(std::string_view text);

    // The glyph quads in the object's space (rebuilt when the text or its settings changed).
    const Mesh& mesh();
    // Size of the laid-out text block in metres.
    Vector2 textSize();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Layout {
        float size = 0, lineSpacing = 0;
        TextAnchor anchor{};
        TextAlignment alignment{};
        const Font* font = nullptr;
    };
    void Rebuild();
    void Reserve(size_t glyphs);

    std::string text_;
    Layout built_;
    bool dirty_ = true;
    Vector2 blockSize_{0, 0};
    Mesh mesh_{"TextMesh"};
    // Reused between rebuilds.
    std::vector<Vector3> positions_;
    std::vector<Vector2> uvs_;
    std::vector<uint32_t> indices_;
};

}  // namespace engine
