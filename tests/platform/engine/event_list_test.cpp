/*
 * Checks that an event list calls its entries in order, skips those whose target is gone, and
 * refuses entries a scene file gets wrong. Scene text goes through Build, which puts the list into
 * the onPoke field of Button's Probe; the test then invokes that list and reads the calls back
 * from the journal, which the probes and the lambdas here share. The journal is cleared right
 * before an invocation, so the comparison covers that invocation alone. Faulty entries are judged
 * by the error Build returns instead.
 */
#include "platform/engine/event_list.h"

#include <gtest/gtest.h>

#include "platform/engine/scene_data_fixture.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/scene_test_components.h"

namespace ks::testing
{
namespace
{

class EventListTest : public SceneDataFixture
{
protected:
    // Builds a scene from text; returns the error, empty on success.
    std::string Build(const std::string& text)
    {
        // Each build writes over the same file, so the messages of several cases begin with the
        // same path.
        assets.Write("scenes/Ui.scene", text);
        std::vector<SceneObject*> roots;
        std::string error;
        // The objects go straight into the active scene; the list of roots is dropped because the
        // tests find objects by name.
        SceneFiles::BuildScene("scenes/Ui.scene",
                               BuildTarget{.scene = &engine.Scenes().ActiveOrNewScene()}, roots,
                               error);
        return error;
    }

    // Neither lookup is checked, so the name must belong to a live object that has a Probe.
    Probe& ProbeOf(const char* name) { return *FindObject(name)->GetComponent<Probe>(); }
};

// The calls are pasted in as raw JSON and must be a whole value, list brackets included. Button
// stands before Door and Lamp, so its entries refer to objects that come later in the text.
std::string ButtonScene(const std::string& calls)
{
    return R"({"objects": [
      {"name": "Button", "components": [{"type": "Probe", "fields": {"onPoke": )" +
           calls + R"(}}]},
      {"name": "Door", "components": [{"type": "Probe"}]},
      {"name": "Lamp", "components": [{"type": "Probe"}]}]})";
}

TEST_F(EventListTest, CallsEntriesInOrderWithTheirArguments)
{
    // Lamp comes both first and last, so an implementation that grouped calls by target would give
    // a different order.
    ASSERT_EQ(Build(ButtonScene(R"([
        {"target": "Lamp", "component": "Probe", "operation": "Poke"},
        {"target": "Door", "component": "Probe", "operation": "Say", "argument": "open"},
        {"target": "Lamp", "component": "Probe", "operation": "Say", "argument": "on"}])")),
              "");
    Journal().clear();
    ProbeOf("Button").onPoke.Invoke();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Lamp.Poke", "Door.Say open", "Lamp.Say on"}));
}

TEST_F(EventListTest, SkipsDestroyedTargetsAndRunsOnASnapshot)
{
    // The first call destroys the door's probe: its own later entry is
    // skipped at once, before the end of the frame; the lamp still runs.
    ASSERT_EQ(Build(ButtonScene(R"([
        {"target": "Door", "component": "Probe", "operation": "Vanish"},
        {"target": "Door", "component": "Probe", "operation": "Poke"},
        {"target": "Lamp", "component": "Probe", "operation": "Poke"}])")),
              "");
    EventList& list = ProbeOf("Button").onPoke;
    // The outer call adds an entry to the list while it is being walked. The first Invoke does not
    // see the new entry; the second runs it and adds another, which waits in turn, so the text
    // shows up once there.
    list.Add([&] { list.Add([] { Journal().push_back("added during the call"); }); });
    Journal().clear();
    list.Invoke();
    EXPECT_EQ(Journal(), std::vector<std::string>{"Lamp.Poke"});
    Frames(1);
    Journal().clear();
    list.Invoke();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Lamp.Poke", "added during the call"}));

    Probe& lamp = ProbeOf("Lamp");
    EventList owned;
    // The lambda never touches the lamp, so only the owner given as second argument can keep it
    // silent.
    owned.Add([] { Journal().push_back("owned"); }, &lamp);
    Destroy(lamp.GetObject());
    Frames(1);
    Journal().clear();
    owned.Invoke();
    EXPECT_TRUE(Journal().empty()) << "a call bound to a destroyed owner is skipped";

    // An entry may invoke lists, its own included: each invocation walks its
    // own snapshot, and one whose list is cleared under it still finishes.
    EventList inner;
    inner.Add([] { Journal().push_back("inner"); });
    EventList outer;
    // Lets the first call alone recurse; without the count, outer would invoke itself without end.
    int rounds = 0;
    outer.Add(
        [&]
        {
            Journal().push_back("outer 1");
            if (++rounds == 1)
            {
                inner.Invoke();
                outer.Invoke();
            }
        });
    outer.Add(
        [&]
        {
            Journal().push_back("outer 2");
            outer.Clear();
        });
    Journal().clear();
    // The first walk logs "outer 1", runs inner and starts a second walk. That one logs "outer 1",
    // then "outer 2", and clears the list. The first walk still has its second entry in its
    // snapshot, so "outer 2" comes again.
    outer.Invoke();
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"outer 1", "inner", "outer 1", "outer 2", "outer 2"}));
    EXPECT_TRUE(outer.Empty());
}

TEST_F(EventListTest, BadEntriesAreFaultsOfTheScene)
{
    struct Case
    {
        const char* calls;
        const char* message;
    };
    // Ends inside the quoted field name: a case goes on with a key such as .target, or closes the
    // quote at once when the entry as a whole is at fault.
    const std::string at =
        "assets/scenes/Ui.scene: object \"Button\": component Probe: field \"onPoke[0]";
    const Case cases[] = {
        {R"([{"target": "Gone", "component": "Probe", "operation": "Poke"}])",
         ".target\": no object \"Gone\" in this file"},
        {R"([{"target": "Door", "component": "Marker", "operation": "Poke"}])",
         ".component\": object \"Door\" has no Marker"},
        {R"([{"target": "Door", "component": "Probe", "operation": "Open"}])",
         ".operation\": Probe has no operation \"Open\" callable from data"},
        {R"([{"target": "Door", "component": "Probe", "operation": "Say", "argument": 5}])",
         ".argument\": expected a text, got 5"},
        {R"([{"target": "Door", "component": "Probe", "operation": "Poke", "argument": 5}])",
         ".argument\": this operation takes no argument, got 5"},
        {R"([{"target": "Door", "operation": "Poke"}])",
         "\": expected a call {\"target\", \"component\", \"operation\", \"argument\"}, got "
         "{\"operation\":\"Poke\",\"target\":\"Door\"}"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Build(ButtonScene(c.calls)), at + c.message) << c.calls;
    }
}

}  // namespace
}  // namespace ks::testing
