/*
 * Checks how a mesh renderer arrives at its colours and how renderers are gathered from a
 * hierarchy. A colour can come from the shared material, from a property block laid over it for
 * one renderer, or from the renderer's own copy of the material. The tests change one of these
 * sources and then confirm that the shared material, or another renderer using it, has not
 * changed.
 */
#include "platform/rendering/mesh_renderer.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace ks
{
namespace
{

class MeshRendererTest : public testing::EngineFixture
{
protected:
    // The test framework builds a new fixture for each test, so a material changed in one test
    // does not reach the next.
    std::shared_ptr<Material> shared = std::make_shared<Material>(MaterialDesc{
        .name = "Bike", .baseColor = {0.2f, 0.3f, 0.4f, 1.0f}, .emissionColor = {0.1f, 0, 0, 1}});
};

TEST_F(MeshRendererTest, PropertyBlockOverridesOnlyTheNamedColourOfOneRenderer)
{
    auto& a = SceneObject::Create("A").AddComponent<MeshRenderer>();
    auto& b = SceneObject::Create("B").AddComponent<MeshRenderer>();
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);
    MaterialPropertyBlock block;
    block.SetColor(Material::BASE_COLOR, {1, 0, 0, 1});
    block.SetColor(Material::BASE_COLOR, {0, 1, 0, 1});  // the later value replaces the earlier
    a.SetPropertyBlock(block);

    EXPECT_EQ(a.EffectiveColor(Material::BASE_COLOR), Color(0, 1, 0, 1));
    // The block holds no emission colour, so this one falls through to the shared material.
    EXPECT_EQ(a.EffectiveColor(Material::EMISSION_COLOR), shared->EmissionColor());
    EXPECT_EQ(b.EffectiveColor(Material::BASE_COLOR), shared->BaseColor());
    EXPECT_EQ(shared->BaseColor(), Color(0.2f, 0.3f, 0.4f, 1.0f));
    MaterialPropertyBlock readBack;
    a.GetPropertyBlock(readBack);
    EXPECT_EQ(readBack.GetColor(Material::BASE_COLOR), Color(0, 1, 0, 1));
}

TEST_F(MeshRendererTest, OwnMaterialIsACopyMadeOnceThatLeavesTheSharedOneAlone)
{
    auto& renderer = SceneObject::Create("A").AddComponent<MeshRenderer>();
    renderer.SetSharedMaterial(shared);
    // Asking with OwnMaterialIfAny makes no copy. The first OwnMaterial call makes it and later
    // calls return the same one.
    EXPECT_EQ(renderer.OwnMaterialIfAny(), nullptr);
    const auto own = renderer.OwnMaterial();
    EXPECT_NE(own, shared);
    EXPECT_EQ(renderer.OwnMaterial(), own);
    // The change goes through the returned pointer and shows up in the renderer, so the renderer
    // must be drawing with this copy and not with the shared material.
    own->SetColor(Material::EMISSION_COLOR, {1, 1, 1, 1});
    EXPECT_EQ(renderer.EffectiveColor(Material::EMISSION_COLOR), Color(1, 1, 1, 1));
    EXPECT_EQ(shared->EmissionColor(), Color(0.1f, 0, 0, 1));
}

TEST_F(MeshRendererTest, UnknownColourPropertiesAreReportedByName)
{
    shared->SetColor("_Tint", {1, 1, 1, 1});
    // The set and the get each report the unknown name, hence two equal messages below. The get
    // still returns a usable value, the clear colour.
    EXPECT_EQ(shared->GetColor("_Tint"), Colors::CLEAR);
    EXPECT_EQ(log.Texts(LogChannel::Error),
              (std::vector<std::string>{"Material \"Bike\" has no colour property \"_Tint\"",
                                        "Material \"Bike\" has no colour property \"_Tint\""}));
}

TEST_F(MeshRendererTest, HierarchyListingIsDepthFirstAndSkipsInactiveUnlessAsked)
{
    SceneObject& bike = SceneObject::Create("Bike");
    SceneObject& frame = SceneObject::Create({.name = "Frame", .parent = &bike.GetTransform()});
    SceneObject& wheel = SceneObject::Create({.name = "Wheel", .parent = &frame.GetTransform()});
    SceneObject& bell =
        SceneObject::Create({.name = "Bell", .parent = &bike.GetTransform(), .active = false});
    // Bell is created last but is a direct child of Bike. Breadth-first order would put it before
    // Wheel, so the full listing below tells the two orders apart.
    for (SceneObject* o : {&bike, &frame, &wheel, &bell})
    {
        o->AddComponent<MeshRenderer>().SetSharedMaterial(shared);
    }
    auto names = [](const std::vector<MeshRenderer*>& renderers)
    {
        std::vector<std::string> out;
        for (const MeshRenderer* r : renderers)
        {
            out.push_back(r->GetObject().Name());
        }
        return out;
    };
    EXPECT_EQ(names(RenderersInHierarchy(bike)),
              (std::vector<std::string>{"Bike", "Frame", "Wheel"}));
    EXPECT_EQ(names(RenderersInHierarchy(bike, true)),
              (std::vector<std::string>{"Bike", "Frame", "Wheel", "Bell"}));

    const auto materials = OwnMaterialsInHierarchy(bike);
    ASSERT_EQ(materials.size(), 3u);
    // OwnMaterialIfAny makes nothing itself, so a match proves that the listing call made Frame's
    // copy. The materials come in the same order as the renderers, without the inactive Bell.
    EXPECT_EQ(materials[1], frame.GetComponent<MeshRenderer>()->OwnMaterialIfAny());
    for (const auto& m : materials)
    {
        EXPECT_NE(m, shared);
    }
}

}  // namespace
}  // namespace ks
