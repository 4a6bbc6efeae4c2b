#pragma once
// RenderRegistry: the cameras, lights and drawables that are enabled on active objects, in the order they were
// enabled. Components add themselves when enabled and leave when disabled or destroyed, so the renderer never
// walks the scene and never sees a destroyed component.
#include <vector>

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class TextMesh;

class RenderRegistry {
public:
    static const std::vector<Camera*>& cameras() { return cameras_; }
    static const std::vector<Light*>& lights() { return lights_; }
    static const std::vector<MeshRenderer*>& meshRenderers() { return meshRenderers_; }
    static const std::vector<ParticleSystem*>& particleSystems() { return particleSystems_; }
    static const std::vector<TextMesh*>& textMeshes() { return textMeshes_; }

    static void Add(Camera* c) { AddTo(cameras_, c); }
    static void Add(Light* l) { AddTo(lights_, l); }
    static void Add(MeshRenderer* r) { AddTo(meshRenderers_, r); }
    static void Add(ParticleSystem* p) { AddTo(particleSystems_, p); }
    static void Add(TextMesh* t) { AddTo(textMeshes_, t); }
    static void Remove(Camera* c) { RemoveFrom(cameras_, c); }
    static void Remove(Light* l) { RemoveFrom(lights_, l); }
    static void Remove(MeshRenderer* r) { RemoveFrom(meshRenderers_, r); }
    static void Remove(ParticleSystem* p) { RemoveFrom(particleSystems_, p); }
    static void Remove(TextMesh* t) { RemoveFrom(textMeshes_, t); }

private:
    template <class T>
    static void AddTo(std::vector<T*>& list, T* item) {
        for (T* x : list)
            if (x == item) return;
        list.push_back(item);
    }
    template <class T>
    static void RemoveFrom(std::vector<T*>& list, T* item) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == item) {
                list.erase(list.begin() + static_cast<long>(i));
                return;
            }
    }

    static inline std::vector<Camera*> cameras_;
    static inline std::vector<Light*> lights_;
    static inline std::vector<MeshRenderer*> meshRenderers_;
    static inline std::vector<ParticleSystem*> particleSystems_;
    static inline std::vector<TextMesh*> textMeshes_;
};

}  // namespace engine
