/*
 * Checks that a list of colours on a model's root reaches its child renderers by material name.
 * The fixture writes a car template to an asset folder and loads it; tests instantiate that or
 * templates of their own, then compare the colours the renderers end up with. They cover colours
 * applied on instantiation, changed afterwards, taken from another part, and refused because of a
 * bad field.
 */
#include "platform/rendering/material_colors.h"

#include <gtest/gtest.h>

#include "platform/engine/instantiate.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/template.h"
#include "platform/rendering/mesh_renderer.h"
#include "support/asset_folder.h"
#include "support/engine_fixture.h"

namespace ks
{
namespace
{

// A car of three parts: two painted, one glass; the root paints it blue.
constexpr const char* CAR = R"({"name": "Car",
 "components": [{"type": "MaterialColors", "fields": {"colors": [
   {"material": "Paint", "color": [0, 0, 1, 1]},
   {"material": "Lamp", "color": [1, 1, 0.8, 1], "emission": [1, 0.9, 0.5, 1]}]}}],
 "children": [
   {"name": "Body", "components": [{"type": "MeshRenderer", "fields": {"material": {"name": "Paint", "baseColor": [1, 0, 0, 1]}}}]},
   {"name": "Cabin", "active": false, "components": [{"type": "MeshRenderer", "fields": {"material": {"name": "Paint", "baseColor": [1, 0, 0, 1]}}}]},
   {"name": "Glass", "components": [{"type": "MeshRenderer", "fields": {"material": {"name": "Glass", "baseColor": [0.5, 0.7, 0.9, 1]}}}]},
   {"name": "Lamp", "components": [{"type": "MeshRenderer", "fields": {"material": {"name": "Lamp", "baseColor": [1, 1, 1, 1]}}}]}
 ]})";

class MaterialColorsTest : public testing::EngineFixture
{
protected:
    void SetUp() override
    {
        // The file must exist and the root must be set before Load, which is given a path relative
        // to that root. A failed assertion here keeps the test body from running.
        assets.Write("templates/Car.template", CAR);
        Resources::SetRoot(assets.Path());
        std::string error;
        car = Template::Load("templates/Car.template", error);
        ASSERT_TRUE(car) << error;
    }

    static SceneObject& Part(SceneObject& root, std::string_view child)
    {
        Transform* found = root.GetTransform().FindChild(child);
        EXPECT_NE(found, nullptr) << child;
        return found->GetObject();
    }
    static MeshRenderer& RendererOf(SceneObject& root, std::string_view child)
    {
        return *Part(root, child).GetComponent<MeshRenderer>();
    }
    // Reads the colour in effect, not the authored one: Body is authored red but reads blue once
    // the root's Paint entry applies.
    static Color BaseOf(SceneObject& root, std::string_view child)
    {
        return RendererOf(root, child).EffectiveColor(Material::BASE_COLOR);
    }

    // The resource root stays on this folder, so a test can write further templates and scenes
    // after SetUp and load them by relative path.
    testing::AssetFolder assets;
    Template car;
};

TEST_F(MaterialColorsTest, PaintsEveryPartOfANameAndLeavesTheOthers)
{
    SceneObject* made = Instantiate(car);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(BaseOf(*made, "Body"), Color(0, 0, 1, 1));
    // No entry names Glass, so it keeps its authored colour.
    EXPECT_EQ(BaseOf(*made, "Glass"), Color(0.5f, 0.7f, 0.9f, 1));
    EXPECT_EQ(RendererOf(*made, "Lamp").EffectiveColor(Material::EMISSION_COLOR),
              Color(1, 0.9f, 0.5f, 1));
    // A part that wakes later still comes up in the listed colour.
    Part(*made, "Cabin").SetActive(true);
    // Cabin is authored red and inactive, so blue here shows that the entry also reached a part
    // that was asleep at instantiation.
    EXPECT_EQ(BaseOf(*made, "Cabin"), Color(0, 0, 1, 1));
    EXPECT_TRUE(log.Texts(LogChannel::Error).empty());
}

TEST_F(MaterialColorsTest, SetRecoloursAWokenModelAndOwnInstancesAndIsReadBack)
{
    SceneObject* made = Instantiate(car);
    ASSERT_NE(made, nullptr);
    auto* colors = made->GetComponent<MaterialColors>();
    // A flash tween's own instance must take the new paint too.
    RendererOf(*made, "Body").OwnMaterial();
    // Must follow OwnMaterial, so that Body already holds its own instance when the colour
    // changes.
    colors->Set("Paint", {0, 1, 0, 1});
    EXPECT_EQ(BaseOf(*made, "Body"), Color(0, 1, 0, 1));
    EXPECT_EQ(BaseOf(*made, "Cabin"), Color(0, 1, 0, 1));  // inactive, woken later
    Part(*made, "Cabin").SetActive(true);
    EXPECT_EQ(BaseOf(*made, "Cabin"), Color(0, 1, 0, 1));
    // Glass is not in the authored list, so this Set adds an entry, whereas the one for Paint
    // replaced an existing one.
    colors->Set("Glass", {0, 0, 0, 1});
    EXPECT_EQ(BaseOf(*made, "Glass"), Color(0, 0, 0, 1));
    EXPECT_EQ(colors->Get("Paint"), Color(0, 1, 0, 1));
    EXPECT_EQ(colors->Get("Chrome"), std::nullopt);
    // Paint, Lamp and Glass: setting Paint again made no duplicate, and asking for Chrome added
    // nothing.
    EXPECT_EQ(colors->colors.size(), 3u);
}

// A level recolours the one part it knows ("Body"); the rest follows it.
TEST_F(MaterialColorsTest, AnEntryFromAPartTakesThatPartsAuthoredColour)
{
    // The entry gives a source part instead of a colour. Its path starts with the template's root
    // name, Van, and must still resolve when the scene names the instance Blue Van.
    assets.Write("templates/Van.template", R"({"name": "Van",
 "components": [{"type": "MaterialColors", "fields": {"colors": [{"material": "Paint", "from": "Van/Body"}]}}],
 "children": [
   {"name": "Body", "components": [{"type": "MeshRenderer", "fields": {"material": {"name": "Paint", "baseColor": [1, 1, 1, 1]}}}]},
   {"name": "Cab", "components": [{"type": "MeshRenderer", "fields": {"material": {"name": "Paint", "baseColor": [1, 1, 1, 1]}}}]}]})");
    assets.Write("scenes/Street.scene",
                 R"({"objects": [{"template": "templates/Van.template", "name": "Blue Van",
 "overrides": [{"object": "Body", "component": "MeshRenderer", "fields": {"material": {"name": "Paint", "baseColor": [0, 0, 1, 1]}}}]}]})");
    // Installed before the load is requested, since the scene comes from a file.
    SceneFiles::Install(engine.Scenes());
    SceneLoad load = engine.Scenes().LoadSceneAsync("scenes/Street.scene", LoadMode::Single);
    // The load is asynchronous, so frames have to run before its result is checked.
    Frames(3);
    ASSERT_TRUE(load.Succeeded()) << load.Error();
    SceneObject* van = FindObject("Blue Van");
    ASSERT_NE(van, nullptr);
    EXPECT_EQ(BaseOf(*van, "Body"), Color(0, 0, 1, 1));
    // Cab is authored white and the scene overrides only Body, so its blue can come only through
    // the entry's source part.
    EXPECT_EQ(BaseOf(*van, "Cab"), Color(0, 0, 1, 1));
}

TEST_F(MaterialColorsTest, AFaultyEntryIsNamedWithItsField)
{
    assets.Write(
        "templates/Bad.template",
        R"({"name": "Bad", "components": [{"type": "MaterialColors", "fields": {"colors": [{"material": "Paint", "colour": [1, 0, 0]}]}}]})");
    std::string error;
    // Loading accepts the misspelt field; the fault surfaces at Instantiate, which returns null
    // and logs it.
    const Template bad = Template::Load("templates/Bad.template", error);
    ASSERT_TRUE(bad) << error;
    EXPECT_EQ(Instantiate(bad), nullptr);
    // Stops the test unless there is exactly one error, which also guards the index [0] below.
    ASSERT_EQ(log.Texts(LogChannel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogChannel::Error)[0].find("unknown field \"colour\""), std::string::npos)
        << log.Texts(LogChannel::Error)[0];
}

}  // namespace
}  // namespace ks
