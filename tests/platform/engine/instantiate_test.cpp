/*
 * Checks copying of object trees, both from template files and from live objects. References that
 * point inside the copied tree must lead to the copy's own objects, while those pointing outside
 * stay as they are. The same holds for the targets of event lists. Probes journal their Awake with
 * the field values seen at that moment, which shows that waking comes after the tree is built and
 * filled; a template that cannot be built must leave no objects and no Awake calls.
 */
#include "platform/engine/instantiate.h"

#include <gtest/gtest.h>

#include "platform/engine/scene_data_fixture.h"
#include "platform/engine/scene_test_components.h"

namespace ks::testing
{
namespace
{

class InstantiateTest : public SceneDataFixture
{
protected:
    // A failed load is recorded as a test failure but does not stop the test; the empty template
    // is still returned.
    Template LoadTemplate(const char* path)
    {
        std::string error;
        Template loaded = Template::Load(path, error);
        EXPECT_TRUE(loaded) << error;
        return loaded;
    }
};

// Guard and Dog refer to each other, so neither can be fully resolved before both exist. Paths
// start at the template's root, and the field's type decides what a path yields: "Guard/Dog" gives
// a Probe for partner and the object itself for other.
constexpr const char* GUARD = R"({"name": "Guard", "position": [0, 0, 7],
  "components": [{"type": "Probe", "fields": {"count": 3, "partner": "Guard/Dog", "other": "Guard/Dog",
     "onPoke": [{"target": "Guard/Dog", "component": "Probe", "operation": "Poke"}]}}],
  "children": [{"name": "Dog", "components": [{"type": "Probe", "fields": {"partner": "Guard"}}]}]})";

TEST_F(InstantiateTest, EachTemplateCopyRefersToItsOwnObjects)
{
    assets.Write("templates/Guard.template", GUARD);
    const Template guard = LoadTemplate("templates/Guard.template");
    SceneObject& yard = SceneObject::Create("Yard");
    yard.GetTransform().SetPosition({10, 0, 0});

    // With only a parent, the authored position stays local: (0, 0, 7) under a yard at (10, 0, 0)
    // ends up at (10, 0, 7).
    SceneObject* first = Instantiate(guard, &yard.GetTransform());
    // A given pose replaces the authored one. Half a turn about the vertical axis makes forward
    // point to (0, 0, -1).
    SceneObject* second = Instantiate(guard, {1, 2, 3}, FromEuler({0, 180, 0}));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetTransform().Parent(), &yard.GetTransform());
    EXPECT_NEAR(glm::distance(first->GetTransform().Position(), glm::vec3(10, 0, 7)), 0.0f, 1e-5f)
        << "the authored local pose, under the parent";
    EXPECT_NEAR(glm::distance(second->GetTransform().Position(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(second->GetTransform().Forward(), glm::vec3(0, 0, -1)), 0.0f, 1e-5f);

    for (SceneObject* copy : {first, second})
    {
        // With two copies alive, a reference into the wrong one would still be non-null, so
        // identities are compared within each copy.
        Probe* guardProbe = copy->GetComponent<Probe>();
        SceneObject& dog = copy->GetTransform().GetChild(0).GetObject();
        EXPECT_EQ(guardProbe->partner.Get(), dog.GetComponent<Probe>());
        EXPECT_EQ(guardProbe->other.Get(), &dog);
        EXPECT_EQ(dog.GetComponent<Probe>()->partner.Get(), guardProbe);
    }
    // Awake after the whole copy was built, with its fields already set.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{
                  "Guard.Awake count=3 partner=Dog", "Dog.Awake count=0 partner=Guard",
                  "Guard.Awake count=3 partner=Dog", "Dog.Awake count=0 partner=Guard"}));
}

// Builds a live tree whose references point inside, outside and at itself, copies it through one
// of its components and checks where each reference ends up.
TEST_F(InstantiateTest, ACopyOfALiveObjectRemapsInsideAndKeepsOutside)
{
    SceneObject& outsider = SceneObject::Create("Outsider");
    Probe& watcher = outsider.AddComponent<Probe>();
    SceneObject& cop = SceneObject::Create({.name = "Cop", .layer = 4, .localPosition = {3, 0, 0}});
    // The hat is inactive, so its probe does not wake, neither here nor in the copy; that state
    // must be carried over.
    SceneObject& hat =
        SceneObject::Create({.name = "Hat", .parent = &cop.GetTransform(), .active = false});
    Probe& copProbe = cop.AddComponent<Probe>();
    Probe& hatProbe = hat.AddComponent<Probe>();
    // This component cannot be copied. It must cost one logged error and not the whole copy.
    cop.AddComponent<Unlisted>();
    copProbe.count = 8;
    copProbe.label = "original";
    copProbe.partner = &hatProbe;
    copProbe.anchor = &hat.GetTransform();
    copProbe.other = &outsider;
    // One member is outside the tree and the other is the probe itself, so a single list has to
    // keep one entry and remap the other.
    copProbe.team = {&watcher, &copProbe};
    copProbe.onPoke.Add([] { Journal().push_back("code call"); });
    hatProbe.partner = &watcher;
    hatProbe.SetEnabled(false);
    // Removes what the setup recorded, so the counts below belong to the copy alone.
    Journal().clear();
    log.Clear();

    // Passing a component copies its whole object with the children, and returns the matching
    // component of the copy.
    Probe* copied = Instantiate(copProbe);
    ASSERT_NE(copied, nullptr);
    SceneObject& twin = copied->GetObject();
    ASSERT_NE(&twin, &cop);
    EXPECT_EQ(twin.Name(), "Cop");
    EXPECT_EQ(twin.Layer(), 4);
    EXPECT_EQ(twin.GetTransform().Position(), glm::vec3(3, 0, 0));
    ASSERT_EQ(twin.GetTransform().ChildCount(), 1u);
    SceneObject& twinHat = twin.GetTransform().GetChild(0).GetObject();
    EXPECT_FALSE(twinHat.ActiveSelf());
    Probe* twinHatProbe = twinHat.GetComponent<Probe>();
    ASSERT_NE(twinHatProbe, nullptr);
    EXPECT_FALSE(twinHatProbe->Enabled());

    EXPECT_EQ(copied->count, 8);
    EXPECT_EQ(copied->label, "original");
    EXPECT_EQ(copied->partner.Get(), twinHatProbe) << "inside: to the copy";
    EXPECT_EQ(copied->anchor.Get(), &twinHat.GetTransform());
    EXPECT_EQ(copied->other.Get(), &outsider) << "outside: unchanged";
    ASSERT_EQ(copied->team.size(), 2u);
    EXPECT_EQ(copied->team[0].Get(), &watcher);
    EXPECT_EQ(copied->team[1].Get(), copied);
    EXPECT_EQ(twinHatProbe->partner.Get(), &watcher);
    EXPECT_EQ(copProbe.partner.Get(), &hatProbe) << "the original is untouched";

    EXPECT_EQ(twin.GetComponent<Unlisted>(), nullptr);
    ASSERT_EQ(log.Texts(LogChannel::Error).size(), 1u);
    EXPECT_NE(
        log.Texts(LogChannel::Error)[0].find("a component of \"Cop\" is left out of the copy"),
        std::string::npos);
    // A count of 8 and a partner in this line show the fields were set before Awake. The hat adds
    // no line because it is inactive.
    EXPECT_EQ(Journal(), std::vector<std::string>{"Cop.Awake count=8 partner=Hat"});
}

TEST_F(InstantiateTest, EventListsOfACopyCallTheCopies)
{
    assets.Write("templates/Guard.template", GUARD);
    SceneObject* original = Instantiate(LoadTemplate("templates/Guard.template"));
    ASSERT_NE(original, nullptr);
    // Probes journal under their object's name, so the two dogs need different names to be told
    // apart. If the copied list still called the original's dog, the first line would read "First
    // dog.Poke".
    original->GetTransform().GetChild(0).GetObject().SetName("First dog");
    SceneObject& copy = Instantiate(*original);
    copy.GetTransform().GetChild(0).GetObject().SetName("Second dog");
    Journal().clear();
    copy.GetComponent<Probe>()->onPoke.Invoke();
    original->GetComponent<Probe>()->onPoke.Invoke();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Second dog.Poke", "First dog.Poke"}));
}

// "Ok" is valid and stands before the faulty "Bad", so the test shows that good parts of a failed
// copy are removed as well.
TEST_F(InstantiateTest, ABrokenTemplateLeavesNothingBehind)
{
    assets.Write("templates/Broken.template", R"({"name": "Broken",
      "children": [{"name": "Ok", "components": [{"type": "Probe"}]},
                   {"name": "Bad", "components": [{"type": "Probe", "fields": {"partner": "Nope"}}]}]})");
    SceneObject& parent = SceneObject::Create("Parent");
    // The template itself loads without complaint; the unresolved "Nope" only surfaces when it is
    // instantiated, as a null result and one logged error.
    EXPECT_EQ(Instantiate(LoadTemplate("templates/Broken.template"), &parent.GetTransform()),
              nullptr);
    EXPECT_EQ(log.Texts(LogChannel::Error),
              std::vector<std::string>{
                  "Instantiate: assets/templates/Broken.template: object \"Broken/Bad\": component "
                  "Probe: field \"partner\": no object \"Nope\" in this file"});
    EXPECT_EQ(FindObject("Ok", true), nullptr);
    // Children are counted after a frame has passed, so any removal put off to the frame's end is
    // done by then.
    Frames(1);
    EXPECT_EQ(parent.GetTransform().ChildCount(), 0u);
    // Even the valid child never woke, as Awake waits until the whole tree has been built.
    EXPECT_TRUE(Journal().empty());
}

}  // namespace
}  // namespace ks::testing
