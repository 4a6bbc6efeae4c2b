#pragma once
// QualitySettings: the picture's quality level, 0 (fastest) .. 2 (best), and what each level draws. The renderer
// reads the preset of the current level every frame; the costly part (antialiasing, which remakes the frame
// buffers) changes at once only when asked, else at the next start. A software rasteriser draws without
// antialiasing at every level (four samples cost it about three times the frame time), so there the render
// scale carries the saving: the 3D picture is drawn smaller and stretched over the screen, the interface is
// drawn over it at full size.
//
// graphicsMemoryMB is what the graphics driver reports about its memory (set when the renderer starts); 0 when
// it does not tell, and then assumedMemoryMB stands in.
namespace engine {

class QualitySettings {
public:
    struct Preset {
        // Antialiasing samples per pixel (0: none).
        int msaaSamples;
        // How far perspective cameras see at most, metres (the best level keeps each camera's own far plane):
        // nothing beyond is drawn, and the distance fog closes in before it so the edge does not show.
        float drawDistance;
        // Small things (no half-size over smallThingSize: trees, cones, signs, wheels) are not drawn beyond this
        // many metres from a perspective camera.
        float detailDistance;
        // The 3D picture's size as a part of the screen's width and height (1: drawn at full size).
        float renderScale;
    };

    static constexpr int levelCount = 3;
    static constexpr float smallThingSize = 4.0f;
    // A device that does not tell its graphics memory is taken for a mid-range one.
    static constexpr int assumedMemoryMB = 512;

    static int GetQualityLevel() { return level_; }
    // Clamped to 0..2. With applyExpensiveChanges the antialiasing changes at once.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = false);
    static const Preset& PresetFor(int level);
    static const Preset& Current() { return PresetFor(level_); }
    // The antialiasing the frame buffers should have now (changes only when applied).
    static int AppliedMsaaSamples() { return appliedMsaa_; }

    static inline int graphicsMemoryMB = 0;
    static int GraphicsMemoryOrAssumed() { return graphicsMemoryMB > 0 ? graphicsMemoryMB : assumedMemoryMB; }

private:
    static inline int level_ = 2;
    static inline int appliedMsaa_ = -1;
};

}  // namespace engine
