/*
 * Checks how scene files become live objects, from plain hierarchies to template instances and
 * repeated entries, and what is reported when a file is at fault. The fixture installs the scene
 * file loader; tests write files into a throwaway assets folder, Load asks for a scene and steps
 * frames until it is done, and the outcome is read from the SceneLoad, the objects and the
 * journal. References are resolved before components wake, so a line written on waking already
 * shows them set. A load that fails must leave behind neither objects nor journal lines nor an
 * additional scene.
 */
#include "platform/engine/scene_file.h"

#include <gtest/gtest.h>

#include "platform/engine/instantiate.h"
#include "platform/engine/resources.h"
#include "platform/engine/shown_place.h"
#include "platform/engine/scene_data_fixture.h"
#include "platform/engine/scene_test_components.h"

namespace ks::testing
{
namespace
{

class SceneFileTest : public SceneDataFixture
{
protected:
    // The base set-up comes first, and the loader has to be installed before a test calls Load.
    void SetUp() override
    {
        SceneDataFixture::SetUp();
        SceneFiles::Install(engine.Scenes());
    }

    // Loads and steps until the load is done (the frame after it is asked).
    SceneLoad Load(const std::string& nameOrPath, LoadMode mode = LoadMode::Single)
    {
        // Done does not mean loaded: a failed load is done as well, so callers look at Succeeded
        // or Error. Single is the default mode; tests that need an earlier scene to stay ask for
        // Additive.
        SceneLoad load = engine.Scenes().LoadSceneAsync(nameOrPath, mode);
        Frames(2);
        EXPECT_TRUE(load.IsDone());
        return load;
    }
};

// Reference paths start at a root object of the file. Cop names Thief, who comes later, and Thief
// names Cop back, so no order of objects would let references be resolved while reading; the
// objects have to exist first. The team list also holds Cop itself, and offset gives only its y.
constexpr const char* STREET = R"({"objects": [
  {"name": "Street", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0],
   "components": [{"type": "Marker"}],
   "children": [
     {"name": "Cop", "scale": [2, 2, 2],
      "components": [{"type": "Probe", "fields": {
        "count": 4, "label": "first", "offset": {"y": 1.5},
        "partner": "Street/Thief", "other": "Street", "anchor": "Street/Thief",
        "tuning": "Loud.asset",
        "team": ["Street/Thief", "Street/Cop"]}}]},
     {"name": "Thief", "active": false,
      "components": [{"type": "Probe", "enabled": false, "fields": {"partner": "Street/Cop"}}]}
   ]}
]})";

TEST_F(SceneFileTest, BuildsTheHierarchyAndResolvesReferencesBeforeAnythingWakes)
{
    assets.Write("scenes/Street.scene", STREET);
    assets.Write("resources/Loud.asset", R"({"type": "ProbeTuning", "fields": {"Gain": 3}})");
    const SceneLoad load = Load("scenes/Street.scene");
    ASSERT_TRUE(load.Succeeded()) << load.Error();
    Scene* scene = load.GetScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->Name(), "Street");
    EXPECT_EQ(scene->Path(), "scenes/Street.scene");

    SceneObject* street = scene->FindObject("Street");
    SceneObject* cop = scene->FindObject("Cop");
    SceneObject* thief = scene->FindObject("Thief");
    ASSERT_TRUE(street && cop && thief);
    EXPECT_EQ(street->Layer(), 3);
    EXPECT_NE(street->GetComponent<Marker>(), nullptr);
    // Cop sets no position or rotation, so it stands where Street stands, and Street's turn of 90
    // degrees about y points its forward axis along +x. The tolerance allows for rounding in the
    // rotation.
    EXPECT_NEAR(glm::distance(cop->GetTransform().Position(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(cop->GetTransform().Forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(cop->GetTransform().LocalScale(), glm::vec3(2.0f));
    EXPECT_FALSE(thief->ActiveSelf());

    Probe* copProbe = cop->GetComponent<Probe>();
    Probe* thiefProbe = thief->GetComponent<Probe>();
    ASSERT_TRUE(copProbe && thiefProbe);
    EXPECT_EQ(copProbe->count, 4);
    EXPECT_EQ(copProbe->label, "first");
    EXPECT_EQ(copProbe->offset, glm::vec3(0, 1.5f, 0));
    EXPECT_FLOAT_EQ(copProbe->speed, 1.0f) << "left out, so its default";
    // The kind of field decides what a path yields: a path to Thief gives its Probe in partner and
    // its Transform in anchor, while other holds the object itself.
    EXPECT_EQ(copProbe->partner.Get(), thiefProbe);
    EXPECT_EQ(copProbe->other.Get(), street);
    EXPECT_EQ(copProbe->anchor.Get(), &thief->GetTransform());
    ASSERT_EQ(copProbe->team.size(), 2u);
    EXPECT_EQ(copProbe->team[1].Get(), copProbe);
    EXPECT_EQ(thiefProbe->partner.Get(), copProbe) << "a reference may point back";
    ASSERT_TRUE(copProbe->tuning);
    EXPECT_FLOAT_EQ(copProbe->tuning->Gain, 3.0f);
    // The field points at the store's own copy of the asset, not at one made for this scene.
    EXPECT_EQ(copProbe->tuning.Get(), Resources::Load<ProbeTuning>("Loud.asset"));
    EXPECT_FALSE(thiefProbe->Enabled());

    // The inactive thief has not woken; the cop woke with everything set.
    EXPECT_EQ(Journal(), std::vector<std::string>{"Cop.Awake count=4 partner=Thief"});
}

TEST_F(SceneFileTest, LoadsByNameAndAdditively)
{
    assets.Write("scenes/Main.scene", R"({"objects": [{"name": "Root"}]})");
    // Lies in a subfolder, yet is loaded below by its bare name, without folder or extension.
    assets.Write("scenes/levels/Level_1.scene", R"({"objects": [{"name": "Track"}]})");
    ASSERT_TRUE(Load("Main").Succeeded());
    const SceneLoad level = Load("Level_1", LoadMode::Additive);
    ASSERT_TRUE(level.Succeeded()) << level.Error();
    // Main stays loaded because the second load is additive; with the default mode it would have
    // been replaced.
    EXPECT_EQ(engine.Scenes().SceneCount(), 2u);
    EXPECT_EQ(level.GetScene()->Path(), "scenes/levels/Level_1.scene");
    EXPECT_NE(FindObject("Root"), nullptr);
    EXPECT_NE(FindObject("Track"), nullptr);
}

TEST_F(SceneFileTest, TemplateInstancesWithOverridesAndPathsIntoThem)
{
    // The template's own reference uses its own paths ("Cop/Body"); the
    // scene reaches into each instance by the instance's name.
    assets.Write("templates/Cop.template", R"({"name": "Cop", "layer": 2,
      "components": [{"type": "Probe", "fields": {"count": 1, "partner": "Cop/Body", "label": "cop"}}],
      "children": [{"name": "Body", "components": [{"type": "Probe", "fields": {"count": 9}}]}]})");
    // Cop 1 changes only its name and position, so it shows what the template gives by itself. Cop
    // 2 overrides its root, where no object is named, and its child through "object". The path
    // "Cop 1/Body" in that override is read from the scene's roots, unlike the paths written in
    // the template.
    assets.Write("scenes/Patrol.scene", R"({"objects": [
      {"template": "templates/Cop.template", "name": "Cop 1", "position": [5, 0, 0]},
      {"template": "templates/Cop.template", "name": "Cop 2",
       "overrides": [{"component": "Probe", "fields": {"count": 2}},
                     {"object": "Body", "component": "Probe", "fields": {"partner": "Cop 1/Body"}}]},
      {"name": "Watcher", "components": [{"type": "Probe", "fields": {"partner": "Cop 2/Body"}}]}
    ]})");
    const SceneLoad load = Load("scenes/Patrol.scene");
    ASSERT_TRUE(load.Succeeded()) << load.Error();
    Scene& scene = *load.GetScene();
    ASSERT_EQ(scene.RootCount(), 3u);
    SceneObject* first = scene.GetRootObjects()[0];
    SceneObject* second = scene.GetRootObjects()[1];
    EXPECT_EQ(first->Name(), "Cop 1");
    EXPECT_EQ(first->Layer(), 2) << "the template root's own value stays";
    EXPECT_EQ(first->GetTransform().Position(), glm::vec3(5, 0, 0));

    Probe* firstProbe = first->GetComponent<Probe>();
    Probe* secondProbe = second->GetComponent<Probe>();
    // Both instances have a child named Body, so a search by name could not tell them apart; each
    // is reached through its own parent.
    Probe* firstBody = first->GetTransform().GetChild(0).GetObject().GetComponent<Probe>();
    Probe* secondBody = second->GetTransform().GetChild(0).GetObject().GetComponent<Probe>();
    EXPECT_EQ(firstProbe->count, 1);
    EXPECT_EQ(secondProbe->count, 2) << "overridden";
    EXPECT_EQ(secondProbe->label, "cop") << "the rest of the template's fields stay";
    // The template says "Cop/Body", but the instance is called "Cop 1": the path still leads to
    // the child of the same instance, whatever that instance was renamed to.
    EXPECT_EQ(firstProbe->partner.Get(), firstBody) << "inside its own instance";
    EXPECT_EQ(secondProbe->partner.Get(), secondBody);
    EXPECT_EQ(secondBody->partner.Get(), firstBody) << "an override may reach another instance";
    EXPECT_EQ(FindObject("Watcher")->GetComponent<Probe>()->partner.Get(), secondBody);
}

TEST_F(SceneFileTest, AnObjectIsShownInTheFileItWasAuthoredIn)
{
    assets.Write("templates/Cop.template", R"({"name": "Cop",
      "children": [{"name": "Body", "components": [{"type": "Probe"}]}]})");
    assets.Write("scenes/Patrol.scene", R"({"objects": [
      {"name": "Street", "components": [{"type": "Probe"}],
       "children": [{"template": "templates/Cop.template", "name": "Cop 1"}]}
    ]})");
    ASSERT_TRUE(Load("scenes/Patrol.scene").Succeeded());
    SceneObject& street = *FindObject("Street");
    // Looked up now, while there is a single Body; the instance and the copy made below each bring
    // another.
    SceneObject& body = *FindObject("Body");
    std::string error;
    const Template cop = Template::Load("templates/Cop.template", error);
    ASSERT_TRUE(cop) << error;
    // Made under Street by code, without a name of its own, so it keeps the template's name Cop.
    SceneObject* made = Instantiate(cop, &street.GetTransform());
    ASSERT_NE(made, nullptr);
    SceneObject& copy = Instantiate(*FindObject("Cop 1"));
    // The path shown for a template's object starts at the root of its instance, not at the
    // scene's root: Street is left out although the instances hang below it. A copy of an instance
    // still counts as coming from the template. Made has no file behind it, so only the object
    // part is shown, without its scene's name.
    const struct
    {
        const SceneObject* object;
        std::string shown;
    } cases[] = {
        {&street, "assets/scenes/Patrol.scene: object \"Street\""},
        {&body, "assets/templates/Cop.template: object \"Cop 1/Body\""},
        {&made->GetTransform().GetChild(0).GetObject(),
         "assets/templates/Cop.template: object \"Cop/Body\""},
        {&copy.GetTransform().GetChild(0).GetObject(),
         "assets/templates/Cop.template: object \"Cop 1/Body\""},
        {&SceneObject::Create({.name = "Made", .scene = &engine.Scenes().CreateScene("Code")}),
         "object \"Made\""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ShownPlace(*c.object), c.shown);
    }
    // Asking about a component gives the place of its object with the component's type added.
    EXPECT_EQ(ShownPlace(*body.GetComponent<Probe>()),
              "assets/templates/Cop.template: object \"Cop 1/Body\": component Probe");
}

TEST_F(SceneFileTest, ARepeatedEntryIsARowOfNumberedCopiesAStepApart)
{
    // A row of plain objects, a row of template instances whose overrides
    // hold for every copy, and a row inside a template's own children.
    assets.Write("templates/Fence.template", R"({"name": "Fence",
      "children": [{"name": "Post", "position": [0, 0.5, 0], "repeat": {"count": 3, "step": [2, 0, 0]},
                    "components": [{"type": "Probe", "fields": {"count": 7}}]}]})");
    // "from" sets only the first number, not the place: the fences are called Fence 3 and Fence 4,
    // but the first still stands at the entry's own position. The override names "Post 2", so the
    // posts must have been repeated and numbered before overrides are applied.
    assets.Write("scenes/Row.scene", R"({"objects": [
      {"name": "Dash", "position": [0, 0.01, 10], "repeat": {"count": 4, "step": [0, 0, 10]},
       "components": [{"type": "Marker"}]},
      {"template": "templates/Fence.template", "name": "Fence", "position": {"x": -5},
       "repeat": {"count": 2, "step": [0, 0, 6], "from": 3},
       "overrides": [{"object": "Post 2", "component": "Probe", "fields": {"count": 8}}]},
      {"name": "Watcher", "components": [{"type": "Probe", "fields": {"partner": "Fence 4/Post 3"}}]}
    ]})");
    const SceneLoad load = Load("scenes/Row.scene");
    ASSERT_TRUE(load.Succeeded()) << load.Error();
    Scene& scene = *load.GetScene();
    // Four dashes, two fences and the watcher; the copies are roots of their own, without a parent
    // that groups them.
    ASSERT_EQ(scene.RootCount(), 7u);
    const std::vector<std::string> names = {"Dash 1", "Dash 2", "Dash 3", "Dash 4",
                                            "Fence 3", "Fence 4", "Watcher"};
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        EXPECT_EQ(scene.GetRootObjects()[i]->Name(), names[i]);
    }
    for (int i = 0; i < 4; ++i)
    {
        const SceneObject& dash = *scene.GetRootObjects()[static_cast<std::size_t>(i)];
        // Copy i stands i steps from the entry's position, so the dashes are at z 10, 20, 30 and
        // 40.
        EXPECT_EQ(dash.GetTransform().Position(), glm::vec3(0, 0.01f, 10.0f + 10.0f * static_cast<float>(i)));
        EXPECT_NE(dash.GetComponent<Marker>(), nullptr) << "every copy has the components";
    }
    for (std::size_t f = 0; f < 2; ++f)
    {
        // The four dashes come first, so the fences are roots 4 and 5.
        Transform& fence = scene.GetRootObjects()[4 + f]->GetTransform();
        EXPECT_EQ(fence.Position(), glm::vec3(-5, 0, 6.0f * static_cast<float>(f)))
            << "the keys left out of an object-form position are 0";
        ASSERT_EQ(fence.ChildCount(), 3u);
        for (std::size_t p = 0; p < 3; ++p)
        {
            const SceneObject& post = fence.GetChild(p).GetObject();
            EXPECT_EQ(post.Name(), "Post " + std::to_string(p + 1));
            // Compared in local space, because the fences stand in different places: x is 0, 2 and
            // 4 in each of them.
            EXPECT_EQ(post.GetTransform().LocalPosition(),
                      glm::vec3(2.0f * static_cast<float>(p), 0.5f, 0));
            EXPECT_EQ(post.GetComponent<Probe>()->count, p == 1 ? 8 : 7)
                << "the override reaches the second post of each copy";
        }
    }
    // Root 5 is Fence 4 and its child 2 is Post 3, counting from 0.
    EXPECT_EQ(FindObject("Watcher")->GetComponent<Probe>()->partner.Get(),
              scene.GetRootObjects()[5]->GetTransform().GetChild(2).GetObject().GetComponent<Probe>())
        << "a copy is reached by its numbered name";
}

TEST_F(SceneFileTest, BrokenFilesFailWithOneMessageAndLeaveNothingLoaded)
{
    struct Case
    {
        const char* name;
        const char* scene;  // null: the file is missing
        const char* message;
        // Written as templates/Deep.template first, when set.
        const char* deepTemplate = nullptr;
    };
    // Children nested far deeper than any stack allows once crashed loading.
    std::string deep = R"({"objects": [)";
    // The lists are never closed, but the depth check stops long before the end. Two brackets are
    // open after the 13 characters of the start, and each level adds two more in 27 characters.
    // After 127 levels 256 are open, so the next brace is one too many, at column 13 + 127 * 27 +
    // 1 = 3443.
    for (int level = 0; level < 5000; ++level)
    {
        deep += R"({"name": "A", "children": [)";
    }
    // So did a field value nested as deep, in a template as in an asset.
    const std::string deepValue =
        R"({"name": "Deep", "components": [{"type": "Probe", "fields": {"team": )" +
        std::string(50000, '[');
    // Messages go from the file to the object's path, then to the component and field. An instance
    // without a name is shown as "(template instance)". The repeat without a name also points to a
    // missing template, and the missing name is what gets reported. A fault shared by repeated
    // copies is reported for the first, "A 1". In Deep.template 69 characters and four open
    // brackets come first, so the 253rd list bracket is the 257th level, at column 322.
    const Case cases[] = {
        {"deep nesting", deep.c_str(),
         "assets/scenes/Broken.scene: does not parse: nested deeper than 256 levels at line 1, "
         "column 3443"},
        {"parse", R"({"objects": [{"name": "A",}]})",
         "assets/scenes/Broken.scene: does not parse: parse error at line 1, column 27: syntax "
         "error while parsing object key - unexpected '}'; expected string literal"},
        {"unknown component",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probes"}]}]}]})",
         "assets/scenes/Broken.scene: object \"A/B\": unknown component \"Probes\""},
        {"unknown field",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"cnt": 1}}]}]})",
         "assets/scenes/Broken.scene: object \"A\": component Probe: unknown field \"cnt\""},
        {"wrong type",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"speed": "fast"}}]}]})",
         "assets/scenes/Broken.scene: object \"A\": component Probe: field \"speed\": expected a "
         "number, got \"fast\""},
        {"out of range",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": 101}}]}]})",
         "assets/scenes/Broken.scene: object \"A\": component Probe: field \"count\": must be "
         "from 0 to 100, got 101"},
        {"unresolved reference",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"team": ["A", "A/Gone"]}}]}]})",
         "assets/scenes/Broken.scene: object \"A\": component Probe: field \"team[1]\": no object "
         "\"A/Gone\" in this file"},
        {"reference that is not a path",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"partner": 3}}]}]})",
         "assets/scenes/Broken.scene: object \"A\": component Probe: field \"partner\": expected "
         "the path of an object in this file, got 3"},
        {"reference without the component",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"partner": "B"}}]},
                         {"name": "B", "components": [{"type": "Marker"}]}]})",
         "assets/scenes/Broken.scene: object \"A\": component Probe: field \"partner\": object "
         "\"B\" has no Probe"},
        {"missing asset",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"tuning": "Quiet.asset"}}]}]})",
         "assets/scenes/Broken.scene: object \"A\": component Probe: field \"tuning\": "
         "assets/resources/Quiet.asset: no such asset"},
        {"object field", R"({"objects": [{"name": "A", "colour": 1}]})",
         "assets/scenes/Broken.scene: object \"A\": unknown field \"colour\""},
        {"layer", R"({"objects": [{"name": "A", "layer": 32}]})",
         "assets/scenes/Broken.scene: object \"A\": field \"layer\": expected a whole number from "
         "0 to 31, got 32"},
        {"missing template", R"({"objects": [{"template": "templates/Gone.template"}]})",
         "assets/scenes/Broken.scene: object \"(template instance)\": field \"template\": "
         "assets/templates/Gone.template: no such file"},
        {"repeat count",
         R"({"objects": [{"name": "A", "repeat": {"count": 0, "step": [0, 0, 1]}}]})",
         "assets/scenes/Broken.scene: object \"A\": field \"repeat.count\": expected a whole "
         "number from 1 to 1000, got 0"},
        {"repeat step",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "repeat": {"count": 2, "step": "far"}}]}]})",
         "assets/scenes/Broken.scene: object \"A/B\": field \"repeat.step\": expected a list of "
         "3 numbers, got \"far\""},
        {"repeat key", R"({"objects": [{"name": "A", "repeat": {"count": 2, "stride": 1}}]})",
         "assets/scenes/Broken.scene: object \"A\": field \"repeat\": unknown field \"stride\""},
        {"repeat without a name",
         R"({"objects": [{"template": "templates/Gone.template", "repeat": {"count": 2, "step": [1, 0, 0]}}]})",
         "assets/scenes/Broken.scene: object \"(template instance)\": field \"repeat\": a repeated "
         "object needs a name, which its copies are numbered after"},
        {"repeated copy's fault",
         R"({"objects": [{"name": "A", "repeat": {"count": 3, "step": [1, 0, 0]},
                          "components": [{"type": "Probe", "fields": {"speed": "fast"}}]}]})",
         "assets/scenes/Broken.scene: object \"A 1\": component Probe: field \"speed\": expected a "
         "number, got \"fast\""},
        {"field value nested deep in a template",
         R"({"objects": [{"name": "A", "children": [{"template": "templates/Deep.template"}]}]})",
         "assets/scenes/Broken.scene: object \"A/(template instance)\": field \"template\": "
         "assets/templates/Deep.template: does not parse: nested deeper than 256 levels at line 1, "
         "column 322",
         deepValue.c_str()},
        {"missing file", nullptr, "assets/scenes/Broken.scene: no such file"},
    };
    // Stands for what was loaded before: it must survive each failed load that follows.
    assets.Write("scenes/Kept.scene", R"({"objects": [{"name": "Kept",
        "components": [{"type": "Probe"}]}]})");
    ASSERT_TRUE(Load("scenes/Kept.scene").Succeeded());
    for (const Case& c : cases)
    {
        // Takes away the text of the case before; otherwise the missing file case would find that
        // text and report its fault.
        std::filesystem::remove(assets.Path() / "scenes/Broken.scene");
        if (c.scene != nullptr)
        {
            assets.Write("scenes/Broken.scene", c.scene);
        }
        if (c.deepTemplate != nullptr)
        {
            assets.Write("templates/Deep.template", c.deepTemplate);
        }
        // Loading Kept or an earlier case may have left lines, and the checks below compare the
        // whole journal and the whole error log.
        Journal().clear();
        log.Clear();
        // Additive, so that Kept stays and a scene left over from the failure would raise the
        // count to 2.
        const SceneLoad load = Load("scenes/Broken.scene", LoadMode::Additive);
        const std::string expected =
            std::string("Scene \"scenes/Broken.scene\" couldn't be loaded: ") + c.message;
        EXPECT_EQ(load.Error(), expected) << c.name;
        // Comparing the full list also catches a fault that is logged twice or followed by further
        // errors.
        EXPECT_EQ(log.Texts(LogChannel::Error), std::vector<std::string>{expected}) << c.name;
        EXPECT_TRUE(Journal().empty()) << c.name << ": nothing of it woke";
        EXPECT_EQ(engine.Scenes().SceneCount(), 1u) << c.name;
        EXPECT_EQ(FindObject("A", true), nullptr) << c.name;
        EXPECT_NE(FindObject("Kept"), nullptr) << c.name;
    }
}

TEST_F(SceneFileTest, ANameWithoutAFileIsNoScene)
{
    // The name has no folder or extension, so the loader looks for a file called Nowhere.scene
    // under the assets folder, and nothing was written there.
    const SceneLoad load = Load("Nowhere");
    EXPECT_EQ(load.Error(),
              "Scene \"Nowhere\" couldn't be loaded: no file \"Nowhere.scene\" under assets/");
}

TEST_F(SceneFileTest, ATemplateThatContainsItselfIsAFault)
{
    // Building this without a check would never end, since each instance asks for another one
    // inside it.
    assets.Write("templates/Loop.template",
                 R"({"name": "Loop", "children": [{"template": "templates/Loop.template"}]})");
    assets.Write("scenes/Loop.scene", R"({"objects": [{"template": "templates/Loop.template"}]})");
    const SceneLoad load = Load("scenes/Loop.scene");
    // The loop is found when the template asks for itself, not when the scene first uses it. The
    // place named is therefore the child entry inside Loop.template, and the scene appears only as
    // what could not be loaded.
    EXPECT_EQ(load.Error(),
              "Scene \"scenes/Loop.scene\" couldn't be loaded: assets/templates/Loop.template: "
              "object \"Loop/(template instance)\": field \"template\": "
              "assets/templates/Loop.template contains itself");
}

}  // namespace
}  // namespace ks::testing
