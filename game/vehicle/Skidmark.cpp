/*
 * Turns wheel contact points into quads of one mesh. A section, its quad and the index handed back
 * to the caller share one slot number: AddSkidMark fills the slot at markIndex,
 * UpdateSkidmarksMesh rewrites that slot's vertices and indices, and LateUpdate uploads the arrays
 * if the updated flag was raised. Start, AddSkidMark and ClearSkidmarks all go through EnsureSetUp
 * first, so a wheel may lay a mark before Start has run.
 */
#include "game/vehicle/Skidmark.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Vec.h"
#include "engine/render/Bounds.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace Trelvik {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

void Skidmark::Start() {
    EnsureSetUp();
}

// Only the filter reference needs remapping; the mesh is not carried over, because a copy builds
// its own in EnsureSetUp.
void Skidmark::RemapRefs(engine::RefRemap& remap) {
    remap(meshFilter_);
}

void Skidmark::EnsureSetUp() {
    // Compares addresses instead of keeping a flag: a copied component brings along the original's
    // pointer, which does not match its own address, so it falls through and replaces the ring,
    // the arrays and the shared mesh pointer. A plain bool would be copied as true and leave both
    // drawing into one mesh.
    if (setUpBy_ == this) return;
    setUpBy_ = this;
    skidmarks.assign(MAX_MARKS, MarkSection{});

    engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = &gameObject().AddComponent<engine::MeshFilter>();
    engine::MeshRenderer* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = &gameObject().AddComponent<engine::MeshRenderer>();
    meshFilter_ = filter;

    marksMesh = std::make_shared<engine::Mesh>("Skidmarks");
    marksMesh->MarkDynamic();
    marksMesh->Reserve(kVertexCount, kIndexCount);  // the first skid of the race allocates nothing
    filter->mesh = marksMesh;
    haveSetBounds = false;
    updated = false;

    vertices.assign(kVertexCount, Vector3(0.0f));
    normals.assign(kVertexCount, Vector3(0.0f));
    tangents.assign(kVertexCount, Vector4(0.0f));
    colors.assign(kVertexCount, engine::Color::Clear());
    uvs.assign(kVertexCount, Vector2(0.0f));
    triangles.assign(kIndexCount, 0u);

    renderer->castShadows = false;
    renderer->receiveShadows = false;
    if (skidmarksMaterial) renderer->SetSharedMaterial(skidmarksMaterial);
}

int Skidmark::AddSkidMark(const Vector3& pos, const Vector3& normal, float intensity, int lastIndex) {
    EnsureSetUp();
    // Values above 1 are capped, so the byte conversion below cannot overflow. A negative value
    // ends the call before any slot is used, while exactly 0 still takes a slot and lays a fully
    // transparent section.
    if (intensity > 1.0f)
        intensity = 1.0f;
    else if (intensity < 0.0f)
        return -1;
    if (lastIndex < -1 || lastIndex >= MAX_MARKS) lastIndex = -1;  // not a slot of this ring: start afresh

    // Too close to the strip's last section: keep extending from that one.
    if (lastIndex != -1 && engine::Vec::SqrMagnitude(pos - skidmarks[lastIndex].Pos) < MIN_SQR_DISTANCE)
        return lastIndex;

    MarkSection& cur = skidmarks[markIndex];
    cur.Pos = pos + normal * GROUND_OFFSET;
    cur.Normal = normal;
    // The cast drops the fraction: 0.5 gives 127.5 and is stored as 127.
    cur.Intensity = static_cast<uint8_t>(intensity * 255.0f);
    cur.LastIndex = lastIndex;

    if (lastIndex != -1) {
        MarkSection& last = skidmarks[lastIndex];
        const Vector3 dir = cur.Pos - last.Pos;
        // The cross product gives the sideways direction on the ground. Driving along +z on flat
        // ground with normal +y yields (-1, 0, 0), so Posl lies 0.175 to the -x side of the centre
        // and Posr 0.175 to the +x side, 0.35 apart.
        const Vector3 across = engine::Vec::Normalized(engine::Vec::Cross(dir, normal));
        const Vector3 half = across * (MARK_WIDTH * 0.5f);
        cur.Posl = cur.Pos + half;
        cur.Posr = cur.Pos - half;
        cur.Tangent = Vector4(across, 1.0f);
        // A strip's first section only learns its direction now: it takes the edges of the second one, so the
        // first quad has no length and the strip becomes visible from its third section on.
        if (last.LastIndex == -1) {
            last.Tangent = cur.Tangent;
            last.Posl = cur.Pos + half;
            last.Posr = cur.Pos - half;
        }
    }

    UpdateSkidmarksMesh(markIndex);
    const int written = markIndex;
    // The slot number is saved before this step because the caller needs the slot just written,
    // not the next one. After slot 1023 the index returns to 0.
    markIndex = (markIndex + 1) % MAX_MARKS;
    return written;
}

void Skidmark::UpdateSkidmarksMesh(int slot) {
    const MarkSection& cur = skidmarks[slot];
    if (cur.LastIndex == -1) {
        // A new strip starts in a recycled slot: the quad the slot drew before goes with it.
        CollapseQuad(slot);
        return;
    }
    const MarkSection& last = skidmarks[cur.LastIndex];
    // Slot numbers map straight to array ranges: slot 3 owns vertices 12 to 15 and indices 18 to
    // 23. The previous section's data is copied in, not shared, so this quad stays intact when
    // that section's slot is reused.
    const size_t v = static_cast<size_t>(slot) * 4;
    vertices[v + 0] = last.Posl;
    vertices[v + 1] = last.Posr;
    vertices[v + 2] = cur.Posl;
    vertices[v + 3] = cur.Posr;
    normals[v + 0] = last.Normal;
    normals[v + 1] = last.Normal;
    normals[v + 2] = cur.Normal;
    normals[v + 3] = cur.Normal;
    tangents[v + 0] = last.Tangent;
    tangents[v + 1] = last.Tangent;
    tangents[v + 2] = cur.Tangent;
    tangents[v + 3] = cur.Tangent;
    const engine::Color lastColor(0.0f, 0.0f, 0.0f, last.Intensity / 255.0f);
    const engine::Color curColor(0.0f, 0.0f, 0.0f, cur.Intensity / 255.0f);
    colors[v + 0] = lastColor;
    colors[v + 1] = lastColor;
    colors[v + 2] = curColor;
    colors[v + 3] = curColor;
    uvs[v + 0] = Vector2(0.0f, 0.0f);
    uvs[v + 1] = Vector2(1.0f, 0.0f);
    uvs[v + 2] = Vector2(0.0f, 1.0f);
    uvs[v + 3] = Vector2(1.0f, 1.0f);
    const size_t t = static_cast<size_t>(slot) * 6;
    const uint32_t base = static_cast<uint32_t>(v);
    // Both triangles wind the same way, so they face the same side: slot 3 gets 12, 14, 13 and 14,
    // 15, 13.
    triangles[t + 0] = base;
    triangles[t + 1] = base + 2;
    triangles[t + 2] = base + 1;
    triangles[t + 3] = base + 2;
    triangles[t + 4] = base + 3;
    triangles[t + 5] = base + 1;
    updated = true;
}

void Skidmark::CollapseQuad(int slot) {
    const size_t t = static_cast<size_t>(slot) * 6;
    // Six zero indices mean the slot draws nothing, and then no upload is requested. A live quad
    // never looks like that, not even in slot 0, whose indices are 0, 2, 1, 2, 3, 1.
    if (std::all_of(triangles.begin() + static_cast<long>(t), triangles.begin() + static_cast<long>(t + 6),
                    [](uint32_t i) { return i == 0; }))
        return;
    std::fill(triangles.begin() + static_cast<long>(t), triangles.begin() + static_cast<long>(t + 6), 0u);
    updated = true;
}

void Skidmark::LateUpdate() {
    if (!updated || !marksMesh) return;
    updated = false;
    if (!haveSetBounds) {
        // The marks are spread over the whole track: never cull them.
        marksMesh->SetBounds(engine::Bounds(Vector3(0.0f), Vector3(10000.0f)));
        haveSetBounds = true;
    }
    marksMesh->SetVertices(vertices);
    marksMesh->SetNormals(normals);
    marksMesh->SetTangents(tangents);
    marksMesh->SetColors(colors);
    marksMesh->SetUVs(uvs);
    marksMesh->SetTriangles(triangles);
    if (engine::MeshFilter* filter = meshFilter_.get()) filter->mesh = marksMesh;
}

void Skidmark::ClearSkidmarks() {
    EnsureSetUp();
    marksMesh->Clear();
    // The arrays are wiped along with the mesh; otherwise the next upload would bring the old
    // quads back.
    std::fill(vertices.begin(), vertices.end(), Vector3(0.0f));
    std::fill(normals.begin(), normals.end(), Vector3(0.0f));
    std::fill(tangents.begin(), tangents.end(), Vector4(0.0f));
    std::fill(colors.begin(), colors.end(), engine::Color::Clear());
    std::fill(uvs.begin(), uvs.end(), Vector2(0.0f));
    std::fill(triangles.begin(), triangles.end(), 0u);
}

}  // namespace Trelvik
