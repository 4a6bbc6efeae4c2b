// The internal-edge data of every static mesh of each shipped track (road, ground, barriers), made two ways:
//   box_ms    Bullet's own pass over the whole mesh, every query answered by a box query of the column grid (as
//             the game once did at load), and
//   edges_ms  triangle by triangle (GridTriangleMeshShape::EnsureEdgeInfo, as the game does on the first contact
//             with each), here for every triangle, last to first; a race makes only those its cars touch;
// identical is 1 when both give every triangle the same flags and edge angles, bit for bit (the cars then ride
// the same seams and a seeded race gives the same report).
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "RaceBenchScene.h"
#include "engine/physics/GridTriangleMeshShape.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"

namespace {

using Clock = std::chrono::steady_clock;

struct MeshData {
    std::vector<btVector3> vertices;
    std::vector<int> indices;
};

// Both maps hold the same triangles with the same bits.
bool SameInfo(const btTriangleInfoMap& a, const btTriangleInfoMap& b) {
    if (a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i) {
        const btTriangleInfo* x = a.getAtIndex(i);
        const btTriangleInfo* y = b.find(a.getKeyAtIndex(i));
        if (!x || !y || x->m_flags != y->m_flags) return false;
        const float xs[] = {x->m_edgeV0V1Angle, x->m_edgeV1V2Angle, x->m_edgeV2V0Angle};
        const float ys[] = {y->m_edgeV0V1Angle, y->m_edgeV1V2Angle, y->m_edgeV2V0Angle};
        if (std::memcmp(xs, ys, sizeof xs) != 0) return false;
    }
    return true;
}

void BM_InternalEdgeInfo(benchmark::State& state, const std::string& track) {
    std::vector<MeshData> meshes;
    {
        racebench::RaceEngine race(1);
        if (!race.Load(track, 1)) {
            state.SkipWithError("the track did not load");
            return;
        }
        // Every static triangle mesh of the scene, in its own frame, as its collider hands it to Bullet.
        for (const engine::MeshCollider* m : engine::FindObjectsOfType<engine::MeshCollider>()) {
            if (m->GetComponentInParent<engine::RigidBody>() || m->indices().empty()) continue;
            MeshData d;
            for (const engine::Vector3& v : m->vertices()) d.vertices.emplace_back(v.x, v.y, v.z);
            d.indices = m->indices();
            meshes.push_back(std::move(d));
        }
    }
    double boxMs = 0, edgesMs = 0;
    bool identical = true;
    size_t triangles = 0;
    for (auto _ : state) {
        for (MeshData& m : meshes) {
            btTriangleIndexVertexArray array(static_cast<int>(m.indices.size() / 3), m.indices.data(),
                                             static_cast<int>(3 * sizeof(int)), static_cast<int>(m.vertices.size()),
                                             m.vertices.front().m_floats, static_cast<int>(sizeof(btVector3)));
            engine::GridTriangleMeshShape byBox(&array, m.vertices, m.indices);
            engine::GridTriangleMeshShape byEdges(&array, m.vertices, m.indices);
            btTriangleInfoMap boxInfo;
            engine::EdgeInfoMap edgeInfo;
            const auto t0 = Clock::now();
            btGenerateInternalEdgeInfo(&byBox, &boxInfo);
            const auto t1 = Clock::now();
            byEdges.UseEdgeInfo(&edgeInfo);
            for (int t = static_cast<int>(m.indices.size() / 3) - 1; t >= 0; --t) byEdges.EnsureEdgeInfo(t);
            const auto t2 = Clock::now();
            boxMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
            edgesMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
            identical &= SameInfo(boxInfo, edgeInfo);
            triangles += m.indices.size() / 3;
        }
    }
    state.counters["box_ms"] = boxMs;
    state.counters["edges_ms"] = edgesMs;
    state.counters["identical"] = identical ? 1 : 0;
    std::printf("edges %-22s %7zu triangles: whole mesh %7.1f ms, one by one %6.1f ms, %s\n", track.c_str(), triangles,
                boxMs, edgesMs, identical ? "identical" : "DIFFERENT");
}

const bool registered = [] {
    for (const std::string& track : racebench::Tracks())
        benchmark::RegisterBenchmark(("BM_InternalEdgeInfo/" + track).c_str(), BM_InternalEdgeInfo, track)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
