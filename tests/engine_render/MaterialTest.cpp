// Shaders by name, translucency, and a renderer's own material copies (the ghost car must not turn the player's
// car translucent).
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

// Checks each known shader's two flags, then that an unknown name is reported and leaves a usable
// material: the constructor falls back to Standard, while SetShader returns false and keeps the
// shader it had.
TEST(MaterialTest, ShadersAreFoundByNameAndUnknownNamesAreOneError) {
    struct Case {
        const char* name;
        bool translucent;
        bool lit;
    };
    for (const Case& c :
         {Case{"Standard", false, true}, Case{"Unlit", false, false}, Case{"Transparent/Diffuse", true, true},
          Case{"Particles", true, false}, Case{"Particles/Additive", true, false}}) {
        auto s = Shader::Find(c.name);
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(Material(s).translucent(), c.translucent) << c.name;
        EXPECT_EQ(s->lit(), c.lit) << c.name;
    }
    LogCapture log;
    Material m("Legacy Shaders/Diffuse");
    EXPECT_EQ(m.shader()->name(), "Standard");
    EXPECT_FALSE(m.SetShader("Nope"));
    EXPECT_EQ(m.shader()->name(), "Standard");
    EXPECT_EQ(log.Count("Shader \"Legacy Shaders/Diffuse\" does not exist"), 1);
    EXPECT_EQ(log.Count("Shader \"Nope\" does not exist"), 1);
    // The shader is still Standard, so the render queue alone can make a material translucent.
    m.SetRenderQueue(3000);
    EXPECT_TRUE(m.translucent());
}

// Instances start with pointers to the template's materials. Asking a renderer for material() or
// materials() swaps in copies of its own, and the test changes those and looks for leaks into the
// paint, the player and the template.
TEST(MaterialTest, OwnCopiesLeaveTheSharedMaterialAndTheTemplateAlone) {
    Engine engine;
    auto paint = Material::Create("Standard", Color::FromHex(0xd02020));
    SceneObject& tmpl = engine.templates().CreateObject("Car");
    tmpl.AddComponent<MeshFilter>();
    // Kept as a reference to the template's own renderer, so its second slot can be checked at the
    // end.
    auto& r = tmpl.AddComponent<MeshRenderer>(paint);
    r.sharedMaterials.push_back(Material::Create("Standard", Color::Black()));

    SceneObject& player = Instantiate(tmpl);
    SceneObject& ghost = Instantiate(tmpl);
    MeshRenderer* pr = player.GetComponent<MeshRenderer>();
    MeshRenderer* gr = ghost.GetComponent<MeshRenderer>();
    EXPECT_EQ(pr->sharedMaterial(), paint);  // copies share until they ask for their own

    // Covers both slots, the paint and the black one; a copy made of the first slot only would let
    // the alpha change reach the template's second material.
    for (const auto& m : gr->materials()) {
        m->SetShader("Transparent/Diffuse");
        m->color.a = 0.3f;
    }
    EXPECT_NE(gr->sharedMaterial(), paint);
    // The copy starts from the shared material's values, so the ghost keeps the paint's red.
    EXPECT_EQ(gr->material().color.r, paint->color.r);
    EXPECT_TRUE(gr->material().translucent());
    EXPECT_FALSE(paint->translucent());
    EXPECT_EQ(paint->color.a, 1.0f);
    EXPECT_EQ(pr->sharedMaterial(), paint);
    // The black material is reachable only through the renderers' lists, so it is checked through
    // the template.
    EXPECT_EQ(r.sharedMaterials[1]->color.a, 1.0f);
    // A second call gives the same copy, not another.
    EXPECT_EQ(&gr->material(), &gr->material());
}
